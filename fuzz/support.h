// Shared set-up of the fuzz targets: the source tree's assets, scratch folders that
// live as long as the process, and whole-file writes for readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The shipped assets folder of the source tree the targets were built from.
std::string sourceAssets();

// A fresh empty folder under the system temp folder, its name starting with prefix;
// removed with everything in it when the process exits normally.
std::string makeScratchDir(const std::string& prefix);

// Replaces path with the bytes; aborts when that fails, since a target that goes on
// reading a stale file would fuzz nothing.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Copies the folder tree from into to (created when missing); aborts on failure.
void copyFolder(const std::string& from, const std::string& to);

// The whole file as text; aborts when it cannot be read.
std::string readText(const std::string& path);

// Regular files under dir (recursively) whose names end in extension, sorted.
std::vector<std::string> listFiles(const std::string& dir, const std::string& extension);

} // namespace fuzz
