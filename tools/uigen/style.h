// The menus' shared look: one palette, one outline width and the painters for
// panels, bevelled buttons, round icon buttons, glyphs and skies, so that every
// screen reads as the same game. Flat shapes, dark ink outlines, warm accents on
// a deep indigo night.
//
// Layering rule used by the layouts and checked by the gallery: widgets of equal
// z-order never overlap; anything laid over another widget (captions on panels,
// locks over buttons, icons in slots) sits on a higher z-order. Full-screen
// backgrounds are named "bg-..." and sit at kBackgroundZ.
#pragma once

#include <functional>
#include <string>

#include "artkit/canvas.h"
#include "uigen/layout.h"

namespace uigen {

struct Output;

namespace style {

using artkit::Color;

// Palette.
inline constexpr Color kNightDeep = Color::hex(0x0f0b22);
inline constexpr Color kNight = Color::hex(0x1f1a45);
inline constexpr Color kIndigo = Color::hex(0x332a6e);
inline constexpr Color kDusk = Color::hex(0x6b2f63);
inline constexpr Color kRed = Color::hex(0xc8342c);
inline constexpr Color kGold = Color::hex(0xf2b640);
inline constexpr Color kCream = Color::hex(0xf8ebd0);
inline constexpr Color kParchment = Color::hex(0xe9d3a6);
inline constexpr Color kGreen = Color::hex(0x52a447);
inline constexpr Color kTeal = Color::hex(0x2f8f9a);
inline constexpr Color kStone = Color::hex(0x8a86a0);
inline constexpr Color kInk = artkit::kInk;

// The same colours as layout text ("RRGGBB" for captions; texts add "FF").
inline const std::string kTextCream = "F8EBD0";
inline const std::string kTextGold = "F2B640";
inline const std::string kTextInk = "16121C";
inline const std::string kTextRed = "C8342C";

inline constexpr double kOutline = 4.0;  // pixels of ink around every shape
inline constexpr double kLip = 8.0;      // height of a button's bevel lip, pixels
inline constexpr int kBackgroundZ = -10; // full-screen backgrounds
inline constexpr int kPanelZ = 0;        // panels and cards
inline constexpr int kContentZ = 1;      // buttons, slots, pictures on a panel
inline constexpr int kLabelZ = 2;        // texts and icons over content
inline constexpr int kOverlayZ = 3;      // locks and marks over buttons

// Places: anchored at the centre or the top-left, following the top edge (top), the
// vertical centre (centred) or the bottom edge (bottom, the default of the layouts).
Place top(float x, float y, int z = kContentZ, bool middle = true);
Place centred(float x, float y, int z = kContentZ, bool middle = true);
Place bottom(float x, float y, int z = kContentZ, bool middle = true);
// A full-screen background at the top-left corner, stretched to any height.
Place background();

// A caption in the menus' look.
Caption caption(const std::string& text, float size = 34.f, const std::string& color = kTextCream);

using Glyph = std::function<void(artkit::Canvas&, artkit::Vec centre, double size, Color ink)>;

// Rounded card: drop shadow, ink outline, face with a lighter rim along the top.
artkit::Image panel(int w, int h, Color face = kIndigo, double radius = 26, Color rim = kGold);
// Recessed slot (darker inside, no shadow), for item and icon places.
artkit::Image slot(int w, int h, Color face = kNightDeep, double radius = 16);
// Bevelled button: a face standing on a darker lip; pressed, the face sits down on
// the lip and darkens. Same size either way so the button does not move.
artkit::Image button(int w, int h, Color face, bool pressed, const Glyph& glyph = {}, double glyphSize = 0);
// The icon of a captioned button, which the layout names as the button's "iconName"
// (laid at its bottom-left corner): a clear picture as tall as the button, the glyph
// centred on the face kIconInset from the left end. The button is wide enough that
// its centred caption clears the icon (the gallery checks it).
inline constexpr double kIconInset = 14.0;
artkit::Image buttonIcon(int buttonH, const Glyph& glyph, double glyphSize);
// Round bevelled button of diameter d carrying a glyph.
artkit::Image roundButton(int d, Color face, bool pressed, const Glyph& glyph);
// A picture of w x h painted by paint on a y-up canvas from (0,0) to (w,h).
artkit::Image paint(int w, int h, const std::function<void(artkit::Canvas&)>& paint);
// Night sky from top to horizon with stars placed on a fixed low-discrepancy pattern.
void sky(artkit::Canvas& c, Color top, Color horizon, int stars);

// Writes "<rel>.png" and "<rel>-active.png" from a painter of the two states.
bool writeButton(Output& out, const std::string& rel, const std::function<artkit::Image(bool pressed)>& paint);

// Glyphs, drawn light on a button face; size is the glyph's full extent.
void gearGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void starGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void powerGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void noteGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void speakerGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void crossGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void playGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void backGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void restartGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void mapGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void questionGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void lockGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void coinGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void heartGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void swordGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void shieldGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void bootGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void checkGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void shurikenGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void thumbGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink, bool down);
void clockGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);
void videoGlyph(artkit::Canvas& c, artkit::Vec o, double s, Color ink);

} // namespace style
} // namespace uigen
