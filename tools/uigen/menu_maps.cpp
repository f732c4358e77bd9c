// The world map of six zones and one level map per playable zone.
//
// Level buttons: a boss level is "levelNN-boss", the level just before a boss is a
// gate level "levelNN-big", every other level "levelNN-normal"; each has the
// overlay "<button>-locked" (a grey medallion with a padlock) at the same place,
// shown by the screen instead of the button while the level is locked. Trail dots
// between the levels follow the buttons on taller screens (same height flag).
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "uigen/output.h"
#include "uigen/registry.h"
#include "uigen/style.h"

namespace uigen {
namespace {

using artkit::Canvas;
using artkit::Image;
using artkit::Vec;
namespace ak = artkit;
using namespace style;

constexpr int kZoneW = 210, kZoneH = 170;
constexpr int kNormalSize = 110, kBigSize = 136, kBossSize = 170;

struct ZoneArt {
    const char* name;    // node suffix and scene name
    const char* title;   // shown on the maps
    Color land, accent;
    bool playable;
    float x, y;          // centre on the world map, layout points
};

const std::array<ZoneArt, 6> kZones{{
    {"beach01", "Moonlit Beach", Color::hex(0xe0c07a), Color::hex(0x3fa9a0), true, 170, 470},
    {"forest", "Whisper Forest", Color::hex(0x3f7d3a), Color::hex(0x9bd065), true, 380, 265},
    {"beach02", "Storm Coast", Color::hex(0xc9a46a), Color::hex(0x5a78c8), true, 590, 470},
    {"desert", "Ash Desert", Color::hex(0xd99a4e), Color::hex(0xf2d06b), false, 790, 265},
    {"darkness", "Shadow Keep", Color::hex(0x4b3f6b), Color::hex(0x9b7fd0), false, 972, 450},
    {"lava", "Ember Peak", Color::hex(0x7a3a2a), Color::hex(0xff7a2a), false, 1150, 270},
}};

struct LevelMap {
    const char* zone;
    Color ground, water, accent;
    std::vector<Vec> at;     // level centres, layout points
    std::set<int> bosses;    // level indices with a boss
};

const std::array<LevelMap, 3> kLevelMaps{{
    {"beach01", Color::hex(0xd8b874), Color::hex(0x1f5c7a), Color::hex(0x3fa9a0),
     {{340, 560}, {510, 460}, {680, 560}, {830, 420}, {1000, 290}}, {4}},
    {"forest", Color::hex(0x2f5a2c), Color::hex(0x1d3d3a), Color::hex(0x9bd065),
     {{190, 580}, {350, 480}, {530, 570}, {720, 500}, {920, 420}, {780, 290}, {570, 240}, {330, 250}}, {7}},
    {"beach02", Color::hex(0xb99560), Color::hex(0x2a3f7a), Color::hex(0x5a78c8),
     {{170, 590}, {330, 500}, {500, 585}, {670, 500}, {880, 420}, {1060, 270}, {860, 200}, {630, 205}, {370, 235}},
     {4, 8}},
}};

bool isGate(const LevelMap& m, int i) { return m.bosses.count(i + 1) != 0; }

std::string levelName(const LevelMap& m, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "level%02d-%s", i, m.bosses.count(i) ? "boss" : isGate(m, i) ? "big" : "normal");
    return buf;
}

int levelSize(const LevelMap& m, int i) { return m.bosses.count(i) ? kBossSize : isGate(m, i) ? kBigSize : kNormalSize; }

// ---- pictures -------------------------------------------------------------------

void emblem(Canvas& c, int zone, Vec o, bool dim) {
    const Color ink = dim ? kStone.darker(0.2) : kInk;
    auto col = [dim](Color x) { return dim ? x.mix(kStone, 0.7).darker(0.2) : x; };
    switch (zone) {
    case 0: // a palm on a sand bar
        c.outlined(ak::capsule(o + Vec{-4, -22}, o + Vec{6, 26}, 5, 3), col(Color::hex(0x8a5a34)), ink, 3);
        for (double a : {20.0, 70.0, 120.0, 165.0})
            c.outlined(ak::ellipse(o + Vec{6, 26} + ak::rotated({20, 0}, a), 22, 6, a), col(kGreen), ink, 3);
        break;
    case 1: // three pines
        for (double dx : {-30.0, 0.0, 30.0}) {
            const double h = dx == 0 ? 60 : 46;
            c.outlined(ak::polygon({o + Vec{dx - 20, -24}, o + Vec{dx + 20, -24}, o + Vec{dx, -24 + h}}),
                       col(kGreen.darker(0.2)), ink, 3);
        }
        break;
    case 2: // a cliff with a lighthouse
        c.outlined(ak::polygon({o + Vec{-44, -26}, o + Vec{30, -26}, o + Vec{10, 4}, o + Vec{-36, 8}}), col(kStone), ink, 3);
        c.outlined(ak::polygon({o + Vec{-18, 6}, o + Vec{-4, 6}, o + Vec{-7, 44}, o + Vec{-15, 44}}), col(kCream), ink, 3);
        c.outlined(ak::circle(o + Vec{-11, 48}, 7), col(kGold), ink, 3);
        break;
    case 3: // dunes under a sun
        c.outlined(ak::circle(o + Vec{18, 22}, 16), col(kGold), ink, 3);
        c.outlined(ak::ellipse(o + Vec{-14, -22}, 44, 20), col(Color::hex(0xe8b060)), ink, 3);
        break;
    case 4: // a keep with two towers
        c.outlined(ak::roundedRect(o.x - 36, o.y - 26, o.x + 36, o.y + 14, 2), col(kIndigo), ink, 3);
        for (double dx : {-30.0, 30.0})
            c.outlined(ak::polygon({o + Vec{dx - 12, 14}, o + Vec{dx + 12, 14}, o + Vec{dx, 44}}), col(kRed.darker(0.3)), ink, 3);
        break;
    default: // a smoking volcano
        c.outlined(ak::polygon({o + Vec{-48, -26}, o + Vec{48, -26}, o + Vec{14, 26}, o + Vec{-14, 26}}),
                   col(Color::hex(0x5a2a22)), ink, 3);
        c.fill(ak::polygon({o + Vec{-14, 26}, o + Vec{14, 26}, o + Vec{4, 6}, o + Vec{-6, 12}}), col(Color::hex(0xff7a2a)));
        c.outlined(ak::circle(o + Vec{8, 42}, 9), col(kStone.lighter(0.3)), ink, 3);
        break;
    }
}

Image zoneBadge(int zone, bool pressed) {
    const ZoneArt& z = kZones[size_t(zone)];
    const bool dim = !z.playable;
    return paint(kZoneW, kZoneH, [&](Canvas& c) {
        const double sink = pressed ? 6 : 0;
        const Color land = dim ? z.land.mix(kStone, 0.7).darker(0.3) : pressed ? z.land.darker(0.2) : z.land;
        const Color sea = dim ? kStone.darker(0.5) : z.accent.darker(0.35);
        c.fill(ak::ellipse({kZoneW / 2.0, 30}, 98, 26), kInk.withAlpha(100));
        c.outlined(ak::ellipse({kZoneW / 2.0, 42 - sink / 2}, 96, 34), sea, kInk, kOutline);
        c.outlined(ak::ellipse({kZoneW / 2.0, 60 - sink}, 88, 44), land, kInk, kOutline);
        emblem(c, zone, {kZoneW / 2.0, 88 - sink}, dim);
    });
}

Image lockOverlay(int w, int h) {
    return paint(w, h, [w, h](Canvas& c) {
        lockGlyph(c, {w / 2.0, h / 2.0 + 6}, std::min(w, h) * 0.5, kGold);
    });
}

Image comingSoonRibbon() {
    return paint(200, 44, [](Canvas& c) {
        c.outlined(ak::polygon({{6, 6}, {194, 6}, {182, 22}, {194, 38}, {6, 38}, {18, 22}}), kRed.darker(0.2), kInk, 3);
    });
}

Image cloud(int variant) {
    const int w = variant == 1 ? 260 : 200, h = variant == 1 ? 110 : 90;
    return paint(w, h, [=](Canvas& c) {
        auto puff = ak::unite(ak::ellipse({w * 0.5, h * 0.35}, w * 0.44, h * 0.26),
                              ak::unite(ak::circle({w * 0.35, h * 0.52}, h * 0.3), ak::circle({w * 0.62, h * 0.58}, h * 0.34)));
        c.outlined(puff, kCream.withAlpha(235), kInk.withAlpha(150), 3);
        c.fill(ak::intersect(puff, ak::halfPlane({0, -1}, -h * 0.3)), kParchment.darker(0.1).withAlpha(200));
    });
}

Image worldBackground() {
    return paint(1280, 720, [](Canvas& c) {
        c.fill(ak::roundedRect(-2, -2, 1282, 722, 0), ak::verticalGradient(0, Color::hex(0x14305a), 720, kNightDeep));
        // Swell lines on the sea, on a fixed lattice.
        for (int i = 0; i < 70; ++i) {
            const double x = std::fmod(i * 0.6180339887, 1.0) * 1280, y = 40 + std::fmod(i * 0.7548776662, 1.0) * 600;
            c.fill(ak::capsule({x, y}, {x + 34, y + 2}, 2, 2), Color::hex(0x6fa8d8).withAlpha(70));
        }
        // A frame of rope around the chart.
        c.fill(ak::subtract(ak::roundedRect(0, 0, 1280, 720, 0), ak::roundedRect(14, 14, 1266, 706, 24)), kNight.darker(0.3));
        c.fill(ak::subtract(ak::roundedRect(14, 14, 1266, 706, 24), ak::roundedRect(20, 20, 1260, 700, 20)), kGold.withAlpha(180));
        // Compass rose in the upper right corner: the shop button takes the lower one.
        const Vec rose{1200, 610};
        c.outlined(ak::circle(rose, 44), kNight, kGold, 3);
        for (int k = 0; k < 4; ++k)
            c.fill(ak::polygon({rose, rose + ak::rotated({0, 40}, k * 90 - 10), rose + ak::rotated({0, 40}, k * 90 + 10)}),
                   k ? kCream : kRed);
    });
}

Image levelBackground(const LevelMap& m) {
    return paint(1280, 720, [&](Canvas& c) {
        sky(c, kNightDeep, kDusk.mix(m.water, 0.5), 80);
        c.fill(ak::circle({1120, 640}, 46), kCream);
        c.fill(ak::polygon({{-10, -10}, {-10, 420}, {300, 470}, {640, 430}, {980, 480}, {1290, 440}, {1290, -10}}), m.water);
        for (int i = 0; i < 40; ++i) {
            const double x = std::fmod(i * 0.6180339887, 1.0) * 1280, y = 260 + std::fmod(i * 0.7548776662, 1.0) * 180;
            c.fill(ak::capsule({x, y}, {x + 40, y}, 2, 2), m.accent.lighter(0.3).withAlpha(80));
        }
        // The land the trail runs over.
        c.outlined(ak::polygon({{-10, -10}, {-10, 330}, {220, 390}, {520, 350}, {800, 410}, {1060, 360}, {1290, 400},
                                {1290, -10}}),
                   ak::verticalGradient(0, m.ground.darker(0.35), 400, m.ground), kInk, kOutline);
        for (int i = 0; i < 30; ++i) {
            const double x = std::fmod(i * 0.41421356, 1.0) * 1280, y = 20 + std::fmod(i * 0.7320508, 1.0) * 280;
            c.fill(ak::ellipse({x, y}, 18, 6), m.ground.darker(0.2));
        }
    });
}

Image levelMedal(const LevelMap& m, int size, bool boss, bool pressed, bool locked) {
    return paint(size, size, [&](Canvas& c) {
        const double r = size / 2.0 - kOutline - 4;
        const double sink = pressed ? 5 : 0;
        const Vec o{size / 2.0, size / 2.0 + 2 - sink};
        Color face = locked ? kStone.darker(0.3) : boss ? kRed : m.accent;
        if (pressed) face = face.darker(0.22);
        c.fill(ak::circle({size / 2.0, size / 2.0 - 5}, r), kInk.withAlpha(120)); // lip under the medal
        if (boss && !locked) // horns
            for (double k : {-1.0, 1.0})
                c.outlined(ak::polygon({o + Vec{k * r * 0.45, r * 0.6}, o + Vec{k * r * 0.95, r * 0.95}, o + Vec{k * r * 0.8, r * 0.3}}),
                           kCream, kInk, 3);
        c.outlined(ak::circle(o, r), ak::verticalGradient(o.y - r, face.darker(0.25), o.y + r, face.lighter(0.15)), kInk, kOutline);
        c.fill(ak::subtract(ak::circle(o, r - 5), ak::circle(o, r - 10)), (locked ? kStone : kGold).withAlpha(200));
        if (locked) lockGlyph(c, o, r * 1.1, kGold);
    });
}

Image trailDot() {
    return paint(22, 22, [](Canvas& c) { c.outlined(ak::circle({11, 11}, 6), kCream.withAlpha(220), kInk, 3); });
}

Image titleBanner() {
    return paint(520, 86, [](Canvas& c) {
        c.fill(ak::polygon({{6, 14}, {60, 14}, {60, 70}, {6, 70}, {26, 42}}), kRed.darker(0.4));
        c.fill(ak::polygon({{514, 14}, {460, 14}, {460, 70}, {514, 70}, {494, 42}}), kRed.darker(0.4));
        c.outlined(ak::roundedRect(40, 8, 480, 80, 10), ak::verticalGradient(8, kRed.darker(0.2), 80, kRed.lighter(0.05)), kInk,
                   kOutline);
    });
}

bool writeMapPictures(Output& out) {
    const std::string menu = "images/menu/";
    bool ok = out.writePicture(menu + "bg-zonemap.png", worldBackground()) &&
              out.writePicture(menu + "cloud01.png", cloud(1)) && out.writePicture(menu + "cloud02.png", cloud(2)) &&
              out.writePicture(menu + "zone-locked.png", lockOverlay(kZoneW, kZoneH)) &&
              out.writePicture(menu + "zone-comingsoon.png", comingSoonRibbon()) &&
              out.writePicture(menu + "trail-dot.png", trailDot()) && out.writePicture(menu + "title-banner.png", titleBanner()) &&
              writeButton(out, menu + "btn-back", [](bool p) { return roundButton(96, kIndigo, p, backGlyph); });
    for (size_t z = 0; ok && z < kZones.size(); ++z)
        ok = writeButton(out, menu + "zone-" + kZones[z].name, [z](bool p) { return zoneBadge(int(z), p); });
    for (const LevelMap& m : kLevelMaps) {
        const std::string base = menu + "level-" + m.zone;
        ok = ok && out.writePicture(menu + "bg-" + m.zone + ".png", levelBackground(m));
        for (const char* kind : {"normal", "big", "boss"}) {
            const bool boss = std::string(kind) == "boss";
            const int size = boss ? kBossSize : std::string(kind) == "big" ? kBigSize : kNormalSize;
            ok = ok && writeButton(out, base + "-" + kind, [&](bool p) { return levelMedal(m, size, boss, p, false); }) &&
                 out.writePicture(base + "-" + kind + "-locked.png", levelMedal(m, size, boss, false, true));
        }
    }
    return ok;
}

// ---- layouts --------------------------------------------------------------------

eng::ValueMap zoneScene() {
    eng::ValueVector e{image("bg-zonemap", "bg-zonemap", background()),
                       image("title-banner", "title-banner", top(640, 56, kPanelZ)),
                       text("title", "World Map", top(640, 52, kLabelZ), 42, kTextCream + "FF", kTextInk + "FF"),
                       button("back", "btn-back", top(80, 70), {}, "u1")};
    for (size_t i = 0; i < kZones.size(); ++i) {
        const ZoneArt& z = kZones[i];
        const std::string name = std::string("zone-") + z.name;
        e.push_back(button(name, name, centred(z.x, z.y), {}, z.playable ? "u1" : ""));
        e.push_back(text(name + "-name", z.title, centred(z.x, z.y + 102, kLabelZ), 26,
                         (z.playable ? kTextCream : std::string("B8B4C8")) + "FF", kTextInk + "FF"));
        if (i >= 1) e.push_back(image(name + "-locked", "zone-locked", centred(z.x, z.y, kOverlayZ)));
        if (i >= 3) {
            e.push_back(image(name + "-comingsoon", "zone-comingsoon", centred(z.x, z.y + 50, kOverlayZ + 1)));
            e.push_back(text(name + "-comingsoon-text", "COMING SOON", centred(z.x, z.y + 48, kOverlayZ + 2), 22,
                             kTextCream + "FF", kTextInk + "FF"));
        }
    }
    e.push_back(image("cloud01", "cloud01", top(330, 130, kOverlayZ + 3)));
    e.push_back(image("cloud02", "cloud02", centred(900, 600, kOverlayZ + 3)));
    return scene("SelectZone", "", std::move(e));
}

eng::ValueMap levelScene(const LevelMap& m, const std::string& title) {
    eng::ValueVector e{image(std::string("bg-") + m.zone, std::string("bg-") + m.zone, background()),
                       image("title-banner", "title-banner", top(640, 56, kPanelZ)),
                       text("title", title, top(640, 52, kLabelZ), 42, kTextCream + "FF", kTextInk + "FF"),
                       button("back", "btn-back", top(80, 70), {}, "u1")};
    const std::string base = std::string("level-") + m.zone;
    for (size_t i = 0; i < m.at.size(); ++i) {
        const int n = int(i);
        const std::string name = levelName(m, n);
        const std::string kind = m.bosses.count(n) ? "boss" : isGate(m, n) ? "big" : "normal";
        const Vec p = m.at[i];
        // Anchored at its top-left corner: the first game's guiding arrow is placed by
        // the button's y and points right at it from its left.
        const float half = float(levelSize(m, n)) / 2.f;
        e.push_back(button(name, base + "-" + kind, centred(float(p.x) - half, float(p.y) - half, kContentZ, false),
                           caption(std::to_string(n + 1), kind == "normal" ? 40.f : 48.f), "u1"));
        e.push_back(image(name + "-locked", base + "-" + kind + "-locked", centred(float(p.x), float(p.y), kOverlayZ)));
        if (i + 1 < m.at.size()) { // dots between this level and the next, clear of both medals
            const Vec q = m.at[i + 1];
            const double gap = std::hypot(q.x - p.x, q.y - p.y);
            const double from = levelSize(m, n) / 2.0 + 14, to = gap - levelSize(m, n + 1) / 2.0 - 14;
            const int dots = std::clamp(int((to - from) / 34), 1, 3); // never touching each other
            for (int d = 0; d < dots; ++d) {
                const double t = (from + (to - from) * (d + 0.5) / dots) / gap;
                e.push_back(image("trail" + std::to_string(i) + "-" + std::to_string(d), "trail-dot",
                                  centred(float(p.x + (q.x - p.x) * t), float(p.y + (q.y - p.y) * t), kPanelZ)));
            }
        }
    }
    return scene(m.zone, "", std::move(e));
}

const Registration pictures(PictureRecipe{"maps", writeMapPictures});
const Registration zoneMap(SceneRecipe{10, "SelectZone", zoneScene});
const Registration beach01(SceneRecipe{11, "beach01", [] { return levelScene(kLevelMaps[0], kZones[0].title); }});
const Registration forest(SceneRecipe{12, "forest", [] { return levelScene(kLevelMaps[1], kZones[1].title); }});
const Registration beach02(SceneRecipe{13, "beach02", [] { return levelScene(kLevelMaps[2], kZones[2].title); }});

} // namespace
} // namespace uigen
