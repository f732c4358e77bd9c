// The largest picture the game decodes. A picture's size is read from its header before
// it is decoded, so a small file that declares a huge size (a 1 MB PNG of 16,000 x
// 16,000, four gigabytes decoded) is refused by its name instead of exhausting memory.
#pragma once

#include <string>

#include "engine/core/value.h"

namespace eng {

// Pixels per side; the shipped content's largest picture is 1028 x 2048.
constexpr int kMaxPictureSide = 4096;

// Reads the width and height the PNG or JPEG file at path declares and refuses one side
// beyond kMaxPictureSide: false with error "<path>: picture is W x H, more than ...".
// A file that cannot be read or is of another kind passes: decoding reports it.
bool checkPictureSize(const std::string& path, std::string* error = nullptr);

// The same for a file already read into memory (path names it in the error).
bool checkPictureSize(const Bytes& file, const std::string& path, std::string* error = nullptr);

// The same limit for a size given elsewhere (an atlas page); what names the thing, or
// is empty where the caller's message already does.
bool checkPictureSize(int width, int height, const std::string& what, std::string* error = nullptr);

// Every ".png", ".jpg" and ".jpeg" file under folder (recursively): each must begin as
// a PNG or JPEG does and declare a size within the limit. Only the first bytes of each
// are read, so the whole content is checked at launch in a few milliseconds, and a broken
// picture is named then rather than when some level first shows it. False with error
// naming the first bad file.
bool checkPicturesUnder(const std::string& folder, std::string* error = nullptr);

} // namespace eng
