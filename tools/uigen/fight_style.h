// Painters shared by the fight's pictures: the HUD palette, round control discs
// with their pressed looks, bar pieces, icon glyphs and the wrap-around helper the
// scenery uses. Pixel units, canvas y-up, one picture per call.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <numbers>
#include <vector>

#include "artkit/canvas.h"
#include "fighters/character.h"

namespace uigen::fight {

using artkit::Canvas;
using artkit::Color;
using artkit::Image;
using artkit::Shape;
using artkit::Vec;

inline constexpr Color kInk = artkit::kInk;
inline constexpr Color kWhite = Color::hex(0xfbf6ec);
inline constexpr Color kGold = Color::hex(0xf2c14e);
inline constexpr Color kCrimson = Color::hex(0xb1343a);
inline constexpr Color kSteel = Color::hex(0x3d4a66);
inline constexpr Color kTrough = Color::hex(0x2a2433);

inline constexpr double kOutline = 4.0;      // pixels of ink around every HUD figure
inline constexpr double kPressedDarken = 0.28; // how much a pressed look darkens its face

// Regular star (shuriken, burst) with n points around c.
inline Shape star(Vec c, double outer, double inner, int n, double degrees = 90) {
    std::vector<Vec> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = (degrees + i * 180.0 / n) * std::numbers::pi / 180.0;
        const double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return artkit::polygon(std::move(pts));
}

// A glyph: a shape drawn in white with an ink outline, centred on the disc's centre.
using Glyph = std::function<Shape(Vec centre, double radius)>;

// A round control of diameter size: ink rim, coloured face with a top-lit gradient,
// a soft highlight crescent and the glyph. pressed darkens the face, drops the
// highlight and sinks the glyph a little, so a held control reads at a glance.
inline Image roundControl(int size, Color face, const Glyph& glyph, bool pressed, Color glyphColor = kWhite) {
    Canvas c(0, 0, size, size);
    const double r = size / 2.0 - kOutline - 1;
    const Vec mid{size / 2.0, size / 2.0};
    const Color top = pressed ? face.darker(kPressedDarken) : face.lighter(0.18);
    const Color bottom = pressed ? face.darker(kPressedDarken + 0.2) : face.darker(0.22);
    c.fill(artkit::circle(mid, r), kInk.withAlpha(90), kOutline + 1); // soft drop halo
    c.outlined(artkit::circle(mid, r), artkit::verticalGradient(mid.y - r, bottom, mid.y + r, top), kInk, kOutline);
    // inner ring gives the disc a rim like a lacquered token
    c.fill(artkit::subtract(artkit::circle(mid, r - 5), artkit::circle(mid, r - 9)), face.darker(0.35).withAlpha(150));
    if (!pressed)
        c.fill(artkit::subtract(artkit::ellipse({mid.x, mid.y + r * 0.48}, r * 0.62, r * 0.3),
                                artkit::ellipse({mid.x, mid.y + r * 0.36}, r * 0.66, r * 0.26)),
               kWhite.withAlpha(110));
    const Vec at = pressed ? Vec{mid.x, mid.y - 3} : mid;
    const Shape g = glyph(at, r);
    c.outlined(g, pressed ? glyphColor.darker(0.15) : glyphColor, kInk, kOutline - 1);
    return c.image();
}

// A soft ring of light around a size x size control, `glow` pixels wide, for
// "ready" and "tap me" looks. The picture is size + 2 * glow square.
inline Image glowRing(int size, int glow, Color color) {
    const int full = size + 2 * glow;
    Canvas c(0, 0, full, full);
    const Vec mid{full / 2.0, full / 2.0};
    const double r = size / 2.0;
    for (int i = glow; i > 0; i -= 2) {
        const auto alpha = std::uint8_t(40 + 170 * (glow - i) / glow);
        c.fill(artkit::subtract(artkit::circle(mid, r + i), artkit::circle(mid, r + i - 2)), color.withAlpha(alpha));
    }
    c.fill(artkit::subtract(artkit::circle(mid, r + 1), artkit::circle(mid, r - 5)), color.lighter(0.4));
    return c.image();
}

// Paints `paint` three times, shifted by -width, 0 and +width, so shapes that cross
// one side edge reappear at the other and the picture tiles without a seam.
inline void wrapped(double width, const std::function<void(double dx)>& paint) {
    for (double dx : {-width, 0.0, width}) paint(dx);
}

} // namespace uigen::fight

namespace uigen::fight {

// Sizes of the HUD pictures in pixels (one pixel per design point); the "Game"
// layout places them, so both sides read them from here.
inline constexpr int kMoveSize = 150;       // move left / right discs
inline constexpr int kJumpSize = 130;
inline constexpr int kAttackSize = 160;
inline constexpr int kSkillSize = 120;      // a skill's picture and touch box...
inline constexpr int kSkillGlow = 10;       // ... holds its ready ring, this wide, round the face
inline constexpr int kSkillFace = kSkillSize - 2 * kSkillGlow;
inline constexpr int kSkillGap = 4;         // points between two skill buttons
inline constexpr int kPauseSize = 100;
inline constexpr int kAvatarSize = 128;
inline constexpr int kAvatarGlow = 14;
inline constexpr int kBossAvatarSize = 110;
inline constexpr int kHpBarW = 400, kHpBarH = 40;
inline constexpr int kRageBarW = 300, kRageBarH = 26;
inline constexpr int kBarBorder = 5;        // ink and rim around a bar's window
inline constexpr int kBossBarW = 440, kBossBarH = 36;
inline constexpr int kIconSize = 52;        // gold and monster counter icons
// The fighters' feet, in points from the top of a 720-high screen: the thumb controls
// all sit below it.
inline constexpr float kGroundLineFromTop = Character::kDesignHeight - Character::kGroundLine;

// The frames of "game.plist": the costume avatars and boss portraits, and the HUD.
std::map<std::string, Image> portraitFrames();
std::map<std::string, Image> hudFrames();

} // namespace uigen::fight
