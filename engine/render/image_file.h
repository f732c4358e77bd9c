// Writing pictures to disk (screenshots, generated fixtures and content tools).
#pragma once

#include <cstdint>
#include <string>

namespace eng {

// Writes width x height straight-alpha RGBA bytes (rows tightly packed, top row first)
// as a PNG file. False, with a warning naming the file, on failure.
bool saveRGBAToPNG(const std::string& path, int width, int height, const std::uint8_t* rgba);

} // namespace eng
