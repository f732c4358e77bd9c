// What the gallery checks in a drawn layout, as a player would see it: widgets off
// the visible area or over a same-z sibling, texts too wide for their box or for the
// screen at their largest zoom, a text partly over a picture (an icon over a
// caption), texts with too little contrast against what is drawn behind them, and,
// on the fight's HUD, any widget over the band where the fighters stand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/geometry.h"

namespace eng {
class Node;
struct ViewFit;
} // namespace eng

namespace gallery {

// One finding: its kind ("off-screen", "overlap", "text-wide", "text-over-picture",
// "contrast", "fighters-band"), where, and what was measured.
struct Flag {
    std::string kind, scene, ratio, widget, detail;
};

struct Where {
    std::string scene;
    std::string ratio;
    eng::Size visible; // design points
};

// The large-text contrast bar of the usual web accessibility guideline.
inline constexpr double kMinContrast = 3.0;
// The fighters' band: from their ground line (Character::kGroundLine above the bottom
// of a 720-high screen, scaled with the height) up this many points, which holds the
// tallest fighter standing (about 270 points) nearly whole. Only "Game" is checked.
inline constexpr float kFightersBandHeight = 250.f;
inline constexpr const char* kFightHudScene = "Game";

// Off-screen widgets and same-z overlaps among the layout's own children.
void checkPlacement(const Where& at, eng::Node& layer, std::vector<Flag>& out);
// Texts (the layout's texts and button captions) wider or taller than their box (a
// caption's box is its button), or leaving the screen when drawn at their largest
// zoom (a pressed button's); texts and captions partly over a picture that is not
// their backdrop (a backdrop holds the whole text).
void checkTexts(const Where& at, eng::Node& layer, std::vector<Flag>& out);
// Contrast of each visible text against the frame drawn without any text (behind:
// the mean of the pixels under its box). pixels: RGBA rows, top first, of fit's frame.
void checkContrast(const Where& at, eng::Node& layer, const std::vector<std::uint8_t>& pixels, const eng::ViewFit& fit,
                   std::vector<Flag>& out);
// On the fight's HUD: widgets reaching into the fighters' band.
void checkFightersBand(const Where& at, eng::Node& layer, std::vector<Flag>& out);

// Hides (false) or shows again (true) every text of the layer, captions included, so
// the frame behind them can be drawn.
void setTextsVisible(eng::Node& layer, bool visible);

// WCAG contrast ratio of two sRGB colours (1 to 21).
double contrastRatio(const std::uint8_t a[3], const std::uint8_t b[3]);

} // namespace gallery
