#include "uigen/style.h"

#include <cmath>
#include <numbers>

#include "uigen/output.h"

namespace uigen::style {

using artkit::Canvas;
using artkit::Image;
using artkit::Shape;
using artkit::Vec;
namespace ak = artkit;

namespace {

constexpr double kGlyphOutline = 3.0;

void mark(Canvas& c, const Shape& s, Color fill) { c.outlined(s, fill, kInk, kGlyphOutline); }

Shape ring(Vec o, double r, double width) { return ak::subtract(ak::circle(o, r), ak::circle(o, r - width)); }

// Regular star polygon with n points between radii outer and inner.
Shape starShape(Vec o, double outer, double inner, int n, double turn = 90) {
    std::vector<Vec> pts;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = (turn + i * 180.0 / n) * std::numbers::pi / 180.0;
        const double r = i % 2 ? inner : outer;
        pts.push_back({o.x + r * std::cos(a), o.y + r * std::sin(a)});
    }
    return ak::polygon(pts);
}

} // namespace

Place top(float x, float y, int z, bool middle) {
    Place p{x, y, middle, z};
    p.addPos = true;
    return p;
}

Place centred(float x, float y, int z, bool middle) {
    Place p{x, y, middle, z};
    p.halfAddPos = true;
    return p;
}

Place bottom(float x, float y, int z, bool middle) { return Place{x, y, middle, z}; }

Place background() {
    Place p{0, 0, false, kBackgroundZ};
    p.scaleSize = true;
    p.addPos = true;
    return p;
}

Caption caption(const std::string& text, float size, const std::string& color) {
    return Caption{text, size, color, "16121C"};
}

Image paint(int w, int h, const std::function<void(Canvas&)>& painter) {
    Canvas c(0, 0, w, h);
    painter(c);
    return c.image();
}

Image panel(int w, int h, Color face, double radius, Color rim) {
    return paint(w, h, [&](Canvas& c) {
        const double m = kOutline + 2;
        // Drop shadow: the same card shifted down, in translucent ink.
        c.fill(ak::roundedRect(m + 2, 2, w - m + 2, h - m - 6, radius), kInk.withAlpha(110));
        const Shape card = ak::roundedRect(m, m + 6, w - m, h - m, radius);
        c.outlined(card, ak::verticalGradient(m + 6, face.darker(0.25), h - m, face.lighter(0.08)), kInk, kOutline);
        // Gold rim just inside the edge, and a soft highlight band along the top.
        c.fill(ak::subtract(ak::roundedRect(m + 6, m + 12, w - m - 6, h - m - 6, radius - 6),
                            ak::roundedRect(m + 10, m + 16, w - m - 10, h - m - 10, radius - 10)),
               rim.withAlpha(200));
        c.fill(ak::intersect(ak::roundedRect(m + 10, m + 16, w - m - 10, h - m - 10, radius - 10),
                             ak::halfPlane({0, 1}, h - m - 30)),
               face.lighter(0.18).withAlpha(120));
    });
}

Image slot(int w, int h, Color face, double radius) {
    return paint(w, h, [&](Canvas& c) {
        const Shape s = ak::roundedRect(kOutline, kOutline, w - kOutline, h - kOutline, radius);
        c.outlined(s, face, kInk, kOutline - 1);
        // Inner shadow along the top edge reads as a recess.
        c.fill(ak::subtract(s, ak::roundedRect(kOutline, kOutline, w - kOutline, h - kOutline - 6, radius)),
               kInk.withAlpha(140));
    });
}

Image button(int w, int h, Color face, bool pressed, const Glyph& glyph, double glyphSize) {
    return paint(w, h, [&](Canvas& c) {
        const double m = kOutline;
        const double r = std::min(h / 2.0 - m, 22.0);
        const double sink = pressed ? kLip - 2 : 0; // how far the face sits down
        const Color f = pressed ? face.darker(0.22) : face;
        c.fill(ak::roundedRect(m, m - 2, w - m, h - m - kLip - 2, r), kInk.withAlpha(90), 2); // contact shadow
        c.outlined(ak::roundedRect(m, m, w - m, h - m - kLip, r), face.darker(0.45), kInk, kOutline);
        const Shape top = ak::roundedRect(m, m + kLip - sink, w - m, h - m - sink, r);
        c.outlined(top, ak::verticalGradient(m + kLip - sink, f.darker(0.12), h - m - sink, f.lighter(0.12)), kInk,
                   kOutline);
        if (!pressed) // a shine along the upper edge; a pressed face is in shadow
            c.fill(ak::roundedRect(m + r * 0.6, h - m - 14, w - m - r * 0.6, h - m - 7, 3.5), f.lighter(0.45).withAlpha(150));
        if (glyph) glyph(c, {w / 2.0, (h + kLip) / 2.0 - sink}, glyphSize > 0 ? glyphSize : h * 0.5, kCream);
    });
}

Image buttonIcon(int buttonH, const Glyph& glyph, double glyphSize) {
    const int w = int(std::ceil(kIconInset + glyphSize + 4));
    return paint(w, buttonH, [&](Canvas& c) { glyph(c, {kIconInset + glyphSize / 2, (buttonH + kLip) / 2.0}, glyphSize, kCream); });
}

Image roundButton(int d, Color face, bool pressed, const Glyph& glyph) {
    return paint(d, d, [&](Canvas& c) {
        const double m = kOutline;
        const double r = (d - 2 * m - kLip) / 2.0;
        const double sink = pressed ? kLip - 2 : 0;
        const Color f = pressed ? face.darker(0.22) : face;
        const Vec base{d / 2.0, m + r};
        const Vec faceAt{d / 2.0, m + r + kLip - sink};
        c.outlined(ak::circle(base, r), face.darker(0.45), kInk, kOutline);
        c.outlined(ak::circle(faceAt, r), ak::verticalGradient(faceAt.y - r, f.darker(0.15), faceAt.y + r, f.lighter(0.15)),
                   kInk, kOutline);
        if (!pressed)
            c.fill(ak::intersect(ring(faceAt, r - 4, 5), ak::halfPlane({0, 1}, faceAt.y + r * 0.35)),
                   f.lighter(0.5).withAlpha(150));
        if (glyph) glyph(c, faceAt, r * 1.1, kCream);
    });
}

void sky(Canvas& c, Color topColour, Color horizon, int stars) {
    const double w = c.maxX(), h = c.maxY();
    c.fill(ak::roundedRect(-2, -2, w + 2, h + 2, 0), ak::verticalGradient(0, horizon, h, topColour));
    // Stars on a golden-ratio lattice: even spread, same every run.
    for (int i = 0; i < stars; ++i) {
        const double fx = std::fmod(i * 0.6180339887, 1.0), fy = std::fmod(i * 0.7548776662 + 0.13, 1.0);
        const double y = h * (0.35 + 0.65 * fy);
        const double r = 1.0 + (i % 3) * 0.7;
        c.fill(ak::circle({w * fx, y}, r), kCream.withAlpha(std::uint8_t(120 + (i % 4) * 30)));
    }
}

bool writeButton(Output& out, const std::string& rel, const std::function<Image(bool)>& painter) {
    return out.writePicture(rel + ".png", painter(false)) && out.writePicture(rel + "-active.png", painter(true));
}

// ---- glyphs -------------------------------------------------------------------

void gearGlyph(Canvas& c, Vec o, double s, Color ink) {
    const double r = s * 0.36;
    Shape g = ak::circle(o, r);
    for (int i = 0; i < 8; ++i) {
        const Vec d = ak::rotated({1, 0}, i * 45.0);
        g = ak::unite(g, ak::capsule(o, o + d * (r + s * 0.12), s * 0.08, s * 0.08));
    }
    mark(c, ak::subtract(g, ak::circle(o, r * 0.42)), ink);
}

void starGlyph(Canvas& c, Vec o, double s, Color) { mark(c, starShape(o, s * 0.5, s * 0.22, 5), kGold); }

void powerGlyph(Canvas& c, Vec o, double s, Color ink) {
    const double r = s * 0.4;
    Shape arc = ak::subtract(ring(o, r, s * 0.12), ak::polygon({o, o + Vec{-r, r * 1.6}, o + Vec{r, r * 1.6}}));
    mark(c, ak::unite(arc, ak::capsule(o + Vec{0, r * 0.05}, o + Vec{0, r * 1.05}, s * 0.07, s * 0.07)), ink);
}

void noteGlyph(Canvas& c, Vec o, double s, Color ink) {
    const Vec a = o + Vec{-s * 0.22, -s * 0.28}, b = o + Vec{s * 0.24, -s * 0.2};
    Shape n = ak::unite(ak::ellipse(a, s * 0.15, s * 0.11, 20), ak::ellipse(b, s * 0.15, s * 0.11, 20));
    n = ak::unite(n, ak::capsule(a + Vec{s * 0.12, 0}, a + Vec{s * 0.12, s * 0.62}, s * 0.045, s * 0.045));
    n = ak::unite(n, ak::capsule(b + Vec{s * 0.12, 0}, b + Vec{s * 0.12, s * 0.62}, s * 0.045, s * 0.045));
    n = ak::unite(n, ak::capsule(a + Vec{s * 0.12, s * 0.62}, b + Vec{s * 0.12, s * 0.62}, s * 0.08, s * 0.08));
    mark(c, n, ink);
}

void speakerGlyph(Canvas& c, Vec o, double s, Color ink) {
    Shape sp = ak::unite(ak::roundedRect(o.x - s * 0.42, o.y - s * 0.14, o.x - s * 0.2, o.y + s * 0.14, 3),
                         ak::polygon({o + Vec{-s * 0.24, -s * 0.14}, o + Vec{s * 0.02, -s * 0.38},
                                      o + Vec{s * 0.02, s * 0.38}, o + Vec{-s * 0.24, s * 0.14}}));
    const Vec w = o + Vec{s * 0.02, 0};
    Shape waves = ak::intersect(ak::unite(ring(w, s * 0.26, s * 0.08), ring(w, s * 0.44, s * 0.08)),
                                ak::polygon({w, w + Vec{s, s * 0.9}, w + Vec{s, -s * 0.9}}));
    mark(c, ak::unite(sp, waves), ink);
}

void crossGlyph(Canvas& c, Vec o, double s, Color ink) {
    const double a = s * 0.32, t = s * 0.11;
    mark(c, ak::unite(ak::capsule(o + Vec{-a, -a}, o + Vec{a, a}, t, t), ak::capsule(o + Vec{-a, a}, o + Vec{a, -a}, t, t)),
         ink);
}

void playGlyph(Canvas& c, Vec o, double s, Color ink) {
    mark(c, ak::polygon({o + Vec{-s * 0.28, -s * 0.36}, o + Vec{s * 0.38, 0}, o + Vec{-s * 0.28, s * 0.36}}), ink);
}

void backGlyph(Canvas& c, Vec o, double s, Color ink) {
    Shape head = ak::polygon({o + Vec{-s * 0.42, 0}, o + Vec{-s * 0.02, s * 0.36}, o + Vec{-s * 0.02, -s * 0.36}});
    mark(c, ak::unite(head, ak::roundedRect(o.x - s * 0.1, o.y - s * 0.13, o.x + s * 0.4, o.y + s * 0.13, 4)), ink);
}

void restartGlyph(Canvas& c, Vec o, double s, Color ink) {
    const double r = s * 0.34;
    Shape arc = ak::subtract(ring(o, r, s * 0.12), ak::polygon({o, o + Vec{r * 1.5, r * 0.2}, o + Vec{r * 1.5, r * 1.5}}));
    const Vec tip = o + Vec{r * 0.95, r * 0.55};
    Shape head = ak::polygon({tip + Vec{-s * 0.22, s * 0.12}, tip + Vec{s * 0.12, s * 0.2}, tip + Vec{0, -s * 0.16}});
    mark(c, ak::unite(arc, head), ink);
}

void mapGlyph(Canvas& c, Vec o, double s, Color ink) {
    const double w = s * 0.42, h = s * 0.36;
    Shape m = ak::polygon({o + Vec{-w, -h + 4}, o + Vec{-w / 3, -h}, o + Vec{w / 3, -h + 4}, o + Vec{w, -h},
                           o + Vec{w, h - 4}, o + Vec{w / 3, h}, o + Vec{-w / 3, h - 4}, o + Vec{-w, h}});
    mark(c, m, ink);
    c.fill(ak::capsule(o + Vec{-w / 3, -h + 6}, o + Vec{-w / 3, h - 8}, 1.5, 1.5), kInk);
    c.fill(ak::capsule(o + Vec{w / 3, -h + 8}, o + Vec{w / 3, h - 6}, 1.5, 1.5), kInk);
    c.fill(ak::circle(o + Vec{w * 0.62, h * 0.3}, s * 0.07), kRed);
}

void questionGlyph(Canvas& c, Vec o, double s, Color ink) {
    const Vec hook = o + Vec{0, s * 0.14};
    Shape arc = ak::subtract(ring(hook, s * 0.24, s * 0.11), ak::polygon({hook, hook + Vec{-s, -s * 0.1}, hook + Vec{0, -s}}));
    Shape stem = ak::capsule(hook + Vec{0, -s * 0.19}, hook + Vec{0, -s * 0.3}, s * 0.055, s * 0.055);
    mark(c, ak::unite(ak::unite(arc, stem), ak::circle(o + Vec{0, -s * 0.36}, s * 0.07)), ink);
}

void lockGlyph(Canvas& c, Vec o, double s, Color) {
    const Shape shackle = ring(o + Vec{0, s * 0.08}, s * 0.24, s * 0.09);
    c.outlined(ak::intersect(shackle, ak::halfPlane({0, 1}, o.y)), kStone.lighter(0.3), kInk, kGlyphOutline);
    c.outlined(ak::roundedRect(o.x - s * 0.34, o.y - s * 0.42, o.x + s * 0.34, o.y + s * 0.1, 6), kGold, kInk,
               kGlyphOutline);
    c.fill(ak::unite(ak::circle(o + Vec{0, -s * 0.12}, s * 0.07),
                     ak::capsule(o + Vec{0, -s * 0.14}, o + Vec{0, -s * 0.3}, s * 0.035, s * 0.035)),
           kInk);
}

void coinGlyph(Canvas& c, Vec o, double s, Color) {
    mark(c, ak::circle(o, s * 0.45), kGold);
    c.fill(ring(o, s * 0.33, s * 0.06), kGold.darker(0.3));
    c.fill(ak::roundedRect(o.x - s * 0.07, o.y - s * 0.2, o.x + s * 0.07, o.y + s * 0.2, 2), kGold.darker(0.3));
}

void heartGlyph(Canvas& c, Vec o, double s, Color) {
    Shape h = ak::unite(ak::circle(o + Vec{-s * 0.2, s * 0.1}, s * 0.23), ak::circle(o + Vec{s * 0.2, s * 0.1}, s * 0.23));
    h = ak::unite(h, ak::polygon({o + Vec{-s * 0.41, s * 0.02}, o + Vec{s * 0.41, s * 0.02}, o + Vec{0, -s * 0.42}}));
    mark(c, h, kRed);
}

void swordGlyph(Canvas& c, Vec o, double s, Color) {
    const Vec a = o + Vec{-s * 0.32, -s * 0.32}, b = o + Vec{s * 0.4, s * 0.4};
    mark(c, ak::capsule(a + Vec{s * 0.12, s * 0.12}, b, s * 0.09, s * 0.03), kCream.darker(0.05));
    mark(c, ak::capsule(o + Vec{-s * 0.34, -s * 0.02}, o + Vec{-s * 0.02, -s * 0.34}, s * 0.05, s * 0.05), kGold);
    mark(c, ak::capsule(a, a + Vec{s * 0.1, s * 0.1}, s * 0.06, s * 0.06), kRed);
}

void shieldGlyph(Canvas& c, Vec o, double s, Color) {
    Shape sh = ak::polygon({o + Vec{-s * 0.38, s * 0.38}, o + Vec{s * 0.38, s * 0.38}, o + Vec{s * 0.34, -s * 0.05},
                            o + Vec{0, -s * 0.45}, o + Vec{-s * 0.34, -s * 0.05}});
    mark(c, sh, kTeal.lighter(0.2));
    c.fill(ak::intersect(sh, ak::halfPlane({1, 0}, o.x)), kTeal.darker(0.1).withAlpha(180));
}

void bootGlyph(Canvas& c, Vec o, double s, Color) {
    Shape b = ak::unite(ak::roundedRect(o.x - s * 0.3, o.y - s * 0.1, o.x, o.y + s * 0.42, 4),
                        ak::roundedRect(o.x - s * 0.3, o.y - s * 0.4, o.x + s * 0.4, o.y - s * 0.08, 8));
    mark(c, b, kParchment.darker(0.15));
    c.fill(ak::capsule(o + Vec{s * 0.06, s * 0.2}, o + Vec{s * 0.4, s * 0.34}, s * 0.05, s * 0.02), kCream);
    c.fill(ak::capsule(o + Vec{s * 0.06, s * 0.04}, o + Vec{s * 0.38, s * 0.12}, s * 0.05, s * 0.02), kCream);
}

void checkGlyph(Canvas& c, Vec o, double s, Color) {
    const double t = s * 0.1;
    mark(c, ak::unite(ak::capsule(o + Vec{-s * 0.34, 0}, o + Vec{-s * 0.1, -s * 0.26}, t, t),
                      ak::capsule(o + Vec{-s * 0.1, -s * 0.26}, o + Vec{s * 0.36, s * 0.3}, t, t)),
         kGreen.lighter(0.25));
}

void shurikenGlyph(Canvas& c, Vec o, double s, Color) {
    mark(c, ak::subtract(starShape(o, s * 0.5, s * 0.14, 4, 45), ak::circle(o, s * 0.08)), kStone.lighter(0.35));
    c.fill(ak::intersect(starShape(o, s * 0.5, s * 0.14, 4, 45), ak::halfPlane({1, -1}, o.x - o.y)),
           kStone.darker(0.1).withAlpha(160));
}

void thumbGlyph(Canvas& c, Vec o, double s, Color ink, bool down) {
    Shape t = ak::roundedRect(o.x - s * 0.18, o.y - s * 0.32, o.x + s * 0.34, o.y + s * 0.12, 8);
    t = ak::unite(t, ak::capsule(o + Vec{-s * 0.06, s * 0.06}, o + Vec{s * 0.02, s * 0.4}, s * 0.1, s * 0.09));
    Shape cuff = ak::roundedRect(o.x - s * 0.4, o.y - s * 0.32, o.x - s * 0.24, o.y + s * 0.1, 3);
    if (down) {
        auto flip = [o](const Shape& sh) {
            return Shape{[sh, o](Vec p) { return sh.at({p.x, 2 * o.y - p.y}); }, sh.minX, 2 * o.y - sh.maxY, sh.maxX,
                         2 * o.y - sh.minY};
        };
        t = flip(t);
        cuff = flip(cuff);
    }
    mark(c, t, ink);
    mark(c, cuff, ink.darker(0.2));
}

void clockGlyph(Canvas& c, Vec o, double s, Color ink) {
    mark(c, ak::circle(o, s * 0.42), ink);
    c.fill(ak::capsule(o, o + Vec{0, s * 0.28}, 2.5, 2.5), kInk);
    c.fill(ak::capsule(o, o + Vec{s * 0.2, 0}, 2.5, 2.5), kInk);
}

void videoGlyph(Canvas& c, Vec o, double s, Color ink) {
    Shape cam = ak::unite(ak::roundedRect(o.x - s * 0.42, o.y - s * 0.26, o.x + s * 0.16, o.y + s * 0.26, 6),
                          ak::polygon({o + Vec{s * 0.14, 0}, o + Vec{s * 0.44, s * 0.24}, o + Vec{s * 0.44, -s * 0.24}}));
    mark(c, cam, ink);
    c.fill(ak::polygon({o + Vec{-s * 0.2, -s * 0.13}, o + Vec{-s * 0.02, 0}, o + Vec{-s * 0.2, s * 0.13}}), kRed);
}

} // namespace uigen::style
