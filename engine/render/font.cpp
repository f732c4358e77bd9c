#include "engine/render/font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <filesystem>
#include <unordered_set>

#include "engine/core/file_utils.h"
#include "engine/render/log.h"

namespace eng {

namespace {

std::string& overridePath() {
    static std::string path;
    return path;
}

std::unordered_set<std::string>& standIns() {
    static std::unordered_set<std::string> names;
    return names;
}

bool isFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

#ifdef __EMSCRIPTEN__
// A page has no font configuration: it ships its default font at a fixed place.
constexpr const char* kWebDefaultFont = "/fonts/default.ttf";
std::string matchFontconfig() { return isFile(kWebDefaultFont) ? kWebDefaultFont : std::string(); }
#else
constexpr const char* kDefaultFontPattern = "DejaVu Sans:bold";

std::string matchFontconfig() {
    std::string result;
    // A private configuration, destroyed after the one question, rather than the
    // process-wide one that fontconfig would keep until exit.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kDefaultFontPattern));
    if (!pattern) {
        FcConfigDestroy(config);
        return result;
    }
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &res)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return result;
}
#endif

} // namespace

std::string getDefaultFontPath() {
    if (isFile(overridePath())) return overridePath();
    // Asking fontconfig costs a config scan; its answer does not change while we run.
    static const std::string matched = matchFontconfig();
    return matched;
}

void setDefaultFontPath(const std::string& path) {
    overridePath() = path;
}

void addStandInFont(const std::string& fontName) { standIns().insert(fontName); }

void clearStandInFonts() { standIns().clear(); }

std::string resolveFontPath(const std::string& fontName) {
    // No name asks for the default font; only a named font that is missing is worth a warning.
    if (fontName.empty()) return getDefaultFontPath();
    std::string full = FileUtils::getInstance().fullPathFor(fontName);
    if (!full.empty()) return full;
    std::string fallback = getDefaultFontPath();
    if (standIns().count(fontName) && !fallback.empty()) return fallback;
    static std::unordered_set<std::string> warned;
    if (warned.insert(fontName).second)
        renderWarn("font '%s' not found; using %s", fontName.c_str(),
                   fallback.empty() ? "no font (text will be blank)" : fallback.c_str());
    return fallback;
}

} // namespace eng
