// Fight effects and pick-ups: the blow-away burst, the harpy's lightning, the ice
// spikes, the shop's costume change, dropped gold and food, and the emergency kit
// (the kit, the item it gives and the lasting effect on the player).
#include <cmath>
#include <string>
#include <vector>

#include "animgen/content.h"
#include "animgen/fx_builder.h"

namespace animgen {
namespace {

using namespace artkit;

// Builds the outline from points * 2 vertices that alternate between the outer and inner radius,
// starting with an outer tip at {0, outer} before the turn is applied. Vertices are 180 / points
// degrees apart, so 5 points give 10 vertices 36 degrees apart. points must be positive, since
// zero leaves the polygon without vertices.
Shape star(Vec c, int points, double outer, double inner, double turn = 0) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) v.push_back(c + rotated({0, i % 2 ? inner : outer}, turn + i * 180.0 / points));
    return polygon(v);
}
// Offset of the given length, where 0 degrees lies along +x. Callers add it to a centre to place
// parts on a circle around it.
Vec polar(double len, double degrees) { return rotated({len, 0}, degrees); }

// Four overlapping circles merged into one outline, spanning about -38 to 34 across and -32 to 38
// up. That leaves a margin inside the 100 x 100 image boxes used for the puffs, so enlarging a
// circle means checking those boxes too.
Shape puffShape() {
    return unite(unite(circle({-16, -4}, 22), circle({14, -6}, 20)), unite(circle({0, 14}, 24), circle({-2, -14}, 18)));
}
// Returns a painter that carries its own copy of the colour, because it can be run after this call
// has returned. The ink goes down first and the base covers it, so ink stays visible only where it
// reaches past the shape; shade and highlight then go on top.
Painter puff(Color base) {
    return [base](Canvas& c) {
        const Shape s = puffShape();
        c.fill(s, kInk, 3);
        c.fill(s, base);
        c.fill(intersect(s, halfPlane({0, -1}, 4)), base.darker(0.15));
        c.fill(circle({-8, 18}, 8), base.lighter(0.5));
    };
}
// The translucent edge pass comes first so that it shows only around the core. With the default 4
// points the star looks the same after every quarter turn, so clips can end it at 90 degrees
// without a visible change of shape.
Painter glowStar(Color edge, Color core, int points = 4) {
    return [=](Canvas& c) {
        const Shape s = star({0, 0}, points, 40, 10);
        c.fill(s, edge.withAlpha(150), 5);
        c.fill(s, core);
        c.fill(circle({0, 0}, 7), Color::hex(0xffffff));
    };
}
// The two bars are united before outlining so the ink follows the outside of the cross; outlining
// them separately would draw lines through the middle.
Painter plusSign(Color fill) {
    return [=](Canvas& c) {
        const Shape s = unite(roundedRect(-8, -24, 8, 24, 4), roundedRect(-24, -8, 24, 8, 4));
        c.outlined(s, fill, kInk, 3.5);
        c.fill(roundedRect(-5, 6, 5, 20, 3), fill.lighter(0.45));
    };
}
// r is the outer radius and the width w is taken inwards: 120 and 14 give a band from 106 to 120.
// Keep w below r, or there is no hole left to cut.
Painter ring(Color fill, double r, double w) {
    return [=](Canvas& c) {
        const Shape s = subtract(circle({0, 0}, r), circle({0, 0}, r - w));
        c.fill(s, fill.withAlpha(120), 4);
        c.fill(s, fill);
    };
}

// Common keys: a part popping from small to full and fading over its end.
FxPart burst(const std::string& slot, const std::string& key, Vec from, Vec to, double t0, double t1, double s0,
             double s1, double turn0 = 0, double turn1 = 0, double alpha = 1) {
    // The middle key sits at 60% of the time but already has 75% of the path and 80% of the scale
    // change, so a part shoots out and then slows. Alpha holds until this key and falls to 0 at
    // t1. For the blow's impact (0 to 0.35 s, scale 0.3 to 1.5) the key lands at 0.21 s with scale
    // 1.26.
    const double fade = t0 + (t1 - t0) * 0.6;
    return {slot, key, t0, t1,
            {{t0, from, s0, s0, turn0, alpha},
             {fade, from + (to - from) * 0.75, s0 + (s1 - s0) * 0.8, s0 + (s1 - s0) * 0.8, turn0 + (turn1 - turn0) * 0.6, alpha},
             {t1, to, s1, s1, turn1, 0}}};
}

// ---- blow (16): the enemy is knocked out of the fight in a burst of stars and smoke.
void addBlow(Content& c) {
    // Built on the first call and kept for the rest of the run, so the builder can refer to the
    // images without them going away. The map keys are the names the parts below use, so renaming
    // one means changing both places.
    static const ImageSet images = [] {
        ImageSet m;
        m["blow/star"] = {{-50, -50, 50, 50}, [](Canvas& cv) {
            const Shape s = star({0, 0}, 5, 40, 17);
            cv.outlined(s, Color::hex(0xffd23a), kInk, 4);
            cv.fill(star({-3, 4}, 5, 18, 8), Color::hex(0xfff2a0));
        }};
        m["blow/smoke"] = {{-50, -50, 50, 50}, puff(Color::hex(0xdedbe6))};
        m["blow/impact"] = {{-110, -110, 110, 110}, [](Canvas& cv) {
            // The ink, white and pale yellow stars share 10 points and a turn of 9 degrees, half
            // the 18 degree vertex step, so their tips line up and the inner star sits evenly
            // inside the outer one.
            const Shape s = star({0, 0}, 10, 100, 46, 9);
            cv.fill(s, kInk, 4);
            cv.fill(s, Color::hex(0xffffff));
            cv.fill(star({0, 0}, 10, 70, 32, 9), Color::hex(0xfff0b0));
        }};
        return m;
    }();
    // This figure goes into a book called "effects", while the other figures here each use a book
    // with their own name.
    Figure& fig = c.figure("effect-blow", c.book("effects", "game"));
    fig.notes = {"Played on the enemy's death when it is blown away; the enemy is removed when it ends (1.5 s), so "
                 "the closing smoke covers the body (0 to 260 points up) from 0.9 s."};
    FxBuilder b(fig, images);
    std::vector<FxPart> ps;
    ps.push_back(burst("impact", "blow/impact", {0, 200}, {0, 200}, 0, 0.35, 0.3, 1.5, 0, 30));
    // Five stars leave a circle of radius 20 around {0, 210} for one of radius 230, at 60, 90,
    // 120, 150 and 180 degrees. Each starts 0.03 s after the one before and lives slightly longer,
    // the last running from 0.17 to 1.1 s.
    for (int i = 0; i < 5; ++i) {
        const double d = 60 + i * 30;
        ps.push_back(burst("star" + std::to_string(i), "blow/star", Vec{0, 210} + polar(20, d), Vec{0, 210} + polar(230, d),
                           0.05 + 0.03 * i, 0.9 + 0.05 * i, 0.5, 0.9, 0, 300 + 40 * i));
    }
    for (int i = 0; i < 6; ++i) {
        // Columns run from -90 to 90 while the height cycles through 40, 110 and 180, which
        // spreads six puffs over the body. The .0 literals keep the sums in double; a plain int
        // expression inside the braces would be a narrowing error.
        const Vec at{-90.0 + 36 * i, 40.0 + 70 * (i % 3)};
        // Start times are staggered from 0.7 to 0.9 s but every puff ends at 1.5 s, the moment the
        // notes give for removing the enemy. The sideways drift runs from -50 to 50, so the outer
        // puffs move away from the middle.
        ps.push_back(burst("smoke" + std::to_string(i), "blow/smoke", at, at + Vec{(i - 2.5) * 20, 60}, 0.7 + 0.04 * i, 1.5,
                           0.5, 2.4));
    }
    b.add("blow", ps);
}

// ---- lightning (18): a bolt from the sky onto the ground at the node, hitting 0.2-0.5 s.
void addLightning(Content& c) {
    static const ImageSet images = [] {
        ImageSet m;
        m["bolt/main"] = {{-90, -10, 90, 760}, [](Canvas& cv) {
            // Zigzag from the sky down to {0, 0}, the figure's origin, so the bolt strikes exactly
            // where the node stands. Moving the last point would separate the picture from the
            // ground point and the attack box.
            std::vector<Vec> path = {{0, 750}, {-40, 600}, {30, 470}, {-35, 330}, {25, 190}, {-15, 80}, {0, 0}};
            Shape glow = capsule(path[0], path[1], 26, 26);
            Shape core = capsule(path[0], path[1], 9, 9);
            // The first segment seeds both shapes above, so the loop starts at 1 and adds the
            // other five of the six segments. Uniting them matters for the translucent glow:
            // separate capsules would show darker patches where they overlap at the bends.
            for (size_t i = 1; i + 1 < path.size(); ++i) {
                glow = unite(glow, capsule(path[i], path[i + 1], 26, 26));
                core = unite(core, capsule(path[i], path[i + 1], 9, 9));
            }
            cv.fill(glow, Color::hex(0x7a5cff, 110), 10);
            cv.fill(glow, Color::hex(0xa890ff, 170));
            cv.fill(core, kInk, 3);
            cv.fill(core, Color::hex(0xfbfaff));
        }};
        m["bolt/flash"] = {{-140, -70, 140, 70}, [](Canvas& cv) {
            cv.fill(ellipse({0, 0}, 130, 50), Color::hex(0x9b86ff, 120));
            cv.fill(ellipse({0, 0}, 80, 28), Color::hex(0xe8e2ff, 220));
        }};
        m["bolt/spark"] = {{-50, -50, 50, 50}, glowStar(Color::hex(0x7a5cff), Color::hex(0xf0ecff))};
        m["bolt/cloud"] = {{-50, -50, 50, 50}, puff(Color::hex(0x5a5470))};
        return m;
    }();
    Figure& fig = c.figure("effect-lightning", c.book("effect-lightning", "game"));
    fig.notes = {"Placed by the harpy above the player: the bolt falls from 750 points onto the node's ground "
                 "point; its attack box (80 wide, 0 to 420 points up) is up from 0.2 to 0.5 s, one blow per bolt."};
    FxBuilder b(fig, images);
    // The final false leaves the box off by default, unlike the collectible's body_box; it is
    // switched on for a time window further down.
    b.box("attack_box", -45, 0, 45, 420, false);
    std::vector<FxPart> ps;
    // Clouds fade in by 0.15 s, just before the bolt appears at 0.18 s, and stay opaque until 0.6
    // s, after the bolt has gone. They are the last parts to end, at 0.8 s.
    for (int i = 0; i < 3; ++i) {
        const Vec at{-70.0 + 70 * i, 760.0 + 10 * (i % 2)};
        ps.push_back({"cloud" + std::to_string(i), "bolt/cloud", 0, 0.8,
                      {{0, at, 0.8, 0.6, 0, 0}, {0.15, at, 1.8, 1.3, 0, 1}, {0.6, at, 1.9, 1.4, 0, 1}, {0.8, at, 2.0, 1.4, 0, 0}}});
    }
    // The bolt starts at 0.3 of its height and reaches full height at 0.24 s. From 0.4 s it
    // narrows and fades, ending at 0.56 s, so some of it is on screen for the whole 0.2 to 0.5 s
    // of the attack box.
    ps.push_back({"bolt", "bolt/main", 0.18, 0.56,
                  {{0.18, {0, 0}, 1, 0.3, 0, 1}, {0.24, {0, 0}, 1, 1, 0, 1}, {0.4, {0, 0}, 1.1, 1, 0, 1}, {0.56, {0, 0}, 0.7, 1, 0, 0}}});
    ps.push_back(burst("flash", "bolt/flash", {0, 10}, {0, 10}, 0.22, 0.6, 0.4, 1.4));
    // Sparks fly 130 units from just above the ground at 20, 67, 114 and 161 degrees. They shrink
    // as they go: at the fade key, 0.456 s, the scale has dropped from 0.8 to 0.4.
    for (int i = 0; i < 4; ++i) {
        const double d = 20 + 47 * i;
        ps.push_back(burst("spark" + std::to_string(i), "bolt/spark", {0, 20}, Vec{0, 20} + polar(130, d), 0.24, 0.6, 0.8, 0.3,
                           0, 90));
    }
    b.add("lighting", ps);
    // The clip name must match the one passed to b.add and the key in fig.blows exactly, spelling
    // included, because the strings are all that ties the three together. Change the time window
    // together with the bolt's keys and the notes.
    fig.rig->author().animation("lighting").show("attack_box", "attack_box", 0.2, 0.5);
    // A last key so the clip runs until the clouds are gone.
    fig.blows["lighting"] = 1;
}

// ---- costume change (22): a swirl of smoke and sparkles over the fighter on the shop screen.
void addShopEffect(Content& c) {
    static const ImageSet images = [] {
        ImageSet m;
        m["shop/puff"] = {{-50, -50, 50, 50}, puff(Color::hex(0xf2eefa))};
        m["shop/sparkle"] = {{-50, -50, 50, 50}, glowStar(Color::hex(0xffb020), Color::hex(0xfff6c0))};
        m["shop/ring"] = {{-130, -130, 130, 130}, ring(Color::hex(0xffe070), 120, 14)};
        return m;
    }();
    Figure& fig = c.figure("effect-shop", c.book("effect-shop", "menu"));
    fig.notes = {"Over the fighter's feet on the shop screen: smoke hides the change of costume (0-0.5 s), then "
                 "sparkles rise around the new look until 1.2 s."};
    FxBuilder b(fig, images);
    std::vector<FxPart> ps;
    ps.push_back(burst("ring", "shop/ring", {0, 180}, {0, 180}, 0, 0.6, 0.3, 1.8));
    // Seven puffs start within 0.12 s of each other and grow to 2.2 times their size, so together
    // they form a screen over the fighter. Heights cycle through 40, 95, 150 and 205, which keeps
    // neighbours from lining up in a row.
    for (int i = 0; i < 7; ++i) {
        const Vec at{-80.0 + 27 * i, 40.0 + 55 * (i % 4)};
        ps.push_back(burst("puff" + std::to_string(i), "shop/puff", at, at + Vec{0, 60}, 0.02 * i, 0.65 + 0.02 * i, 0.8, 2.2));
    }
    for (int i = 0; i < 6; ++i) {
        // The angle is in radians: 1.05 is about 60 degrees, so x goes through roughly 110, 55,
        // -55, -110, -54 and 56 while y climbs by 50. The sparkles therefore wind upwards around
        // the fighter.
        const Vec at{std::cos(i * 1.05) * 110, 40.0 + 50 * i};
        // The first sparkle starts at 0.35 s, while the smoke is still up, and the last runs from
        // 0.75 to 1.15 s, so they carry the eye from the smoke to the new look.
        ps.push_back(burst("sparkle" + std::to_string(i), "shop/sparkle", at, at + Vec{0, 80}, 0.35 + 0.08 * i,
                           0.8 + 0.07 * i, 0.2, 1.1, 0, 90));
    }
    b.add("changecostume", ps);
}

// ---- dropped items (23): six skins on one skeleton.
void addCollectible(Content& c) {
    static const ImageSet images = [] {
        ImageSet m;
        // Every detail is a fraction of r, so one routine draws the coins at all sizes from 13 to
        // 28; only the ink width and the slot's corner radius are fixed. The painters below
        // capture it by value because this local is gone once the set is built.
        auto coin = [](Canvas& cv, Vec at, double r) {
            cv.outlined(circle(at, r), Color::hex(0xf6c12e), kInk, 3.5);
            cv.fill(circle(at, r * 0.68), Color::hex(0xe0a018));
            cv.fill(roundedRect(at.x - r * 0.14, at.y - r * 0.4, at.x + r * 0.14, at.y + r * 0.4, 2), Color::hex(0xfff0a0));
            cv.fill(circle(at + Vec{-r * 0.45, r * 0.45}, r * 0.16), Color::hex(0xfffbe0));
        };
        m["gold-item01"] = {{-40, -5, 40, 75}, [coin](Canvas& cv) { coin(cv, {0, 32}, 28); }};
        m["gold-item02"] = {{-60, -5, 60, 90}, [coin](Canvas& cv) {
            coin(cv, {-22, 22}, 22);
            coin(cv, {22, 22}, 22);
            // Drawn last so that the top coin overlaps the two lower ones.
            coin(cv, {0, 52}, 24);
        }};
        m["gold-item03"] = {{-60, -5, 60, 120}, [coin](Canvas& cv) {
            const Shape bag = unite(ellipse({0, 40}, 46, 40), polygon({{-18, 70}, {18, 70}, {30, 98}, {-30, 98}}));
            cv.outlined(bag, Color::hex(0x9a6a3a), kInk, 4);
            cv.fill(intersect(bag, halfPlane({1, -1}, 10)), Color::hex(0x7a4e28));
            cv.outlined(roundedRect(-22, 66, 22, 76, 4), Color::hex(0xc0392b), kInk, 2.5);
            coin(cv, {0, 38}, 20);
            coin(cv, {-34, 12}, 14);
            coin(cv, {36, 10}, 13);
        }};
        m["food-item01"] = {{-45, -5, 45, 80}, [](Canvas& cv) { // rice ball
            const Shape ball = unite(polygon({{-36, 10}, {36, 10}, {0, 70}}), roundedRect(-38, 0, 38, 30, 14));
            cv.outlined(ball, Color::hex(0xfbfbf4), kInk, 4);
            cv.fill(roundedRect(-20, 0, 20, 28, 3), Color::hex(0x1f3a2a));
            cv.fill(roundedRect(-16, 18, 16, 24, 2), Color::hex(0x2f5a40));
        }};
        m["food-item02"] = {{-60, -5, 60, 80}, [](Canvas& cv) { // roast on the bone
            const Shape bone = unite(capsule({-46, 16}, {46, 52}, 6, 6), unite(circle({-50, 12}, 9), circle({52, 56}, 9)));
            cv.outlined(bone, Color::hex(0xf4ead2), kInk, 3.5);
            const Shape meat = ellipse({0, 34}, 34, 26, 20);
            cv.outlined(meat, Color::hex(0xb0562a), kInk, 4);
            cv.fill(ellipse({-6, 40}, 20, 12, 20), Color::hex(0xd07a40));
        }};
        m["food-item03"] = {{-45, -5, 45, 100}, [](Canvas& cv) { // rage tonic
            const Shape flask = unite(circle({0, 32}, 30), roundedRect(-10, 50, 10, 82, 4));
            cv.outlined(flask, Color::hex(0xd8eef8, 230), kInk, 4);
            // The liquid's circle has radius 26 inside a flask of radius 30, which leaves a rim of
            // glass around it. The half plane cuts it to a level surface.
            cv.fill(intersect(circle({0, 32}, 26), halfPlane({0, -1}, -40)), Color::hex(0xe8341c));
            cv.fill(circle({-10, 40}, 6), Color::hex(0xffffff, 200));
            cv.outlined(roundedRect(-12, 80, 12, 92, 3), Color::hex(0x8a5a30), kInk, 2.5);
        }};
        m["item/glint"] = {{-40, -40, 40, 40}, glowStar(Color::hex(0xffd040), Color::hex(0xffffff))};
        m["item/shadow"] = {{-60, -15, 60, 15}, [](Canvas& cv) { cv.fill(ellipse({0, 0}, 50, 10), Color::hex(0x000000, 90)); }};
        return m;
    }();
    Figure& fig = c.figure("collectible-item", c.book("collectible-item", "game"));
    fig.notes = {"One skeleton for the six drops; the skin picks the look (a coin, three coins, a bag of gold; a "
                 "rice ball, a roast, a red rage tonic). body_box (90 wide, 0-90 up) is always present."};
    FxBuilder b(fig, images);
    // Each skin binds its own image to the same slot and the same attachment name, "item". The
    // clips below refer only to that name, so one set of animations serves all six looks. The skin
    // name doubles as the image key, so a new drop needs the same string here and in the image
    // set.
    for (const char* skin : {"gold-item01", "gold-item02", "gold-item03", "food-item01", "food-item02", "food-item03"}) {
        fig.skins.push_back(skin);
        b.define("item", "item", skin, skin);
    }
    // The shadow goes into the default skin because it is the same for every drop.
    b.define("shadow", "item/shadow", "default", "item/shadow");
    b.box("body_box", -45, 0, 45, 90, true);
    // Makes a shadow with just a start and an end key, staying at the origin while the item moves
    // above it. Arguments are the time span, then scale from and to, then alpha from and to.
    auto shadow = [](double t0, double t1, double s0, double s1, double a0, double a1) {
        return FxPart{"shadow", "item/shadow", t0, t1, {{t0, {0, 0}, s0, s0, 0, a0}, {t1, {0, 0}, s1, s1, 0, a1}}};
    };
    // appear: pops out of the enemy, bounces once on the ground.
    b.add("appear", {shadow(0, 0.5, 0.3, 1, 0, 1),
                     {"item", "item", 0, 0.5,
                      {{0, {0, 40}, 0.3, 0.3, 0, 1}, {0.18, {0, 110}, 1.1, 1.1, 0, 1}, {0.34, {0, 0}, 1.15, 0.85, 0, 1},
                       {0.42, {0, 12}, 0.95, 1.05, 0, 1}, {0.5, {0, 0}, 1, 1, 0, 1}}}});
    // idle: bobs and glints (one loop 1.2 s).
    b.add("idle", {shadow(0, 1.2, 1, 1, 1, 1),
                   {"item", "item", 0, 1.2,
                    {{0, {0, 0}, 1, 1, 0, 1}, {0.6, {0, 12}, 1.03, 1.03, 0, 1}, {1.2, {0, 0}, 1, 1, 0, 1}}},
                   {"glint", "item/glint", 0.3, 0.8,
                    {{0.3, {18, 60}, 0.1, 0.1, 0, 1}, {0.55, {18, 60}, 0.7, 0.7, 45, 1}, {0.8, {18, 60}, 0.1, 0.1, 90, 0}}}});
    // collected: jumps up and shrinks into the player.
    b.add("collected", {shadow(0, 0.2, 1, 0.4, 1, 0),
                        {"item", "item", 0, 0.45,
                         {{0, {0, 0}, 1, 1, 0, 1}, {0.2, {0, 120}, 1.3, 1.3, 0, 1}, {0.45, {0, 200}, 0.2, 0.2, 0, 0}}},
                        {"glint", "item/glint", 0.1, 0.45,
                         {{0.1, {0, 120}, 0.4, 0.4, 0, 1}, {0.45, {0, 200}, 1.6, 1.6, 120, 0}}}});
    // disappear: blinks out.
    FxPart blink{"item", "item", 0, 0.8, {}};
    // Nine keys 0.1 s apart alternate between alpha 1 on even steps and 0.2 on odd ones. Step 8 is
    // even and would come out fully opaque, so it has its own case that ends the clip at 0.
    for (int i = 0; i <= 8; ++i) blink.keys.push_back({i * 0.1, {0, 0}, 1, 1, 0, i == 8 ? 0.0 : (i % 2 ? 0.2 : 1.0)});
    b.add("disappear", {shadow(0, 0.8, 1, 0.5, 1, 0), blink});
}

// ---- emergency kit: the box, the item it gives, and the effect that lasts on the player.
const ImageSet& sosImages() {
    static const ImageSet m = [] {
        ImageSet m;
        m["sos/kit"] = {{-80, -5, 80, 140}, [](Canvas& cv) {
            const Shape box = roundedRect(-64, 0, 64, 96, 12);
            cv.outlined(box, Color::hex(0xf4f2ee), kInk, 5);
            cv.fill(intersect(box, halfPlane({0, -1}, -22)), Color::hex(0xd8d4cc));
            cv.outlined(roundedRect(-24, 94, 24, 118, 8), Color::hex(0x8a8a94), kInk, 4);
            cv.fill(roundedRect(-14, 98, 14, 112, 4), Color::hex(0xf4f2ee));
            cv.fill(unite(roundedRect(-10, 22, 10, 78, 3), roundedRect(-28, 40, 28, 60, 3)), Color::hex(0xd8202c));
        }};
        m["sos/sign"] = {{-60, -40, 60, 40}, [](Canvas& cv) {
            const Shape bubble = roundedRect(-52, -26, 52, 26, 14);
            cv.outlined(bubble, Color::hex(0xd8202c), kInk, 4);
            cv.fill(roundedRect(-40, -2, 40, 2, 1), Color::hex(0xff6a70));
        }};
        m["sos/glow"] = {{-110, -110, 110, 110}, [](Canvas& cv) {
            cv.fill(circle({0, 0}, 100), Color::hex(0xffe6a0, 70));
            cv.fill(circle({0, 0}, 64), Color::hex(0xfff4d0, 110));
        }};
        m["sos/puff"] = {{-50, -50, 50, 50}, puff(Color::hex(0xe6e4ee))};
        m["sos/blood"] = {{-50, -10, 50, 120}, [](Canvas& cv) { // a blood bag
            const Shape bag = roundedRect(-36, 0, 36, 92, 16);
            cv.outlined(bag, Color::hex(0xf0f4f8, 230), kInk, 4);
            cv.fill(roundedRect(-30, 6, 30, 64, 12), Color::hex(0xc8102e));
            cv.outlined(roundedRect(-8, 90, 8, 112, 3), Color::hex(0xc0c8d0), kInk, 3);
            cv.fill(unite(roundedRect(-5, 18, 5, 52, 2), roundedRect(-17, 30, 17, 40, 2)), Color::hex(0xffffff));
        }};
        m["sos/heal"] = {{-60, -60, 60, 60}, [](Canvas& cv) { // a green cross medallion
            cv.outlined(circle({0, 0}, 48), Color::hex(0xffffff), kInk, 4);
            cv.fill(unite(roundedRect(-12, -34, 12, 34, 4), roundedRect(-34, -12, 34, 12, 4)), Color::hex(0x2fb84a));
        }};
        m["sos/blessing"] = {{-90, -60, 90, 60}, [](Canvas& cv) { // a halo with wings
            // Multiplying both the x positions and the tilts by side mirrors the wing, so one
            // description gives both. The three feathers step outwards at 30, 46 and 62 and drop
            // by 4 each; the halo is drawn afterwards and lies over the wings.
            for (double side : {-1.0, 1.0}) {
                Shape wing = ellipse({side * 44, 0}, 40, 22, side * 20);
                for (int i = 0; i < 3; ++i) wing = unite(wing, ellipse({side * (30 + 16 * i), -16.0 - 4 * i}, 12, 22, side * 30));
                cv.outlined(wing, Color::hex(0xfffdf2), kInk, 3.5);
            }
            const Shape halo = subtract(ellipse({0, 20}, 40, 14), ellipse({0, 20}, 28, 7));
            cv.outlined(halo, Color::hex(0xffd23a), kInk, 3.5);
        }};
        m["sos/berserk"] = {{-60, -60, 60, 70}, [](Canvas& cv) { // a flaming fist
            // The flame is an ellipse with three tongues merged into it, painted before the fist
            // so the fist stands in front of it. The short strokes at -12, 0 and 12 separate the
            // fingers.
            const Shape flame = unite(unite(ellipse({0, 0}, 46, 40), polygon({{-40, 10}, {-20, 64}, {0, 20}})),
                                      unite(polygon({{-10, 20}, {10, 70}, {24, 18}}), polygon({{14, 10}, {40, 56}, {44, 4}})));
            cv.outlined(flame, Color::hex(0xff6a10), kInk, 4);
            cv.fill(ellipse({0, -4}, 30, 26), Color::hex(0xffc030));
            const Shape fist = roundedRect(-24, -24, 24, 14, 10);
            cv.outlined(fist, Color::hex(0xd8a070), kInk, 3.5);
            for (double x : {-12.0, 0.0, 12.0}) cv.fill(capsule({x, 14}, {x, 0}, 1.2, 1.2), kInk);
        }};
        m["sos/plus"] = {{-35, -35, 35, 35}, plusSign(Color::hex(0x3ad45a))};
        m["sos/ring_green"] = {{-130, -60, 130, 60}, [](Canvas& cv) {
            const Shape s = subtract(ellipse({0, 0}, 120, 40), ellipse({0, 0}, 104, 30));
            cv.fill(s, Color::hex(0x3ad45a, 120), 4);
            cv.fill(s, Color::hex(0xb8ffc0));
        }};
        m["sos/aura_gold"] = {{-130, -30, 130, 360}, [](Canvas& cv) {
            cv.fill(ellipse({0, 160}, 110, 180), Color::hex(0xffe070, 60));
            cv.fill(ellipse({0, 160}, 80, 150), Color::hex(0xfff4c0, 60));
            cv.fill(subtract(ellipse({0, 0}, 110, 24), ellipse({0, 0}, 90, 16)), Color::hex(0xffd23a, 200));
        }};
        m["sos/mote"] = {{-25, -25, 25, 25}, glowStar(Color::hex(0xffc020), Color::hex(0xfffbe0))};
        m["sos/flame"] = {{-45, -10, 45, 130}, [](Canvas& cv) {
            // The body's ellipse reaches down to y = 0, so the flame stands on the ground line and
            // stretching its height in the clip makes it grow upwards.
            const Shape f = unite(ellipse({0, 30}, 30, 30), polygon({{-28, 36}, {0, 120}, {28, 36}}));
            cv.fill(f, Color::hex(0xd0180c, 150), 4);
            cv.fill(f, Color::hex(0xff4a18, 200));
            cv.fill(unite(ellipse({0, 26}, 16, 16), polygon({{-14, 30}, {0, 80}, {14, 30}})), Color::hex(0xffb040, 220));
        }};
        return m;
    }();
    return m;
}

void addSosKit(Content& c) {
    Figure& fig = c.figure("sos-kit", c.book("sos-kit", "game"));
    fig.notes = {"Emergency kit dropped at the player's feet (made from its files at the catalog scale, not through "
                 "the catalog); the tap area is 150 x 150 above the origin. appear 0.6 s, idle 1.0 s loop, "
                 "disappear 0.5 s."};
    FxBuilder b(fig, sosImages());
    // The kit falls from 420 and hits the ground at 0.3 s, squashed to 1.2 x 0.8. The two mirrored
    // puffs start at that same moment, so moving the landing key means moving them as well.
    b.add("appear", {{"kit", "sos/kit", 0, 0.6,
                      {{0, {0, 420}, 0.9, 1.1, -10, 1}, {0.3, {0, 0}, 1.2, 0.8, 0, 1}, {0.42, {0, 10}, 0.95, 1.05, 0, 1},
                       {0.6, {0, 0}, 1, 1, 0, 1}}},
                     burst("puff0", "sos/puff", {-50, 10}, {-90, 30}, 0.3, 0.6, 0.4, 1.2),
                     burst("puff1", "sos/puff", {50, 10}, {90, 30}, 0.3, 0.6, 0.4, 1.2)});
    // All three parts peak at 0.5 s and return at 1.0 s to their first key, including the glow's
    // alpha of 0.6 and the sign's tilt of -6, so the loop repeats without a jump.
    b.add("idle", {{"glow", "sos/glow", 0, 1.0,
                    {{0, {0, 60}, 0.9, 0.9, 0, 0.6}, {0.5, {0, 60}, 1.15, 1.15, 0, 1}, {1.0, {0, 60}, 0.9, 0.9, 0, 0.6}}},
                   {"kit", "sos/kit", 0, 1.0,
                    {{0, {0, 0}, 1, 1, 0, 1}, {0.5, {0, 6}, 1.04, 1.04, 0, 1}, {1.0, {0, 0}, 1, 1, 0, 1}}},
                   {"sign", "sos/sign", 0, 1.0,
                    {{0, {0, 175}, 1, 1, -6, 1}, {0.5, {0, 190}, 1.1, 1.1, 6, 1}, {1.0, {0, 175}, 1, 1, -6, 1}}}});
    // The box is pinched to 0.2 of its width and stretched to 1.4 of its height as it fades, while
    // a growing puff covers the spot. Both end at 0.5 s.
    b.add("disappear", {{"kit", "sos/kit", 0, 0.5, {{0, {0, 0}, 1, 1, 0, 1}, {0.5, {0, 0}, 0.2, 1.4, 0, 0}}},
                        burst("puff0", "sos/puff", {0, 50}, {0, 90}, 0.05, 0.5, 0.6, 1.8)});
}

void addSosItem(Content& c) {
    Figure& fig = c.figure("sos-item", c.book("sos-item", "game"));
    fig.notes = {"The gift from an opened kit, a child of the player: it rises over her head, shines and fades "
                 "(1.6 s); the item's effect starts when it ends."};
    FxBuilder b(fig, sosImages());
    // Only the first entry spells out std::pair; the braced ones after it take the same type. That
    // type holds const char pointers, so names of different lengths can share the list. The four
    // clips differ only in the name and the image.
    for (const auto& [anim, image] : {std::pair{"item_blood", "sos/blood"}, {"item_heal", "sos/heal"},
                                      {"item_blessing", "sos/blessing"}, {"item_berserk", "sos/berserk"}}) {
        // The gift overshoots to 430 at scale 1.25, settles at 420 by 0.5 s, drifts up slowly
        // until 1.3 s and then fades while rising to 500. The glow follows 0.1 s behind at the
        // start and ends with it at 1.6 s, the point where the notes let the effect begin.
        b.add(anim, {{"glow", "sos/glow", 0.1, 1.6,
                      {{0.1, {0, 440}, 0.2, 0.2, 0, 0}, {0.4, {0, 460}, 1.2, 1.2, 0, 1}, {1.3, {0, 470}, 1.3, 1.3, 0, 1},
                       {1.6, {0, 480}, 1.5, 1.5, 0, 0}}},
                     {"item", image, 0, 1.6,
                      {{0, {0, 260}, 0.3, 0.3, 0, 0}, {0.35, {0, 430}, 1.25, 1.25, 0, 1}, {0.5, {0, 420}, 1, 1, 0, 1},
                       {1.3, {0, 440}, 1, 1, 0, 1}, {1.6, {0, 500}, 1.3, 1.3, 0, 0}}}});
    }
}

void addSosEffect(Content& c) {
    Figure& fig = c.figure("effect-sos", c.book("effect-sos", "game"));
    fig.notes = {"Lasting effects on the player (a child at her feet): effect_heal (green plus signs, 0.9 s) then "
                 "effect_heal02 (a rising ring, 0.6 s); effect_blessing (golden aura, 1.2 s loop) and "
                 "effect_berserk (red flames, 0.8 s loop) loop until the game removes them."};
    FxBuilder b(fig, sosImages());
    std::vector<FxPart> heal;
    // Each plus sign lives 0.5 s and starts 0.08 s after the one before, so the fifth ends at 0.9
    // s, the length given in the notes. Changing the count or the stagger changes the clip length.
    for (int i = 0; i < 5; ++i) {
        const Vec at{-70.0 + 35 * i, 60.0 + 50 * (i % 3)};
        heal.push_back(burst("plus" + std::to_string(i), "sos/plus", at, at + Vec{0, 160}, 0.08 * i, 0.58 + 0.08 * i, 0.5, 1.1));
    }
    b.add("effect_heal", heal);
    // The ring climbs from the feet to 200 at full opacity, then fades over the last 0.2 s as it
    // shrinks and rises to 320.
    b.add("effect_heal02", {{"ring", "sos/ring_green", 0, 0.6,
                             {{0, {0, 0}, 0.6, 0.6, 0, 1}, {0.4, {0, 200}, 1, 1, 0, 1}, {0.6, {0, 320}, 0.8, 0.8, 0, 0}}}});
    std::vector<FxPart> bless{{"aura", "sos/aura_gold", 0, 1.2,
                               {{0, {0, 0}, 1, 1, 0, 0.8}, {0.6, {0, 0}, 1.06, 1.03, 0, 1}, {1.2, {0, 0}, 1, 1, 0, 0.8}}}};
    for (int i = 0; i < 4; ++i) {
        // t0 shifts the starting height and not the time: all motes are keyed from 0 to 1.2 s, but
        // they begin at 40, 115, 190 and 265 and each rises 90. This spreads them along the aura
        // instead of moving them in one row.
        const double x = -80.0 + 53 * i, t0 = 0.3 * i;
        bless.push_back({"mote" + std::to_string(i), "sos/mote", 0, 1.2,
                         {{0, {x, std::fmod(40 + 300 * t0 / 1.2, 300)}, 0.8, 0.8, 0, 1},
                          {1.2, {x, std::fmod(40 + 300 * t0 / 1.2, 300) + 90}, 0.8, 0.8, 180, 1}}});
    }
    b.add("effect_blessing", bless);
    std::vector<FxPart> rage;
    for (int i = 0; i < 5; ++i) {
        // The phase makes neighbouring flames behave differently. Even ones (phase 0) go from
        // height 0.8 to 1.2 and back; odd ones (0.4) work out to 1.0 at every key, so they only
        // widen, lift and tilt.
        const double x = -80.0 + 40 * i, phase = (i % 2) * 0.4;
        // The tilt at mid-loop fans out from the centre, from -8 degrees at the first flame
        // through 0 at the third to 8 at the last. First and last keys match, as the loop
        // requires.
        rage.push_back({"flame" + std::to_string(i), "sos/flame", 0, 0.8,
                        {{0, {x, 0}, 0.9, 0.8 + phase * 0.5, 0, 0.9},
                         {0.4, {x, 10}, 1.0, 1.2 - phase * 0.5, (i - 2) * 4.0, 1},
                         {0.8, {x, 0}, 0.9, 0.8 + phase * 0.5, 0, 0.9}}});
    }
    b.add("effect_berserk", rage);
}

} // namespace

// The one function here that is visible outside the file, since the rest sit in the unnamed
// namespace. A new effect needs its own call in this list, otherwise its figure is never added to
// the content.
void addFightEffects(Content& c) {
    addBlow(c);
    addLightning(c);
    addShopEffect(c);
    addCollectible(c);
    addSosKit(c);
    addSosItem(c);
    addSosEffect(c);
}

} // namespace animgen
