// Lettering: words turned into artkit shapes, so banners, titles and badges get the
// same outlines, gradients and shadows as every painted part. The glyphs come from a
// font file through the engine's text renderer: the system's DejaVu Sans Bold by
// default, or a face named with its proportions (displayFace: the game's own).
#pragma once

#include <string>

#include "artkit/shape.h"

namespace artkit {

// A font and the proportions lettering needs: capital height and the line box's
// descent below the baseline, each per em.
struct Face {
    std::string file;             // empty: the engine's default font
    double capPerEm = 0.73;       // DejaVu Sans Bold's
    double descentPerEm = 0.235;
};

// The game's display face (the file under assets/fonts) with its proportions: what the
// screens' texts are set in, so words painted into pictures match them.
inline Face displayFace(const std::string& file) { return {file, 0.70, 0.12}; }

// The text (one line, UTF-8) as a shape whose capital letters are capHeight points
// tall, centred horizontally on x = 0 with the baseline at y = 0. Throws
// std::runtime_error when no font or renderer is available. Deterministic for a given font file.
artkit::Shape letteringShape(const std::string& text, double capHeight, const Face& face = {});

} // namespace artkit
