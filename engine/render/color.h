// Colours written as hex text in data files.
#pragma once

#include <string>

#include "engine/render/geometry.h"

namespace eng {

// Parses "RRGGBB" (alpha 255) or "RRGGBBAA", case-insensitive, an optional leading '#'.
// Empty text gives fallback silently (data files use "" for "default"). Anything else
// malformed gives fallback, a warning naming the text, and sets error when given.
Color4B parseHexColor(const std::string& text, Color4B fallback, std::string* error = nullptr);

} // namespace eng
