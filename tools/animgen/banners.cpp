// Fight banners and words (victory, defeat, warning, stage titles, kill words) and
// the map decorations (level marker, zone marker, the bonus flying ship). Words are
// real lettering in the game's display face (read from this source tree, whatever
// --out writes to), as the screens' texts are, with the shared ink outline.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "animgen/content.h"
#include "app/game_fonts.h"
#include "animgen/fx_builder.h"
#include "artkit/lettering.h"

namespace animgen {
namespace {

using namespace artkit;

// Paints the pictures for fight banners, titles, kill words and map markers, and sets them moving
// with timed keys. Each adding function stores windows and painters in an ImageSet under names
// such as "victory/word", then takes a Figure from a book of the Content and lets an FxBuilder add
// animations whose parts refer to those names. The banner functions share one image set and this
// resolution, while the map markers have their own set and pass no resolution. Everything starts
// from addBanners, and pictures are entered before the parts that name them.
constexpr double kBannerArt = 0.5; // image pixels per point: wide banners must fit the atlas page

// Alternates outer and inner corners, starting with an outer one on the positive y axis. Five
// points give ten corners, 36 degrees apart.
Shape star(Vec c, int points, double outer, double inner, double turn = 0) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) v.push_back(c + rotated({0, i % 2 ? inner : outer}, turn + i * 180.0 / points));
    return polygon(v);
}

// A word: vertical gradient fill, ink outline, and a thick back outline in `rim`.
// The window is centred on the word's middle (the baseline sits capHeight/2 below 0).
std::pair<Window, Painter> word(const std::string& text, double capHeight, Color bottom, Color top, Color rim,
                                double* width = nullptr) {
    // Static, so the face is loaded on the first word only and shared by all later ones.
    static const Face face = displayFace(std::string(KUNOICHI_SOURCE_DIR) + "/assets/" + game_fonts::kDisplayFace);
    const Shape raw = letteringShape(text, capHeight, face);
    const double dy = -capHeight / 2;
    // To move the shape by dy, the lookup point is moved the opposite way while the bounds move
    // with the shape. With a cap height of 150, dy is -75, so capitals run from -75 to 75 around
    // the origin, which is also the point they scale about.
    const Shape s{[raw, dy](Vec p) { return raw.at(p - Vec{0, dy}); }, raw.minX, raw.minY + dy, raw.maxX, raw.maxY + dy};
    // The margin must exceed the widest outline, 3.2 times ink, or the window would crop it. A cap
    // height of 150 gives ink 7.5, outline 24 and margin 30; at 52 the minimum of 3 applies,
    // giving 9.6 and 12.
    const double ink = std::max(3.0, capHeight * 0.05), margin = ink * 4;
    // Reports the width of the bare letters, without outlines or margin; null means the caller
    // does not want it.
    if (width) *width = raw.maxX - raw.minX;
    // The painter copies what it needs, because it runs after this function has returned. Layers
    // go from back to front: rim, ink, gradient, highlight. Another order would let the wide
    // outlines cover the letters.
    return {{s.minX - margin, s.minY - margin, s.maxX + margin, s.maxY + margin}, [=](Canvas& c) {
                c.fill(s, rim, ink * 3.2);
                c.fill(s, kInk, ink);
                c.fill(s, verticalGradient(-capHeight / 2, bottom, capHeight / 2, top));
                c.fill(intersect(s, halfPlane({0, 1}, capHeight * 0.18)), top.lighter(0.35).withAlpha(120));
            }};
}

Painter ribbon(double halfW, double halfH, Color fill) {
    return [=](Canvas& c) {
        // Both ends are notched inwards by 0.6 of the half height: for 700 by 90 the notch tips
        // lie at x = 646 and -646.
        const Shape band = polygon({{-halfW, -halfH}, {halfW, -halfH}, {halfW - halfH * 0.6, 0}, {halfW, halfH},
                                    {-halfW, halfH}, {-halfW + halfH * 0.6, 0}});
        c.outlined(band, fill, kInk, 5);
        c.fill(intersect(band, halfPlane({0, -1}, halfH * 0.35)), fill.darker(0.25));
        c.fill(roundedRect(-halfW + halfH, halfH * 0.45, halfW - halfH, halfH * 0.6, 2), fill.lighter(0.35));
    };
}

// Pop-in, hold and fade of a centred part, scale 1 at rest.
FxPart popHold(const std::string& slot, const std::string& key, double duration, Vec at = {}, double from = 0,
               double over = 1.35) {
    // A key holds time, position, x and y scale, turn and opacity. The duration is the end time,
    // not a length: from 0.1 with duration 3.0 peaks at 0.28, settles at 0.4, holds until 2.65 and
    // is gone at 3.0. Keep the duration above from + 0.65, or the keys are no longer in time
    // order.
    return {slot, key, from, duration,
            {{from, at, 0.2, 0.2, 0, 0},
             {from + 0.18, at, over, over, 0, 1},
             {from + 0.3, at, 1, 1, 0, 1},
             {duration - 0.35, at, 1.04, 1.04, 0, 1},
             {duration, at, 1.2, 1.2, 0, 0}}};
}

void addVictoryDefeat(Content& c, ImageSet& m) {
    m["victory/word"] = word("VICTORY!", 150, Color::hex(0xf08a10), Color::hex(0xffe46a), Color::hex(0x7a2a08));
    m["victory/ribbon"] = {{-720, -110, 720, 110}, ribbon(700, 90, Color::hex(0xc0282c))};
    m["victory/star"] = {{-60, -60, 60, 60}, [](Canvas& cv) {
        const Shape s = star({0, 0}, 5, 52, 22);
        cv.outlined(s, Color::hex(0xffd23a), kInk, 5);
        cv.fill(star({-3, 4}, 5, 24, 10), Color::hex(0xfff2a0));
    }};
    m["defeated/word"] = word("DEFEATED", 140, Color::hex(0x6a6a78), Color::hex(0xd8d8e0), Color::hex(0x3a0c10));
    m["defeated/band"] = {{-760, -100, 760, 100}, [](Canvas& cv) {
        const Shape band = roundedRect(-740, -80, 740, 80, 10);
        cv.fill(band, Color::hex(0x2a0608, 200), 6);
        cv.fill(band, Color::hex(0x5a0c12, 220));
    }};

    {
        Figure& fig = c.figure("banner-victory", c.book("banners", "game"));
        fig.notes = {"Centred on the screen; \"victory\" runs 3.0 s (ribbon, word, three stars) and the victory "
                     "screen opens when it ends."};
        FxBuilder b(fig, m, kBannerArt);
        const double d = 3.0;
        std::vector<FxPart> ps{popHold("ribbon", "victory/ribbon", d, {0, -10}, 0, 1.1),
                               popHold("word", "victory/word", d, {0, 0}, 0.1)};
        // The stars appear one after another at 0.45, 0.60 and 0.75 s, at x = -160, 0 and 160,
        // with the middle one 30 higher. Each gets its own slot so that all three can show
        // together.
        for (int i = 0; i < 3; ++i) {
            const Vec at{-160.0 + 160 * i, i == 1 ? 230.0 : 200.0};
            ps.push_back(popHold("star" + std::to_string(i), "victory/star", d, at, 0.45 + 0.15 * i, 1.6));
        }
        b.add("victory", ps);
    }
    {
        Figure& fig = c.figure("banner-defeated", c.book("banners", "game"));
        fig.notes = {"Centred on the screen; \"defeated\" (3.0 s): a dark band, the word drops in and sags; the "
                     "defeat screen opens when it ends."};
        FxBuilder b(fig, m, kBannerArt);
        // The band unfolds from a twentieth of its height and folds up again at the end. The word
        // falls 320 units between 0.15 and 0.45 s, lands squashed to 1.05 by 0.9, recovers at 0.6,
        // then tilts and sinks until it fades.
        b.add("defeated", {{"band", "defeated/band", 0, 3.0,
                            {{0, {0, 0}, 1, 0.05, 0, 0}, {0.25, {0, 0}, 1, 1, 0, 1}, {2.65, {0, 0}, 1, 1, 0, 1},
                             {3.0, {0, 0}, 1, 0.05, 0, 0}}},
                           {"word", "defeated/word", 0.15, 3.0,
                            {{0.15, {0, 320}, 1, 1, 0, 0}, {0.45, {0, 0}, 1.05, 0.9, 0, 1}, {0.6, {0, 10}, 1, 1, -2, 1},
                             {2.6, {0, -14}, 1, 1, -4, 1}, {3.0, {0, -40}, 1, 1, -6, 0}}}});
    }
}

void addWarning(Content& c, ImageSet& m) {
    m["warning/word"] = word("WARNING", 140, Color::hex(0xc81018), Color::hex(0xff6a4a), Color::hex(0x1a0000));
    m["warning/stripes"] = {{-740, -40, 740, 40}, [](Canvas& cv) {
        const Shape band = roundedRect(-720, -26, 720, 26, 4);
        cv.fill(band, kInk, 5);
        cv.fill(band, Color::hex(0xffc418));
        // Slanted bars, 28 wide and 60 apart, each leaning 28 to the right over the band's height.
        // The loop runs well past the band's ends at -720 and 720; intersecting with the band
        // removes the surplus and keeps the rounded corners.
        for (int i = -24; i <= 24; ++i)
            cv.fill(intersect(band, polygon({{i * 60.0, -26}, {i * 60.0 + 28, -26}, {i * 60.0 + 56, 26}, {i * 60.0 + 28, 26}})),
                    kInk);
    }};
    m["warning/glow"] = {{-760, -170, 760, 170}, [](Canvas& cv) {
        cv.fill(roundedRect(-740, -150, 740, 150, 60), Color::hex(0xff1010, 70));
    }};
    Figure& fig = c.figure("banner-warning", c.book("banners", "game"));
    fig.notes = {"Before a boss, centred on the screen; \"warning\" (3.0 s, through the boss's entrance) flashes "
                 "the word three times between hazard stripes."};
    FxBuilder b(fig, m, kBannerArt);
    const double d = 3.0;
    FxPart glow{"glow", "warning/glow", 0, d, {}}, text{"word", "warning/word", 0, d, {}};
    // Seven keys, half a second apart. Even ones are bright at 0, 1 and 2 s, odd ones dim at 0.5,
    // 1.5 and 2.5 s, and the last, at 3.0 s, has opacity 0, which makes three flashes.
    for (int i = 0; i <= 6; ++i) {
        const double t = i * 0.5, a = i == 6 ? 0.0 : (i % 2 ? 0.35 : 1.0);
        glow.keys.push_back({t, {0, 0}, 1, 1, 0, a});
        text.keys.push_back({t, {0, 0}, i % 2 ? 1.0 : 1.08, i % 2 ? 1.0 : 1.08, 0, i == 6 ? 0.0 : (i % 2 ? 0.6 : 1.0)});
    }
    // The sign of dir sets the direction of travel. With 1 the strip enters from x = -1400,
    // reaches the middle at 0.3 s, creeps to 60 by 2.7 s and leaves towards 1400; with -1 it
    // mirrors this, so the two strips cross the screen in opposite directions.
    auto stripes = [d](const std::string& slot, double y, double dir) {
        return FxPart{slot, "warning/stripes", 0, d,
                      {{0, {-dir * 1400, y}, 1, 1, 0, 1}, {0.3, {0, y}, 1, 1, 0, 1}, {d - 0.3, {dir * 60, y}, 1, 1, 0, 1},
                       {d, {dir * 1400, y}, 1, 1, 0, 0}}};
    };
    b.add("warning", {glow, stripes("top", 140, 1), stripes("bottom", -140, -1), text});
}

void addStageTitle(Content& c, ImageSet& m) {
    m["title/band"] = {{-640, -130, 640, 130}, [](Canvas& cv) {
        // The upper edge is shifted 20 units left of the lower one, so the band leans; the window
        // leaves 20 units around it for the outline.
        const Shape band = polygon({{-600, -110}, {620, -110}, {600, 110}, {-620, 110}});
        cv.fill(band, Color::hex(0x101820, 190), 5);
        cv.fill(band, Color::hex(0x1e3040, 200));
        cv.fill(roundedRect(-560, -100, 560, -94, 2), Color::hex(0xe8c050));
        cv.fill(roundedRect(-560, 94, 560, 100, 2), Color::hex(0xe8c050));
    }};
    for (int z = 1; z <= 3; ++z) {
        const std::string t = "ZONE " + std::to_string(z);
        m["title/zone" + std::to_string(z)] = word(t, 52, Color::hex(0x9ad0ff), Color::hex(0xffffff), Color::hex(0x0a1a30));
    }
    for (int s = 1; s <= 9; ++s) {
        const std::string t = "STAGE " + std::to_string(s);
        m["title/stage" + std::to_string(s)] = word(t, 120, Color::hex(0xf0a020), Color::hex(0xfff2a0), Color::hex(0x3a1a00));
    }
    Figure& fig = c.figure("stage-title", c.book("banners", "game"));
    fig.notes = {"Fight start title, centred: the skin zoneNN names the zone (\"ZONE N\"), the animation stageNN "
                 "shows \"STAGE N\"; each runs 2.5 s and the game removes the node a second after."};
    FxBuilder b(fig, m, kBannerArt);
    b.makeSlot("band"); // the band under the zone's name, not over it
    // Each skin gives the same attachment name, "zone", a different picture. Three skins and nine
    // animations thus cover all 27 titles without an animation for each pair.
    for (int z = 1; z <= 3; ++z) {
        char skin[16];
        // Skin names are padded to two digits ("zone01"), but the picture names are not
        // ("title/zone1"), so the two must be built separately.
        std::snprintf(skin, sizeof skin, "zone%02d", z);
        fig.skins.push_back(skin);
        b.define("zone", "zone", skin, "title/zone" + std::to_string(z));
    }
    const double d = 2.5;
    for (int s = 1; s <= 9; ++s) {
        char anim[16];
        std::snprintf(anim, sizeof anim, "stage%02d", s);
        // The zone's name slides in from the left between 0.15 and 0.4 s, drifts 20 units and
        // leaves to the right. At rest its capitals span about y 54 to 106, while the stage's, 120
        // high around -38, span about -98 to 22, which leaves room for both outlines.
        b.add(anim, {{"band", "title/band", 0, d,
                      {{0, {0, 0}, 0.05, 1, 0, 0}, {0.25, {0, 0}, 1, 1, 0, 1}, {d - 0.3, {0, 0}, 1, 1, 0, 1},
                       {d, {0, 0}, 1, 0.05, 0, 0}}},
                     {"zone", "zone", 0.15, d,
                      {{0.15, {-500, 80}, 1, 1, 0, 0}, {0.4, {0, 80}, 1, 1, 0, 1}, {d - 0.3, {20, 80}, 1, 1, 0, 1},
                       {d, {500, 80}, 1, 1, 0, 0}}},
                     // Under the zone's name, clear of it: the two share the band.
                     popHold("stage", "title/stage" + std::to_string(s), d, {0, -38}, 0.3)});
    }
}

void addPraise(Content& c, ImageSet& m) {
    // Words sit with their right end near the node, which the HUD puts 160 points from the right edge.
    struct W {
        // Serves both as the animation's name and as the end of the picture's name, "praise/great"
        // for instance, so each must be unique.
        const char* anim;
        const char* text;
        Color bottom, top;
    };
    const W words[] = {{"great", "GREAT!", Color::hex(0x2a9a3a), Color::hex(0xb8ff70)},
                       {"splendid", "SPLENDID!", Color::hex(0x1a70c8), Color::hex(0x9ae8ff)},
                       {"wonderful", "WONDERFUL!", Color::hex(0x8a30c8), Color::hex(0xf0a8ff)},
                       {"doublekill", "DOUBLE KILL", Color::hex(0xe07010), Color::hex(0xffe060)},
                       {"triplekill", "TRIPLE KILL", Color::hex(0xd83a10), Color::hex(0xffb040)},
                       {"marvelous", "MARVELOUS!", Color::hex(0xc8102a), Color::hex(0xff9a8a)},
                       {"rampage", "RAMPAGE!", Color::hex(0x8a0010), Color::hex(0xff4020)}};
    // Units are skeleton points (0.56 screen points each). The node sits 160 screen
    // points from the right edge and 200 from the top: at its largest (kPopScale) a word
    // still ends short of the edge and stays above the fighters' heads (the band where
    // they stand starts 30 screen points above the node).
    constexpr double kCap = 70;          // about 40 on screen
    // 148 / 0.56 is about 264.3; rounding down keeps the word inside the limit.
    constexpr double kRightLimit = 264;  // (160 - 12 screen points of margin) / 0.56
    // 30 / 0.56 is about 53.6; rounding up keeps the word above the line.
    constexpr double kBaseAbove = 54;    // 30 screen points above the node
    constexpr double kPopScale = 1.25;   // the size a word pops in from
    Figure& fig = c.figure("praise-text", c.book("banners", "game"));
    fig.notes = {"Kill words at the top right of the fight (node 160 points from the right edge, 200 from the top); "
                 "each word pops in from 1.25 times its size, ends at most 148 screen points right of the node and "
                 "lies above it, clear of the fighters, and plays 1.4 s; bigger streaks get hotter colours."};
    std::vector<std::pair<std::string, Window>> windows;
    for (const W& w : words) {
        auto lettered = word(w.text, kCap, w.bottom, w.top, kInk);
        // Copy the window out before the pair is moved into the image set; the loop below needs it
        // to place the word.
        windows.push_back({w.anim, lettered.first});
        m[std::string("praise/") + w.anim] = std::move(lettered);
    }
    FxBuilder b(fig, m, kBannerArt);
    // Fitting the largest scale, 1.25, is enough, because later keys are smaller and pull the
    // edges in towards the origin. With a window bottom at -49 the origin goes to 54 + 61.25 =
    // 115.25; at scale 1 the bottom then rests at 66.25, above the limit of 54.
    for (const auto& [anim, box] : windows) {
        // A part scales about its origin: place the origin so the scaled window's right
        // and bottom edges meet the limits.
        const Vec at{kRightLimit - kPopScale * box.x1, kBaseAbove - kPopScale * box.y0};
        // It fades out with a short rise, clear of the pause button above.
        b.add(anim, {{"word", "praise/" + anim, 0, 1.4,
                      {{0, at, kPopScale, kPopScale, 0, 0}, {0.12, at, 0.9, 0.9, 0, 1}, {0.22, at, 1.05, 1.05, 0, 1},
                       {1.1, at, 1, 1, 0, 1}, {1.4, at + Vec{0, 16}, 1, 1, 0, 0}}}});
    }
}

void addMapMarkers(Content& c) {
    // Built once by a function called on the spot. Being static, the set is still there when the
    // figures are painted after this function has returned.
    static const ImageSet images = [] {
        ImageSet m;
        m["map/pin"] = {{-50, -10, 50, 130}, [](Canvas& cv) {
            // The tip is at the origin, so a position key states directly where the pin points,
            // and squashing it leaves the tip in place.
            const Shape pin = unite(circle({0, 80}, 36), polygon({{-30, 62}, {30, 62}, {0, 0}}));
            cv.outlined(pin, Color::hex(0xe8302c), kInk, 5);
            cv.fill(intersect(pin, halfPlane({1, 0}, 10)), Color::hex(0xb81c1c));
            cv.outlined(star({0, 80}, 5, 20, 9), Color::hex(0xffe060), kInk, 2.5);
        }};
        m["map/shadow"] = {{-50, -14, 50, 14}, [](Canvas& cv) { cv.fill(ellipse({0, 0}, 36, 9), Color::hex(0x000000, 100)); }};
        m["map/ring"] = {{-70, -30, 70, 30}, [](Canvas& cv) {
            const Shape s = subtract(ellipse({0, 0}, 60, 20), ellipse({0, 0}, 50, 14));
            cv.fill(s, Color::hex(0xffe060, 220));
        }};
        m["zone/flag"] = {{-20, -10, 110, 170}, [](Canvas& cv) {
            cv.outlined(roundedRect(-6, 0, 6, 160, 4), Color::hex(0x8a5a30), kInk, 3.5);
            cv.outlined(circle({0, 160}, 9), Color::hex(0xffd23a), kInk, 3);
        }};
        m["zone/cloth"] = {{-10, -50, 100, 50}, [](Canvas& cv) {
            // The edge at the pole is at x = 0, so scaling and turning swing the cloth about the
            // pole instead of about its own middle.
            const Shape cloth = polygon({{0, 40}, {90, 30}, {70, 0}, {90, -30}, {0, -40}});
            cv.outlined(cloth, Color::hex(0x2f9a48), kInk, 4);
            cv.outlined(star({38, 2}, 5, 18, 8), Color::hex(0xffe060), kInk, 2.5);
        }};
        m["ship/hull"] = {{-200, -90, 200, 60}, [](Canvas& cv) {
            const Shape hull = unite(polygon({{-180, 40}, {180, 40}, {140, -40}, {-130, -40}}), circle({-150, 20}, 30));
            cv.outlined(hull, Color::hex(0x9a5a2a), kInk, 5);
            cv.fill(intersect(hull, halfPlane({0, -1}, 10)), Color::hex(0x74401c));
            for (double x : {-90.0, -30.0, 30.0, 90.0}) cv.outlined(circle({x, 10}, 10), Color::hex(0xffe08a), kInk, 3);
            cv.fill(roundedRect(-170, 36, 176, 44, 3), Color::hex(0xe8c050));
        }};
        m["ship/balloon"] = {{-220, -110, 220, 110}, [](Canvas& cv) {
            const Shape b = ellipse({0, 0}, 200, 90);
            cv.outlined(b, Color::hex(0xe8463a), kInk, 5);
            // The stripes are slightly taller than the balloon, 92 against 90, and are cut to its
            // outline so they reach the edge without crossing it.
            for (double x : {-100.0, 0.0, 100.0}) cv.fill(intersect(b, ellipse({x, 0}, 22, 92)), Color::hex(0xf4d040));
            cv.fill(intersect(b, halfPlane({0, -1}, 30)), Color::hex(0x000000, 50));
            cv.fill(ellipse({-70, 45}, 50, 16, 10), Color::hex(0xffffff, 90));
        }};
        m["ship/ropes"] = {{-170, -10, 170, 110}, [](Canvas& cv) {
            for (double x : {-140.0, -50.0, 50.0, 140.0}) cv.fill(capsule({x * 0.8, 100}, {x, 0}, 2.5, 2.5), kInk);
        }};
        m["ship/prop"] = {{-20, -70, 20, 70}, [](Canvas& cv) {
            cv.outlined(ellipse({0, 0}, 12, 62), Color::hex(0xd8d8e0), kInk, 3.5);
        }};
        m["ship/gold"] = {{-50, -50, 50, 50}, [](Canvas& cv) {
            const Shape bag = unite(ellipse({0, -8}, 36, 32), polygon({{-14, 16}, {14, 16}, {24, 38}, {-24, 38}}));
            cv.outlined(bag, Color::hex(0xf0c040), kInk, 4);
            cv.fill(roundedRect(-5, -26, 5, 6, 2), Color::hex(0x9a6a10));
        }};
        return m;
    }();
    {
        Figure& fig = c.figure("level-map", c.book("level-map", "menu"));
        fig.notes = {"Marker over the open level on the level map: a pin bouncing above the level's medal with a "
                     "pulsing ring at its foot (loop 1.0 s). The screen puts it 10 points up inside an ordinary medal "
                     "(110 high, the marker behind it) and 70 up inside a boss medal (170, over it): either way the "
                     "medal's top is 100 points up, so the pin's tip rests there (182 units, 102 points at the "
                     "skeleton's scale) and bounces 40 units higher."};
        FxBuilder b(fig, images);
        // The shadow and pin end on the key they began with, so the loop has no jump. The ring
        // does jump from 1.4 back to 0.6, but has faded out by then. The shadow is smallest and
        // faintest at 0.5 s, when the pin is highest.
        b.add("selectmap", {{"ring", "map/ring", 0, 1.0,
                             {{0, {0, 0}, 0.6, 0.6, 0, 1}, {1.0, {0, 0}, 1.4, 1.4, 0, 0}}},
                            {"shadow", "map/shadow", 0, 1.0,
                             {{0, {0, 0}, 1, 1, 0, 1}, {0.5, {0, 0}, 0.7, 0.7, 0, 0.6}, {1.0, {0, 0}, 1, 1, 0, 1}}},
                            {"pin", "map/pin", 0, 1.0,
                             {{0, {0, 182}, 1.05, 0.95, 0, 1}, {0.5, {0, 222}, 0.97, 1.04, 0, 1}, {1.0, {0, 182}, 1.05, 0.95, 0, 1}}}});
    }
    {
        Figure& fig = c.figure("zone-marker", c.book("zone-marker", "menu"));
        fig.notes = {"On zones already passed: a planted green flag waving (idle loop 1.2 s)."};
        FxBuilder b(fig, images);
        FxPart cloth{"cloth", "zone/cloth", 0, 1.2, {}};
        // Five keys, 0.3 s apart, alternate between two poses. The count must stay odd so that the
        // first and last poses match and the loop closes smoothly.
        for (int i = 0; i <= 4; ++i)
            cloth.keys.push_back({i * 0.3, {6, 125}, i % 2 ? 0.9 : 1.0, i % 2 ? 1.05 : 0.95, i % 2 ? -5.0 : 4.0, 1});
        b.add("idle", {{"pole", "zone/flag", 0, 1.2, {{0, {0, 0}, 1, 1, 0, 1}}}, cloth});
    }
    {
        Figure& fig = c.figure("flying-ship", c.book("flying-ship", "menu"));
        fig.notes = {"Bonus airship with a bag of gold, bobbing with a spinning propeller (loop 1.6 s); shown at "
                     "scale 0.7. The whole ship stands above its origin (the bag's bottom 20 units up), so it starts "
                     "whole at the bottom edge and its tap area, 10 to 150 points up, covers it."};
        FxBuilder b(fig, images);
        // Returns to its first pose at 1.6 s to close the loop. The parts get different heights of
        // swing, 14 for the balloon down to 4 for the gold, so they shift against each other
        // instead of moving as one block.
        auto bob = [](const std::string& slot, const std::string& key, Vec at, double amp) {
            return FxPart{slot, key, 0, 1.6,
                          {{0, at, 1, 1, 0, 1}, {0.8, at + Vec{0, amp}, 1, 1, 2, 1}, {1.6, at, 1, 1, 0, 1}}};
        };
        FxPart prop{"prop", "ship/prop", 0, 1.6, {}};
        // Narrowing the blade to a fifth of its width on every other key looks like spinning. Its
        // height steps between 150 and 158 twice per loop. The 160 is the same lift as `up` below,
        // so change both together or the propeller parts from the hull.
        for (int i = 0; i <= 8; ++i) prop.keys.push_back({i * 0.2, {-205, (i % 4 < 2 ? -10.0 : -2.0) + 160}, 1, i % 2 ? 0.2 : 1, 0, 1});
        // The gold hangs lowest: its centre is at -90 + 160 = 70 and its window reaches 50 below
        // that, which gives the 20 units in the note. The ropes start at 200, level with the top
        // of the hull.
        const double up = 160; // units: every part lifted above the origin
        b.add("animation", {bob("balloon", "ship/balloon", {0, 150 + up}, 14), bob("ropes", "ship/ropes", {0, 40 + up}, 10),
                            bob("hull", "ship/hull", {0, up}, 8), prop, bob("gold", "ship/gold", {0, -90 + up}, 4)});
    }
}

} // namespace

// The functions can share one set because each uses its own name prefix, such as "warning/" or
// "title/"; a repeated name would replace the earlier picture.
void addBanners(Content& c) {
    static ImageSet bannerImages; // one atlas: the painters must outlive the figures' painting
    addVictoryDefeat(c, bannerImages);
    addWarning(c, bannerImages);
    addStageTitle(c, bannerImages);
    addPraise(c, bannerImages);
    addMapMarkers(c);
}

} // namespace animgen
