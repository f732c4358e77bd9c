// Lettering: words turned into artkit shapes, so banners and titles get the same
// outlines, gradients and shadows as every painted part. The glyphs come from the
// game's default font (DejaVu Sans Bold) through the engine's text renderer.
#pragma once

#include <string>

#include "artkit/shape.h"

namespace animgen {

// The text (one line, UTF-8) as a shape whose capital letters are capHeight points
// tall, centred horizontally on x = 0 with the baseline at y = 0. Throws
// std::runtime_error when no font or renderer is available. Deterministic for a given font file.
artkit::Shape letteringShape(const std::string& text, double capHeight);

} // namespace animgen
