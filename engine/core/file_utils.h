// FileUtils: where the game's files are found. A default root (the assets folder)
// and search paths appended after it, in order; the first match wins.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    // The default root: the first place searched. Resets the search paths to it alone.
    void setDefaultRoot(const std::string& dir);
    const std::string& getDefaultRoot() const { return root_; }

    // Appends a folder, relative to the default root unless absolute. Duplicates are ignored.
    void addSearchPath(const std::string& dir);
    // The folders searched, in order, as absolute paths ending in '/'; the default root first.
    const std::vector<std::string>& getSearchPaths() const { return paths_; }

    // Full path of the first match for name through the search paths; an absolute
    // name is returned as it is if it exists. Empty when nothing matches.
    std::string fullPathFor(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whether name (through the search paths, or absolute) is a file whose asset pack
    // has not arrived yet (the browser build streams them; never on the desktop).
    bool isFileToCome(const std::string& name) const;
    // The asset pack that brings such a file; empty when it is not one.
    std::string packOfFileToCome(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;

    // Full paths of the entries of a folder (a relative folder is resolved through the
    // search paths), sorted by name. Empty when the folder does not exist.
    std::vector<std::string> listFiles(const std::string& dir) const;

    // Whole-file reads. On failure nothing is returned and error (if given) names the file.
    // Every read, on any thread, counts in getReadCount.
    std::optional<std::string> readText(const std::string& name, std::string* error = nullptr) const;
    std::optional<Bytes> readBytes(const std::string& name, std::string* error = nullptr) const;
    std::optional<Value> readPlist(const std::string& name, std::string* error = nullptr) const;

    // Convenience for data files whose root is a dictionary / an array: empty when
    // the file is missing, malformed or of the other shape (error says which).
    ValueMap readValueMap(const std::string& name, std::string* error = nullptr) const;
    ValueVector readValueVector(const std::string& name, std::string* error = nullptr) const;

    // Files opened for a whole-file read since the process started: a screen that must
    // not stall (a fight's frames) can check that this does not move while it runs.
    static unsigned long getReadCount();

private:
    FileUtils();
    std::string root_;
    std::vector<std::string> paths_;
};

} // namespace eng
