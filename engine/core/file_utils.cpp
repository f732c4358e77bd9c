#include "engine/core/file_utils.h"
#include "engine/core/whole_file.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/core/asset_packs.h"
#include "engine/core/plist.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

std::atomic<unsigned long> readCount{0}; // whole-file reads, on any thread

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isRegularFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool isDirectory(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    std::error_code ec;
    setDefaultRoot(fs::current_path(ec).string());
}

void FileUtils::setDefaultRoot(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    root_ = withSlash(ec ? dir : p.lexically_normal().string());
    paths_.assign(1, root_);
}

void FileUtils::addSearchPath(const std::string& dir) {
    fs::path p(dir);
    std::string full = withSlash(p.is_absolute() ? p.lexically_normal().string() : (fs::path(root_) / p).lexically_normal().string());
    if (std::find(paths_.begin(), paths_.end(), full) == paths_.end()) paths_.push_back(full);
}

std::string FileUtils::fullPathFor(const std::string& name) const {
    if (name.empty()) return {};
    std::string found;
    // One wait for a browser's worker, rather than one per folder tried.
    runOnFileThread([&] {
        if (fs::path(name).is_absolute()) {
            if (isRegularFile(name)) found = name;
            return;
        }
        for (const auto& dir : paths_) {
            std::string candidate = dir + name;
            if (isRegularFile(candidate)) {
                found = std::move(candidate);
                return;
            }
        }
    });
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathFor(name).empty();
}

bool FileUtils::isFileToCome(const std::string& name) const {
    return !packOfFileToCome(name).empty();
}

std::string FileUtils::packOfFileToCome(const std::string& name) const {
    if (name.empty() || isFileExist(name)) return {};
    const AssetPacks& packs = AssetPacks::getInstance();
    if (fs::path(name).is_absolute()) return packs.packHolding(fs::path(name).lexically_normal().string());
    for (const std::string& dir : paths_)
        if (std::string pack = packs.packHolding(dir + name); !pack.empty()) return pack;
    return {};
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    if (name.empty()) return false;
    if (fs::path(name).is_absolute()) return isDirectory(name);
    return std::any_of(paths_.begin(), paths_.end(), [&](const std::string& dir) { return isDirectory(dir + name); });
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    // Files whose asset pack has not arrived yet (the browser build) are listed too:
    // the folder holds them as far as the game is concerned.
    const AssetPacks& packs = AssetPacks::getInstance();
    auto holdsFiles = [&](const std::string& p) { return isDirectory(p) || !packs.pendingFilesIn(p).empty(); };
    std::string folder;
    if (fs::path(dir).is_absolute()) {
        if (holdsFiles(dir)) folder = dir;
    } else {
        for (const auto& base : paths_) {
            if (holdsFiles(base + dir)) {
                folder = base + dir;
                break;
            }
        }
    }
    std::vector<std::string> out;
    if (folder.empty()) return out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string p = entry.path().string();
        if (entry.is_directory(ec)) p = withSlash(p);
        out.push_back(std::move(p));
    }
    for (std::string& p : packs.pendingFilesIn(folder)) out.push_back(std::move(p));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

unsigned long FileUtils::getReadCount() { return readCount.load(); }

std::optional<Bytes> FileUtils::readBytes(const std::string& name, std::string* error) const {
    const std::string path = fullPathFor(name);
    if (path.empty()) {
        if (error) *error = name + ": file not found in the search paths";
        return std::nullopt;
    }
    ++readCount;
    std::string why;
    std::optional<Bytes> data = readWholeFile(path, &why);
    if (!data && error) *error = name + ": " + why;
    return data;
}

std::optional<std::string> FileUtils::readText(const std::string& name, std::string* error) const {
    auto bytes = readBytes(name, error);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<Value> FileUtils::readPlist(const std::string& name, std::string* error) const {
    auto bytes = readBytes(name, error);
    if (!bytes) return std::nullopt;
    return parsePlist(*bytes, name, error);
}

ValueMap FileUtils::readValueMap(const std::string& name, std::string* error) const {
    auto v = readPlist(name, error);
    if (!v) return {};
    if (v->getType() != Value::Type::Map) {
        if (error) *error = name + ": root is " + Value::typeName(v->getType()) + ", expected a dictionary";
        return {};
    }
    return v->asMap();
}

ValueVector FileUtils::readValueVector(const std::string& name, std::string* error) const {
    auto v = readPlist(name, error);
    if (!v) return {};
    if (v->getType() != Value::Type::Vector) {
        if (error) *error = name + ": root is " + Value::typeName(v->getType()) + ", expected an array";
        return {};
    }
    return v->asVector();
}

} // namespace eng
