// The zones' scenery sheets "<zone>.plist": sky ("layer00"), far ("layer01"),
// near ground ("layer02") and foreground ("layer03"). Layers are 1024 pixels wide,
// which the fight scales by 2.03125 to the 2080-point world; the three back layers
// are 355 pixels tall so they fill a 720-point screen, the foreground hugs the
// bottom edge. Every outline is periodic over the width, so any layer repeated
// side by side (the foreground is) joins without a seam.
#include <array>
#include <cstdint>

#include "uigen/fight_style.h"
#include "uigen/output.h"
#include "uigen/registry.h"

namespace uigen::fight {
namespace {

using artkit::capsule;
using artkit::circle;
using artkit::ellipse;
using artkit::polygon;
using artkit::roundedRect;
using artkit::subtract;
using artkit::unite;
using artkit::verticalGradient;

constexpr int kLayerW = 1024;
constexpr int kLayerH = 355;       // x 2.03125 = 721 points: the full 720-point height
constexpr int kForegroundH = 150;  // x 2.03125 = 305 points at most; most of it is clear
constexpr double kScale = 2.03125; // points per pixel
constexpr double kGroundLine = 300.0 / kScale; // the fighters' feet, pixels from the bottom
constexpr double kLine = 3;        // scenery outline width
constexpr double kTau = 6.283185307179586;

// Deterministic scatter for tufts and stones: the same numbers on every run.
double hash01(int i, int salt) {
    std::uint32_t h = std::uint32_t(i) * 2654435761u ^ std::uint32_t(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffffff) / double(0x1000000);
}

// A sum of sines whose periods divide the layer width: periodic over the width.
struct Wave {
    double base;
    std::vector<std::array<double, 3>> terms; // amplitude, cycles per width, phase (radians)
    double at(double x) const {
        double y = base;
        for (const auto& t : terms) y += t[0] * std::sin(kTau * t[1] * x / kLayerW + t[2]);
        return y;
    }
    double slope(double x) const {
        double d = 0;
        for (const auto& t : terms) d += t[0] * kTau * t[1] / kLayerW * std::cos(kTau * t[1] * x / kLayerW + t[2]);
        return d;
    }
    double top() const {
        double y = base;
        for (const auto& t : terms) y += std::abs(t[0]);
        return y;
    }
};

// Everything under a wave across the whole width. The distance is the height
// difference over the slope's length: exact enough for gentle waves, and a few
// sines per sample instead of hundreds of polygon edges.
Shape ground(const Wave& w) {
    return {[w](Vec p) { return (p.y - w.at(p.x)) / std::sqrt(1 + w.slope(p.x) * w.slope(p.x)); }, -8, -20,
            kLayerW + 8, w.top()};
}

// The region under a wave, from x0 to x1 and down to below the bottom edge.
Shape under(const Wave& w, double x0 = -8, double x1 = kLayerW + 8, double step = 4) {
    std::vector<Vec> pts{{x0, -20}};
    for (double x = x0; x <= x1 + 0.01; x += step) pts.push_back({x, w.at(x)});
    pts.push_back({x1, -20});
    return polygon(std::move(pts));
}

Canvas layerCanvas(int h = kLayerH) { return Canvas(0, 0, kLayerW, h); }

// ---- shared props ----

void cloud(Canvas& c, Vec at, double s, Color body) {
    Shape puff = unite(unite(circle({at.x - 30 * s, at.y}, 20 * s), circle({at.x, at.y + 10 * s}, 28 * s)),
                       unite(circle({at.x + 32 * s, at.y + 2 * s}, 22 * s),
                             roundedRect(at.x - 50 * s, at.y - 20 * s, at.x + 54 * s, at.y + 2 * s, 11 * s)));
    wrapped(kLayerW, [&](double dx) {
        Shape p{[puff, dx](Vec v) { return puff.at({v.x - dx, v.y}); }, puff.minX + dx, puff.minY, puff.maxX + dx, puff.maxY};
        c.outlined(p, verticalGradient(at.y - 20 * s, body.darker(0.1), at.y + 38 * s, body), kInk.withAlpha(150), 2.5);
    });
}

// Shifts a shape sideways (for wrap-around copies).
Shape shifted(const Shape& s, double dx) {
    return {[s, dx](Vec v) { return s.at({v.x - dx, v.y}); }, s.minX + dx, s.minY, s.maxX + dx, s.maxY};
}

void outlinedWrapped(Canvas& c, const Shape& s, const artkit::Paint& paint, double w = kLine) {
    wrapped(kLayerW, [&](double dx) { c.outlined(shifted(s, dx), paint, kInk, w); });
}
void outlinedWrapped(Canvas& c, const Shape& s, Color col, double w = kLine) {
    outlinedWrapped(c, s, artkit::Paint([col](Vec) { return col; }), w);
}
void fillWrapped(Canvas& c, const Shape& s, Color col) {
    wrapped(kLayerW, [&](double dx) { c.fill(shifted(s, dx), col); });
}

// A tuft of blades rising from (x, y).
Shape tuft(double x, double y, double h, int blades, int salt) {
    Shape s = capsule({x, y}, {x, y + h}, 3, 1);
    for (int b = 0; b < blades; ++b) {
        const double lean = (b - (blades - 1) / 2.0) * 0.55 + (hash01(b, salt) - 0.5) * 0.3;
        const double len = h * (0.6 + 0.4 * hash01(b + 7, salt));
        s = unite(s, capsule({x + lean * 4, y}, {x + lean * len * 0.7, y + len * std::cos(lean * 0.8)}, 3.2, 0.8));
    }
    return s;
}

// A palm frond: a curved spine with leaflets, from base in direction degrees.
Shape frond(Vec base, double len, double degrees, double droop) {
    Shape s = capsule(base, base, 1, 1);
    Vec p = base;
    double dir = degrees;
    const int segments = 8;
    for (int i = 0; i < segments; ++i) {
        const Vec step = artkit::rotated({len / segments, 0}, dir);
        const Vec q = p + step;
        const double w = 14 * (1 - i / double(segments)) + 3;
        s = unite(s, capsule(p, q, 2.5, 2));
        for (double side : {-1.0, 1.0}) s = unite(s, capsule(q, q + artkit::rotated({w, 0}, dir + side * 65 - droop * 0.3), 3.5, 1));
        p = q;
        dir -= droop;
    }
    return s;
}

Shape palmTrunk(Vec foot, double h, double lean) {
    Shape s = capsule(foot, {foot.x + lean * 0.5, foot.y + h * 0.5}, 9, 8);
    return unite(s, capsule({foot.x + lean * 0.5, foot.y + h * 0.5}, {foot.x + lean, foot.y + h}, 8, 6));
}

void palm(Canvas& c, Vec foot, double h, double lean, Color trunk, Color leaf) {
    outlinedWrapped(c, palmTrunk(foot, h, lean), trunk);
    for (int i = 0; i < 6; ++i) {
        const double a = 20 + i * 28 + (i % 2) * 6;
        outlinedWrapped(c, frond({foot.x + lean, foot.y + h}, 70 + 10 * (i % 3), a, a < 90 ? -6 : 6),
                        i % 2 ? leaf : leaf.darker(0.15));
    }
    outlinedWrapped(c, circle({foot.x + lean, foot.y + h - 2}, 7), trunk.darker(0.3));
}

Shape rock(Vec at, double w, double h, int salt) {
    std::vector<Vec> pts;
    const int n = 9;
    for (int i = 0; i <= n; ++i) {
        const double t = i / double(n);
        const double bump = 0.75 + 0.25 * hash01(i, salt);
        pts.push_back({at.x - w / 2 + w * t, at.y + h * bump * std::sin(t * kTau / 2) + 0.1 * h});
    }
    pts.push_back({at.x + w / 2, at.y - 6});
    pts.push_back({at.x - w / 2, at.y - 6});
    return polygon(std::move(pts));
}

// ---- beach, sunny ----

Image beachSky() {
    Canvas c = layerCanvas();
    c.fill(roundedRect(-2, -2, kLayerW + 2, kLayerH + 2, 0),
           verticalGradient(150, Color::hex(0xd3f1fb), kLayerH, Color::hex(0x3b9be0)));
    const Vec sun{780, 290};
    for (int i = 0; i < 3; ++i) c.fill(circle(sun, 46 + 14 * i), Color::hex(0xfff3b0, std::uint8_t(70 - 20 * i)));
    c.outlined(circle(sun, 38), Color::hex(0xffe36e), kInk.withAlpha(120), 2.5);
    cloud(c, {150, 285}, 1.0, kWhite);
    cloud(c, {420, 318}, 0.7, kWhite);
    cloud(c, {600, 245}, 0.55, kWhite);
    cloud(c, {960, 250}, 0.8, kWhite);
    return c.image();
}

void sea(Canvas& c, double horizon, double shore, Color deep, Color shallow, Color glint) {
    const Wave edge{horizon, {}};
    c.fill(ground(edge), verticalGradient(shore, shallow, horizon, deep));
    c.fill(roundedRect(-2, horizon - 1.5, kLayerW + 2, horizon + 1.5, 0), kInk.withAlpha(160));
    for (int i = 0; i < 26; ++i) {
        const double x = hash01(i, 3) * kLayerW, y = shore + 6 + (horizon - shore - 12) * hash01(i, 4);
        const double len = 14 + 26 * hash01(i, 5);
        fillWrapped(c, capsule({x, y}, {x + len, y}, 1.6, 1.6), glint);
    }
}

Image beachFar() {
    Canvas c = layerCanvas();
    const double horizon = 200;
    // islands sit on the horizon, then the sea covers their feet
    const Color island = Color::hex(0x4f9a5a);
    outlinedWrapped(c, under({horizon + 2, {{34, 1, 0.4}, {14, 3, 1.2}}}, 120, 420), island.darker(0.1));
    outlinedWrapped(c, under({horizon + 8, {{16, 2, 2.0}, {6, 5, 0.3}}}, 560, 700), island);
    outlinedWrapped(c, rock({880, horizon - 2}, 70, 44, 11), Color::hex(0x8a8f99));
    sea(c, horizon, 150, Color::hex(0x1f7fc0), Color::hex(0x5cc8e2), kWhite.withAlpha(150));
    return c.image();
}

Image beachNear() {
    Canvas c = layerCanvas();
    const Wave surf{170, {{5, 2, 0.3}, {3, 7, 1.1}, {2, 13, 2.2}}};
    const Wave sand{162, {{4, 2, 0.3}, {2.5, 7, 1.1}, {1.5, 11, 0.4}}};
    // foam line where the sea meets the sand, then the beach
    c.fill(ground({surf.base + 6, surf.terms}), kWhite.withAlpha(230));
    c.outlined(ground(sand), verticalGradient(0, Color::hex(0xe3c07e), sand.base, Color::hex(0xf6e0a8)), kInk, kLine);
    // the walkable band: firmer, darker sand the fighters stand on
    const Wave bandTop{kGroundLine + 16, {{2, 3, 0.2}, {1.5, 9, 1.7}}};
    const Wave bandBottom{kGroundLine - 30, {{2, 2, 1.0}, {1.5, 8, 0.5}}};
    c.fill(subtract(ground(bandTop), ground(bandBottom)), Color::hex(0xd9b272, 150));
    c.fill(subtract(ground({bandTop.base + 1, bandTop.terms}), ground(bandTop)), Color::hex(0xfff2cc, 200));
    // shells and pebbles scattered, and palms standing at the back edge of the beach
    for (int i = 0; i < 40; ++i) {
        const double x = hash01(i, 21) * kLayerW, y = 10 + hash01(i, 22) * (sand.base - 30);
        fillWrapped(c, ellipse({x, y}, 3 + 3 * hash01(i, 23), 2 + 1.5 * hash01(i, 24)), Color::hex(0xc99f5f));
    }
    for (int i = 0; i < 6; ++i) {
        const double x = 60 + i * 170 + 40 * hash01(i, 25);
        outlinedWrapped(c, rock({x, sand.base - 6}, 40 + 30 * hash01(i, 26), 22, 30 + i), Color::hex(0x9b8f84));
    }
    palm(c, {200, 168}, 100, 24, Color::hex(0x8a6a45), Color::hex(0x3e9a4a));
    palm(c, {610, 166}, 88, -20, Color::hex(0x8a6a45), Color::hex(0x4aa856));
    palm(c, {900, 170}, 108, 16, Color::hex(0x8a6a45), Color::hex(0x3e9a4a));
    return c.image();
}

Image beachFront() {
    Canvas c = layerCanvas(kForegroundH);
    const Color grass = Color::hex(0x4f9a3e);
    outlinedWrapped(c, rock({90, 0}, 120, 46, 41), Color::hex(0x8d857d));
    outlinedWrapped(c, rock({700, 0}, 90, 30, 42), Color::hex(0x9a918a));
    for (int i = 0; i < 18; ++i) {
        const double x = i * (kLayerW / 18.0) + 20 * hash01(i, 43);
        outlinedWrapped(c, tuft(x, -2, 22 + 26 * hash01(i, 44), 5, i), i % 3 ? grass : grass.lighter(0.15), 2.5);
    }
    // two fronds reach in from below the edge at the tile's ends, meeting across the seam
    outlinedWrapped(c, frond({-10, -10}, 150, 62, 8), Color::hex(0x3a8a44), 2.5);
    outlinedWrapped(c, frond({470, -12}, 120, 110, -8), Color::hex(0x347c3e), 2.5);
    return c.image();
}

// ---- forest, dark ----

Image forestSky() {
    Canvas c = layerCanvas();
    c.fill(roundedRect(-2, -2, kLayerW + 2, kLayerH + 2, 0),
           verticalGradient(120, Color::hex(0x5d8a5a), kLayerH, Color::hex(0x10282a)));
    // light shafts through the canopy
    for (int i = 0; i < 5; ++i) {
        const double x = 80 + i * 210;
        c.fill(polygon({{x, kLayerH + 5}, {x + 40, kLayerH + 5}, {x + 140, 100}, {x + 70, 100}}),
               Color::hex(0xd8f0a8, 26));
    }
    // far, hazy trunks and crowns
    for (int i = 0; i < 16; ++i) {
        const double x = i * 64 + 20 * hash01(i, 51), w = 10 + 8 * hash01(i, 52);
        fillWrapped(c, roundedRect(x - w / 2, 100, x + w / 2, kLayerH + 5, 2), Color::hex(0x2a4a3a, 200));
        fillWrapped(c, circle({x, 280 + 40 * hash01(i, 53)}, 50 + 20 * hash01(i, 54)), Color::hex(0x1b3a2c, 210));
    }
    return c.image();
}

Shape tree(double x, double foot, double h, double crown, int salt) {
    Shape s = roundedRect(x - 12, foot, x + 12, foot + h, 4);
    for (int k = 0; k < 4; ++k) {
        const double cx = x + (hash01(k, salt) - 0.5) * crown, cy = foot + h + (hash01(k + 5, salt) - 0.3) * crown * 0.6;
        s = unite(s, circle({cx, cy}, crown * (0.45 + 0.2 * hash01(k + 9, salt))));
    }
    return s;
}

Image forestFar() {
    Canvas c = layerCanvas();
    const Color green = Color::hex(0x24503a);
    c.outlined(ground({200, {{18, 3, 0.5}, {9, 8, 1.3}}}), green.darker(0.25), kInk, kLine);
    for (int i = 0; i < 9; ++i) {
        const double x = i * (kLayerW / 9.0) + 40 * hash01(i, 61);
        outlinedWrapped(c, tree(x, 170, 80 + 40 * hash01(i, 62), 70, 60 + i), i % 2 ? green : green.lighter(0.1));
    }
    return c.image();
}

Image forestNear() {
    Canvas c = layerCanvas();
    const Wave floor{178, {{4, 2, 0.6}, {3, 5, 2.0}, {1.5, 13, 0.1}}};
    // big trunks stand at the back of the clearing; the floor covers their roots
    for (int i = 0; i < 5; ++i) {
        const double x = 100 + i * 205 + 30 * hash01(i, 71), w = 34 + 16 * hash01(i, 72);
        outlinedWrapped(c, roundedRect(x - w / 2, 150, x + w / 2, kLayerH + 10, 6), Color::hex(0x4a3526));
        fillWrapped(c, roundedRect(x - w / 2 + 6, 150, x - w / 2 + 12, kLayerH + 10, 3), Color::hex(0x6a4c36));
        outlinedWrapped(c, circle({x + (i % 2 ? 20 : -20), kLayerH}, 70), Color::hex(0x1f4a2e));
    }
    c.outlined(ground(floor), verticalGradient(0, Color::hex(0x2c2218), floor.base, Color::hex(0x3e6b34)), kInk, kLine);
    c.fill(subtract(ground(floor), ground({floor.base - 14, floor.terms})), Color::hex(0x4e8a3e));
    // the dirt path the fighters walk along
    const Wave pathTop{kGroundLine + 14, {{2.5, 3, 0.9}, {1.5, 10, 0.2}}};
    const Wave pathBottom{kGroundLine - 30, {{2, 2, 0.1}, {1.5, 7, 1.3}}};
    c.outlined(subtract(ground(pathTop), ground(pathBottom)),
               verticalGradient(pathBottom.base, Color::hex(0x5a4330), pathTop.base, Color::hex(0x7d6245)),
               kInk.withAlpha(160), 2);
    for (int i = 0; i < 30; ++i) {
        const double x = hash01(i, 73) * kLayerW, y = pathBottom.base + 4 + hash01(i, 74) * 36;
        fillWrapped(c, ellipse({x, y}, 4 + 3 * hash01(i, 75), 2.5), Color::hex(0x4a3626));
    }
    for (int i = 0; i < 24; ++i) {
        const double x = i * (kLayerW / 24.0) + 12 * hash01(i, 76);
        outlinedWrapped(c, tuft(x, floor.at(x) - 6, 14 + 12 * hash01(i, 77), 4, 80 + i), Color::hex(0x3f7a3a), 2);
    }
    return c.image();
}

Shape fern(Vec base, double len, double degrees, int salt) { return frond(base, len, degrees, degrees < 90 ? -5 - salt % 3 : 5 + salt % 3); }

Image forestFront() {
    Canvas c = layerCanvas(kForegroundH);
    const Color fernC = Color::hex(0x2d6a34);
    for (int i = 0; i < 7; ++i) {
        const double x = i * (kLayerW / 7.0) + 30 * hash01(i, 81);
        for (int k = 0; k < 3; ++k)
            outlinedWrapped(c, fern({x, -6}, 50 + 30 * hash01(k, 82 + i), 60 + k * 30, k + i), k == 1 ? fernC.lighter(0.1) : fernC,
                            2.5);
    }
    // mushrooms between the ferns
    for (double x : {230.0, 640.0, 900.0}) {
        outlinedWrapped(c, roundedRect(x - 5, -4, x + 5, 22, 3), Color::hex(0xe8dcc0), 2.5);
        outlinedWrapped(c, subtract(ellipse({x, 22}, 18, 12), roundedRect(x - 30, 0, x + 30, 20, 0)), Color::hex(0xc8443c), 2.5);
        fillWrapped(c, circle({x - 6, 27}, 2.5), kWhite);
        fillWrapped(c, circle({x + 5, 29}, 2), kWhite);
    }
    return c.image();
}

// ---- beach at dusk, icy ----

Image duskSky() {
    Canvas c = layerCanvas();
    c.fill(roundedRect(-2, -2, kLayerW + 2, kLayerH + 2, 0),
           verticalGradient(160, Color::hex(0xf2a27a), kLayerH, Color::hex(0x2a2a5e)));
    for (int i = 0; i < 50; ++i) {
        const double x = hash01(i, 91) * kLayerW, y = 250 + hash01(i, 92) * 100;
        fillWrapped(c, circle({x, y}, 0.8 + 1.2 * hash01(i, 93)), kWhite.withAlpha(std::uint8_t(120 + 120 * hash01(i, 94))));
    }
    const Vec moon{260, 300};
    c.fill(circle(moon, 44), Color::hex(0xeef4ff, 40));
    c.outlined(subtract(circle(moon, 30), circle({moon.x + 14, moon.y + 8}, 26)), Color::hex(0xf2f6ff), kInk.withAlpha(120), 2.5);
    cloud(c, {560, 240}, 0.9, Color::hex(0x8f7fb0));
    cloud(c, {880, 280}, 0.6, Color::hex(0x9a86b6));
    return c.image();
}

Image duskFar() {
    Canvas c = layerCanvas();
    const double horizon = 198;
    // snowy peaks on the far shore, icebergs out at sea
    outlinedWrapped(c, under({horizon, {{30, 2, 0.9}, {16, 5, 0.2}, {6, 11, 1.5}}}, 0, kLayerW), Color::hex(0x5a5f8a));
    for (int i = 0; i < 4; ++i) {
        const double x = 120 + i * 250;
        outlinedWrapped(c, polygon({{x - 60, horizon - 4}, {x - 8, horizon + 42}, {x + 6, horizon + 30}, {x + 40, horizon + 50},
                                    {x + 70, horizon - 4}}),
                        Color::hex(0xe6eef8));
    }
    sea(c, horizon, 148, Color::hex(0x2d4f7e), Color::hex(0x7fa8cf), Color::hex(0xffd0b0, 150));
    for (int i = 0; i < 5; ++i) {
        const double x = 80 + i * 200 + 40 * hash01(i, 95), y = 156 + 30 * hash01(i, 96);
        outlinedWrapped(c, ellipse({x, y}, 26 + 12 * hash01(i, 97), 5), Color::hex(0xdfeaf6), 2);
    }
    return c.image();
}

Image duskNear() {
    Canvas c = layerCanvas();
    const Wave shore{166, {{4, 2, 1.4}, {2.5, 6, 0.2}, {1.5, 15, 0.9}}};
    c.fill(ground({shore.base + 6, shore.terms}), Color::hex(0xe8f2ff, 220));
    c.outlined(ground(shore), verticalGradient(0, Color::hex(0xa9b9d2), shore.base, Color::hex(0xe4edf7)), kInk, kLine);
    const Wave bandTop{kGroundLine + 14, {{2, 3, 1.1}, {1.5, 8, 0.4}}};
    const Wave bandBottom{kGroundLine - 30, {{2, 2, 0.3}, {1.5, 9, 1.9}}};
    c.fill(subtract(ground(bandTop), ground(bandBottom)), Color::hex(0x93a8c6, 130));
    c.fill(subtract(ground({bandTop.base + 1, bandTop.terms}), ground(bandTop)), Color::hex(0xffffff, 210));
    for (int i = 0; i < 6; ++i) {
        const double x = 80 + i * 175 + 50 * hash01(i, 101);
        const Shape r = rock({x, shore.base - 8}, 50 + 30 * hash01(i, 102), 26 + 10 * hash01(i, 103), 100 + i);
        outlinedWrapped(c, r, Color::hex(0x56607a));
        // snow caps on the rocks
        fillWrapped(c, artkit::intersect(r, artkit::halfPlane({0, 1}, shore.base + 10)), Color::hex(0xf4f8ff));
    }
    for (int i = 0; i < 20; ++i) {
        const double x = hash01(i, 104) * kLayerW, y = 12 + hash01(i, 105) * (bandBottom.base - 20);
        fillWrapped(c, ellipse({x, y}, 5 + 4 * hash01(i, 106), 2), Color::hex(0x9fb0c8));
    }
    return c.image();
}

Image duskFront() {
    Canvas c = layerCanvas(kForegroundH);
    const Color ice = Color::hex(0xcfe3f5);
    for (int i = 0; i < 5; ++i) {
        const double x = i * (kLayerW / 5.0) + 60 * hash01(i, 111);
        const double h = 40 + 50 * hash01(i, 112);
        outlinedWrapped(c, polygon({{x - 34, -6}, {x - 18, h * 0.6}, {x - 4, h}, {x + 10, h * 0.5}, {x + 30, h * 0.8}, {x + 40, -6}}),
                        verticalGradient(0, ice.darker(0.2), h, kWhite), 2.5);
    }
    for (int i = 0; i < 14; ++i) {
        const double x = i * (kLayerW / 14.0) + 24 * hash01(i, 113);
        outlinedWrapped(c, tuft(x, -2, 18 + 18 * hash01(i, 114), 4, 120 + i), Color::hex(0x8ea58a), 2.5);
    }
    return c.image();
}

struct Zone {
    const char* name;
    Image (*sky)();
    Image (*far)();
    Image (*near)();
    Image (*front)();
};

constexpr int kSheetWidth = kLayerW + 4; // the packer keeps 2 pixels around every frame

bool writeZone(Output& out, const Zone& z) {
    return out.writeSheet(std::string("images/game/") + z.name,
                          {{"layer00", z.sky()}, {"layer01", z.far()}, {"layer02", z.near()}, {"layer03", z.front()}},
                          kSheetWidth);
}

const Zone kBeach01{"beach01", beachSky, beachFar, beachNear, beachFront};
const Zone kForest{"forest", forestSky, forestFar, forestNear, forestFront};
const Zone kBeach02{"beach02", duskSky, duskFar, duskNear, duskFront};

const Registration beach01(PictureRecipe{"beach01", [](Output& o) { return writeZone(o, kBeach01); }});
const Registration forest(PictureRecipe{"forest", [](Output& o) { return writeZone(o, kForest); }});
const Registration beach02(PictureRecipe{"beach02", [](Output& o) { return writeZone(o, kBeach02); }});

} // namespace
} // namespace uigen::fight
