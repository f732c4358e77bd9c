// Writing pictures to disk (screenshots, generated fixtures and content tools).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Writes width x height straight-alpha RGBA bytes (rows tightly packed, top row first)
// as a PNG file. False, with a warning naming the file, on failure.
bool saveRGBAToPNG(const std::string& path, int width, int height, const std::uint8_t* rgba);

// Reads a PNG or JPG file into straight-alpha RGBA bytes (rows tightly packed, top row
// first). False, with error naming the file, when it is missing or cannot be decoded.
bool loadRGBAFromFile(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgba,
                      std::string* error = nullptr);

} // namespace eng
