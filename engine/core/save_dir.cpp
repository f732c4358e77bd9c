#include "engine/core/save_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace eng {

namespace {

std::string homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

} // namespace

std::string defaultSaveDir(const std::string& appFolder) {
    const std::string folder = withSlash(appFolder);
    // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return withSlash(xdg) + folder;
    const std::string home = homeDir();
    if (!home.empty()) return withSlash(home) + ".local/share/" + folder;
    return appFolder + "-save/";
}

} // namespace eng
