#include "support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "fuzz set-up: %s\n", what.c_str());
    std::abort();
}

// libFuzzer ends a time-limited run through exit(), so a static owner is enough to
// leave no scratch folder behind; after a crash the folder stays, for a look at it.
struct ScratchFolders {
    std::vector<std::string> paths;
    ~ScratchFolders() {
        for (const std::string& p : paths) {
            std::error_code ec;
            fs::remove_all(p, ec);
        }
    }
};

ScratchFolders& scratchFolders() {
    static ScratchFolders folders;
    return folders;
}

} // namespace

std::string sourceAssets() {
    return std::string(KUNOICHI_SOURCE_DIR) + "/assets";
}

std::string makeScratchDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) die("cannot create a folder like " + pattern);
    scratchFolders().paths.push_back(pattern);
    return pattern;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) die("cannot write " + path);
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !ok) die("cannot write " + path);
}

void copyFolder(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) die("cannot copy " + from + " to " + to + ": " + ec.message());
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) die("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> listFiles(const std::string& dir, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().string();
        if (it->is_regular_file() && name.size() >= extension.size() &&
            name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace fuzz
