// Kunoichi's look: a slim ninja woman in a fitted suit with a long scarf, a masked
// face, a high ponytail and a tanto in the front hand. Every costume is a palette plus
// accessories that change the silhouette (hood, horns, armour, a flower and bow).
#include <tuple>
#include <vector>

#include "animgen/kunoichi.h"

namespace animgen::kunoichi {
namespace {

using namespace artkit;
using namespace bones;

constexpr double kLine = 3.5; // outline width at authoring size (about 2 px on screen)
constexpr double kHeadZoom = 1.18; // a slightly big head reads better at game size

struct Palette {
    std::string skin;
    Color suit, suitShade, accent, trim, wrap, hair, eye, metal, handle, belt;
    Color glow{0, 0, 0, 0};         // blade glow, alpha 0 = plain steel
    bool hood = false, horns = false, shoulderGuard = false, flower = false, bow = false, hairPin = false;
    Color extra{0, 0, 0, 0};        // accessory colour
};

const Color kSkinTone = Color::hex(0xf2c9a8);

std::vector<Palette> palettes() {
    std::vector<Palette> p;
    // Default: dark navy suit, red scarf, off-white leg wraps.
    p.push_back({"costume00", Color::hex(0x23305a), Color::hex(0x161e3c), Color::hex(0xd22a3c), Color::hex(0x7f8cc0),
                 Color::hex(0xd8d2c4), Color::hex(0x1b1622), Color::hex(0x8a2030), Color::hex(0xd6dde8),
                 Color::hex(0x3a2026), Color::hex(0x2d1a2a)});
    // Crimson Wind: crimson and gold, cream scarf, gold shoulder guard and hair pin.
    Palette c1{"costume01", Color::hex(0x9a1d30), Color::hex(0x631222), Color::hex(0xf3e8cf), Color::hex(0xe0b040),
               Color::hex(0x3a2226), Color::hex(0x5a2618), Color::hex(0xb07818), Color::hex(0xf0e0a0),
               Color::hex(0x1a1416), Color::hex(0xe0b040)};
    c1.shoulderGuard = c1.hairPin = true;
    c1.extra = Color::hex(0xe8b838);
    p.push_back(c1);
    // Night Shade: near-black violet, violet scarf, hood, glowing blade.
    Palette c2{"costume02", Color::hex(0x2a2036), Color::hex(0x181222), Color::hex(0x8a4ae0), Color::hex(0xb894f4),
               Color::hex(0x463a58), Color::hex(0xdcdcec), Color::hex(0x9a5af0), Color::hex(0xe8d8ff),
               Color::hex(0x1a1422), Color::hex(0x8a4ae0)};
    c2.glow = Color::hex(0xb070ff, 150);
    c2.hood = true;
    c2.extra = Color::hex(0x2f2440);
    p.push_back(c2);
    // Sakura Dancer: pink and white, flower in the hair, big bow at the back.
    Palette c3{"costume03", Color::hex(0xe48bb0), Color::hex(0xb45c82), Color::hex(0xfaf3ee), Color::hex(0xfff2a8),
               Color::hex(0xfaf3ee), Color::hex(0x3e2432), Color::hex(0xc04078), Color::hex(0xf2e8ee),
               Color::hex(0xb45c82), Color::hex(0xc8306a)};
    c3.flower = c3.bow = true;
    c3.extra = Color::hex(0xffb8d0);
    p.push_back(c3);
    // Oni Hunter: forest green with bronze armour, orange scarf, oni horns.
    Palette c4{"costume04", Color::hex(0x2e4430), Color::hex(0x1c2a1e), Color::hex(0xe0701e), Color::hex(0xc08a44),
               Color::hex(0x5e4c3a), Color::hex(0x201a16), Color::hex(0xd04a10), Color::hex(0xd8d0c0),
               Color::hex(0x402a1a), Color::hex(0x6a4a26)};
    c4.horns = c4.shoulderGuard = true;
    c4.extra = Color::hex(0xb8863e);
    p.push_back(c4);
    return p;
}

// Two-tone fill: the base colour, and a shade band on the back side (x < split).
void toned(Canvas& c, const Shape& s, Color base, Color shade, double split) {
    c.fill(s, kInk, kLine);
    c.fill(s, base);
    c.fill(intersect(s, halfPlane({-1, 0}, -split)), shade);
}

// A limb pointing straight down from the bone origin.
void limb(Canvas& c, double length, double r0, double r1, Color base, Color shade) {
    Shape s = capsule({0, 0}, {0, -length}, r0, r1);
    toned(c, s, base, shade, -r0 * 0.35);
}

Color back(Color c) { return c.darker(0.28); }

void paintTorso(Canvas& c, const Palette& p) {
    // Torso bone origin at the waist; upright in world axes.
    // Narrow waist, a chest curve in front, shoulders a little wider than the waist.
    Shape body = polygon({{-20, -8}, {18, -8}, {15, 22}, {20, 44}, {28, 60}, {27, 80}, {18, 100}, {-16, 102},
                          {-24, 88}, {-22, 56}, {-16, 26}});
    toned(c, body, p.suit, p.suitShade, -8);
    // Crossed collar of the top.
    c.fill(polygon({{6, 101}, {15, 100}, {2, 58}, {-4, 66}}), p.trim);
    c.fill(polygon({{-14, 101}, {-6, 101}, {4, 62}, {-2, 56}}), p.trim.darker(0.2));
    // Chest line and a light edge on the front.
    c.fill(capsule({24, 62}, {18, 44}, 1.2, 1.2), p.suitShade);
    c.fill(intersect(body, halfPlane({1, 0}, 19)), p.suit.lighter(0.12));
    // Sash.
    Shape sash = polygon({{-21, -6}, {20, -6}, {21, 14}, {-21, 12}});
    c.fill(sash, kInk, 2.5);
    c.fill(sash, p.belt);
    c.fill(capsule({-20, 3}, {20, 4}, 1, 1), p.belt.darker(0.3));
}

void paintPelvis(Canvas& c, const Palette& p) {
    // Hips bone origin; covers the top of both thighs.
    Shape hip = polygon({{-23, 12}, {21, 12}, {26, -8}, {14, -22}, {-14, -22}, {-28, -8}});
    toned(c, hip, p.suit, p.suitShade, -6);
    // Front and back flaps of the sash.
    Shape flap = polygon({{6, 4}, {20, 2}, {16, -40}, {4, -34}});
    c.fill(flap, kInk, 2.5);
    c.fill(flap, p.belt);
    c.fill(capsule({10, -6}, {10, -30}, 1, 1), p.belt.darker(0.3));
}

Shape faceShape() { return ellipse({8, 36}, 25, 28); }
Shape hairShape() {
    Shape cap = intersect(ellipse({2, 42}, 30, 32), unite(halfPlane({0, 1}, 40), halfPlane({-1, 0}, -2)));
    Shape bangs = polygon({{-4, 66}, {18, 64}, {34, 50}, {28, 44}, {22, 50}, {18, 42}, {12, 52}, {2, 54}});
    return unite(cap, bangs);
}

void paintHead(Canvas& c, const Palette& p) {
    c.setZoom(kHeadZoom);
    // Head bone origin at the base of the neck.
    Shape neck = capsule({2, -2}, {4, 14}, 8, 8);
    Shape face = faceShape(), hair = hairShape();
    c.fill(unite(unite(neck, face), hair), kInk, kLine);
    c.fill(neck, kSkinTone.darker(0.15));
    c.fill(face, kSkinTone);
    // Mask over nose and mouth, in the suit colour.
    Shape mask = intersect(ellipse({8, 36}, 26.5, 29.5), halfPlane({0, -1}, -29.5));
    c.fill(mask, p.suitShade);
    c.fill(intersect(mask, halfPlane({1, 0}, 14)), p.suit);
    c.fill(capsule({-12, 29.5}, {33, 29.5}, 1.3, 1.3), kInk);
    // Eye: big and readable from afar, with a lashed upper lid.
    c.fill(ellipse({23, 39.5}, 7, 8.5), kInk, 1.6);
    c.fill(ellipse({23, 39.5}, 7, 8.5), Color::hex(0xffffff));
    c.fill(ellipse({25.5, 39}, 4.4, 6.4), p.eye);
    c.fill(circle({26, 38.5}, 2.2), kInk);
    c.fill(circle({27.4, 41.6}, 1.7), Color::hex(0xffffff));
    c.fill(capsule({15.5, 46}, {30.5, 47.5}, 2, 2), kInk);
    c.fill(capsule({30, 47.5}, {35, 51}, 1.6, 0.7), kInk);
    c.fill(capsule({30, 45}, {34.5, 46.5}, 1.2, 0.6), kInk);
    // Hair and headband.
    c.fill(hair, p.hair);
    c.fill(intersect(hair, halfPlane({1, 1}, 58)), p.hair.lighter(0.18));
    Shape band = intersect(unite(face, hair), polygon({{-40, 55}, {40, 60}, {40, 52}, {-40, 47}}));
    c.fill(band, p.accent);
    c.fill(intersect(band, halfPlane({-1, 0}, 6)), p.accent.darker(0.25));
    Shape plate = roundedRect(18, 50, 31, 59, 2);
    c.fill(plate, kInk, 1.5);
    c.fill(plate, p.metal);
    // Ear, just ahead of the hair line.
    c.fill(ellipse({-2, 36}, 4.5, 6), kInk, 1.5);
    c.fill(ellipse({-2, 36}, 4.5, 6), kSkinTone.darker(0.08));
}

void paintPonytail(Canvas& c, const Palette& p, double angle) {
    // A thick tail that bends down towards its tip.
    const Vec dir = rotated({1, 0}, angle), tipDir = rotated(dir, 28);
    const Vec mid = dir * 30, tip = mid + tipDir * 34;
    Shape tail = unite(capsule({0, 0}, mid, 12, 11), capsule(mid, tip, 11, 3));
    toned(c, tail, p.hair, p.hair.darker(0.3), -10);
    c.fill(intersect(tail, halfPlane(rotated(dir, 90), 4)), p.hair.lighter(0.15));
    c.fill(capsule({0, 0}, dir * 6, 8, 8), kInk, 2);
    c.fill(capsule({0, 0}, dir * 6, 8, 8), p.accent);
}

void paintScarfPiece(Canvas& c, const Palette& p, double angle, double length, double r0, double r1, bool end) {
    const Vec dir = rotated({1, 0}, angle);
    Shape s = capsule({0, 0}, dir * length, r0, r1);
    if (end) s = unite(s, polygon({dir * (length - 4) + rotated(dir, 90) * r1 * 1.8, dir * (length + 14),
                                   dir * (length - 4) + rotated(dir, -90) * r1 * 1.2}));
    c.fill(s, kInk, kLine);
    c.fill(s, p.accent);
    c.fill(intersect(s, halfPlane(rotated(dir, -90), r0 * 0.3)), p.accent.darker(0.22));
}

void paintScarfWrap(Canvas& c, const Palette& p) {
    // Around the neck; torso bone origin at the waist, the neck is 104 above it.
    Shape wrap = unite(ellipse({2, 103}, 19, 11, -6), circle({-15, 101}, 8));
    c.fill(wrap, kInk, kLine);
    c.fill(wrap, p.accent);
    c.fill(intersect(wrap, halfPlane({0, -1}, -100)), p.accent.darker(0.2));
    c.fill(capsule({-8, 104}, {12, 106}, 1.2, 1.2), p.accent.darker(0.35));
}

void paintUpperArm(Canvas& c, const Palette& p, bool isBack) {
    limb(c, kSize.upperArm, 10, 8, isBack ? back(p.suit) : p.suit, isBack ? back(p.suitShade) : p.suitShade);
}

void paintLowerArm(Canvas& c, const Palette& p, bool isBack) {
    limb(c, kSize.lowerArm, 8, 7, isBack ? back(p.suit) : p.suit, isBack ? back(p.suitShade) : p.suitShade);
    const Color w = isBack ? back(p.wrap) : p.wrap;
    Shape bracer = capsule({0, -26}, {0, -52}, 9.5, 8.5);
    c.fill(bracer, kInk, 2.5);
    c.fill(bracer, w);
    c.fill(intersect(bracer, halfPlane({-1, 0}, 3)), w.darker(0.2));
    for (double y : {-32.0, -40.0, -48.0}) c.fill(capsule({-8, y + 3}, {8, y - 2}, 0.9, 0.9), w.darker(0.4));
}

void paintHand(Canvas& c, const Palette& p, bool isBack) {
    const Color glove = isBack ? back(p.suitShade) : p.suitShade;
    Shape fist = unite(circle({1, -9}, 9.5), ellipse({4, -15}, 8, 6));
    c.fill(fist, kInk, kLine);
    c.fill(fist, glove);
    c.fill(capsule({-4, -12}, {8, -12}, 0.9, 0.9), glove.darker(0.4));
    c.fill(capsule({-3, -17}, {9, -17}, 0.9, 0.9), glove.darker(0.4));
}

void paintBlade(Canvas& c, const Palette& p) {
    // Weapon bone origin in the fist; the blade points forward (+x).
    Shape handle = capsule({-16, 0}, {8, 0}, 4.5, 4.5);
    Shape guard = ellipse({11, 0}, 3, 8.5);
    Shape blade = polygon({{13, -4.5}, {68, -4}, {86, 2}, {70, 5.5}, {13, 5}});
    if (p.glow.a) {
        c.fill(blade, p.glow.withAlpha(60), 9);
        c.fill(blade, p.glow, 5);
    }
    c.fill(unite(unite(handle, guard), blade), kInk, 3);
    c.fill(handle, p.handle);
    for (double x : {-12.0, -6.0, 0.0}) c.fill(polygon({{x, 0}, {x + 3, 4}, {x + 6, 0}, {x + 3, -4}}), p.handle.lighter(0.35));
    c.fill(guard, Color::hex(0x4a4650));
    c.fill(blade, p.metal);
    c.fill(intersect(blade, halfPlane({0, -1}, 0.5)), p.metal.darker(0.25));
    c.fill(capsule({16, 2.5}, {68, 2.2}, 0.8, 0.8), Color::hex(0xffffff, 220));
}

void paintThigh(Canvas& c, const Palette& p, bool isBack) {
    limb(c, kSize.thigh, 15, 11, isBack ? back(p.suit) : p.suit, isBack ? back(p.suitShade) : p.suitShade);
}

void paintShin(Canvas& c, const Palette& p, bool isBack) {
    limb(c, kSize.shin, 11, 8, isBack ? back(p.suit) : p.suit, isBack ? back(p.suitShade) : p.suitShade);
    const Color w = isBack ? back(p.wrap) : p.wrap;
    Shape wraps = capsule({0, -22}, {0, -72}, 12, 9);
    c.fill(wraps, kInk, 2.5);
    c.fill(wraps, w);
    c.fill(intersect(wraps, halfPlane({-1, 0}, 3)), w.darker(0.2));
    for (double y = -28; y > -70; y -= 9) c.fill(capsule({-10, y}, {10, y - 5}, 0.9, 0.9), w.darker(0.4));
}

void paintFoot(Canvas& c, const Palette& p, bool isBack) {
    // The sole's outline ends exactly at the ground line (16 below the ankle).
    const Color shoe = isBack ? back(p.suitShade).darker(0.2) : p.suitShade.darker(0.2);
    const double sole = -16 + kLine;
    Shape foot = polygon({{-10, 8}, {-13, sole + 5}, {-10, sole}, {30, sole}, {35, sole + 5}, {30, sole + 12}, {12, 4}});
    c.fill(foot, kInk, kLine);
    c.fill(foot, shoe);
    c.fill(polygon({{-12, sole + 4}, {34, sole + 4}, {33, sole}, {-11, sole}}), shoe.lighter(0.25));
    c.fill(capsule({22, sole + 11}, {24, sole + 2}, 0.9, 0.9), shoe.lighter(0.35));
}

// Slash trails, one per kind of blow, in the costume's trail colour (white core, coloured rim).
Color trailColour(const Palette& p) {
    if (p.skin == "costume01") return Color::hex(0xffd060);
    if (p.skin == "costume02") return Color::hex(0xb880ff);
    if (p.skin == "costume03") return Color::hex(0xff9ccc);
    if (p.skin == "costume04") return Color::hex(0xff9a40);
    return Color::hex(0x9cc8ff);
}

void paintTrail(Canvas& c, const Shape& s, Color rim) {
    c.fill(s, rim.withAlpha(110), 5);
    c.fill(s, rim.withAlpha(200), 2);
    c.fill(s, Color::hex(0xffffff, 230));
}

// A crescent: the part of a circle (centre, r) outside another circle shifted by `cut`.
Shape crescent(Vec centre, double r, Vec cut, double r2) { return subtract(circle(centre, r), circle(centre + cut, r2)); }

// Accessories: drawn only by the costumes that have them.
void paintHood(Canvas& c, const Palette& p) {
    c.setZoom(kHeadZoom);
    Shape hood = subtract(unite(ellipse({2, 44}, 35, 38), polygon({{-34, 40}, {-30, 0}, {14, 2}, {20, 20}})),
                          ellipse({14, 36}, 21, 25));
    toned(c, hood, p.extra, p.extra.darker(0.35), -10);
    c.fill(intersect(subtract(ellipse({14, 36}, 24, 28), ellipse({14, 36}, 21, 25)), hood), p.trim);
}

void paintHorns(Canvas& c, const Palette& p) {
    c.setZoom(kHeadZoom);
    for (auto [x, h] : {std::pair{-8.0, 34.0}, {14.0, 30.0}}) {
        Shape horn = polygon({{x - 7, 66}, {x + 6, 64}, {x + 12, 66 + h}});
        c.fill(horn, kInk, kLine);
        c.fill(horn, Color::hex(0xf0e4c8));
        c.fill(intersect(horn, halfPlane({-1, 0}, -x)), Color::hex(0xc8b890));
    }
    Shape crest = roundedRect(-26, 58, 30, 68, 4);
    c.fill(crest, kInk, kLine);
    c.fill(crest, p.extra);
    c.fill(circle({20, 63}, 3), Color::hex(0xd04010));
}

void paintShoulderGuard(Canvas& c, const Palette& p) {
    // Upper front arm bone origin at the shoulder.
    Shape plate = intersect(ellipse({2, -4}, 17, 19), halfPlane({0, 1}, -18));
    toned(c, plate, p.extra, p.extra.darker(0.3), -6);
    c.fill(capsule({-13, -10}, {16, -10}, 1.3, 1.3), p.extra.darker(0.45));
    c.fill(circle({3, 4}, 2.5), p.extra.lighter(0.5));
}

void paintFlower(Canvas& c, const Palette& p) {
    c.setZoom(kHeadZoom);
    const Vec centre{-16, 58};
    for (int i = 0; i < 5; ++i) {
        Shape petal = ellipse(centre + rotated({0, 9}, i * 72), 6, 8, i * 72.0);
        c.fill(petal, kInk, 2.5);
        c.fill(petal, p.extra);
    }
    c.fill(circle(centre, 4), Color::hex(0xfff0a0));
}

void paintHairPin(Canvas& c, const Palette& p) {
    c.setZoom(kHeadZoom);
    c.fill(capsule({-30, 52}, {-2, 72}, 2, 2), kInk, 2);
    c.fill(capsule({-30, 52}, {-2, 72}, 2, 2), p.extra);
    Shape gem = circle({-2, 72}, 5);
    c.fill(gem, kInk, 2);
    c.fill(gem, Color::hex(0xd02030));
}

void paintBow(Canvas& c, const Palette& p) {
    // Torso bone origin; the bow sits at the back of the sash.
    Shape left = polygon({{-18, 6}, {-52, 30}, {-56, -14}});
    Shape right = polygon({{-18, 6}, {-40, -36}, {-22, -40}});
    Shape knot = circle({-18, 6}, 8);
    for (const Shape& s : {left, right}) {
        c.fill(s, kInk, kLine);
        c.fill(s, p.belt);
        c.fill(intersect(s, halfPlane({0, -1}, 0)), p.belt.darker(0.25));
    }
    c.fill(knot, kInk, kLine);
    c.fill(knot, p.belt.lighter(0.2));
}

} // namespace

void buildRig(Rig& rig) {
    const HumanoidSize& s = kSize;
    addHumanoidBones(rig, s);
    const double neckY = s.hipY + 4 + s.torsoLength;
    rig.bone(kScarf1, torso, -10, neckY - 2, 200, 42);
    rig.bone(kScarf2, kScarf1, -10 - 39.5, neckY - 2 - 14.4, 215, 44);
    rig.bone(kBoxOrigin, root, 0, s.hipY, 0);
    rig.bone(kPonytail, head, s.neckX - 22 * kHeadZoom, neckY + 4 + 46 * kHeadZoom, 195, 56);

    // Draw order, back to front.
    rig.slot("scarf2", kScarf2).shows("scarf2");
    rig.slot("scarf1", kScarf1).shows("scarf1");
    rig.slot("ponytail", kPonytail).shows("ponytail");
    rig.slot("upper_arm_back", upperArmBack).shows("upper_arm_back");
    rig.slot("lower_arm_back", lowerArmBack).shows("lower_arm_back");
    rig.slot("hand_back", handBack).shows("hand_back");
    rig.slot("thigh_back", thighBack).shows("thigh_back");
    rig.slot("shin_back", shinBack).shows("shin_back");
    rig.slot("foot_back", footBack).shows("foot_back");
    rig.slot("accessory_back", torso).shows("accessory_back");
    rig.slot("torso", torso).shows("torso");
    rig.slot("thigh_front", thighFront).shows("thigh_front");
    rig.slot("shin_front", shinFront).shows("shin_front");
    rig.slot("foot_front", footFront).shows("foot_front");
    rig.slot("pelvis", hips).shows("pelvis");
    rig.slot("head", head).shows("head");
    rig.slot("accessory_head", head).shows("accessory_head");
    rig.slot("scarf_wrap", torso).shows("scarf_wrap");
    rig.slot("slash", kBoxOrigin);
    rig.slot("upper_arm_front", upperArmFront).shows("upper_arm_front");
    rig.slot("lower_arm_front", lowerArmFront).shows("lower_arm_front");
    rig.slot("weapon", weapon).shows("weapon");
    rig.slot("hand_front", handFront).shows("hand_front");
    rig.slot("accessory_shoulder", upperArmFront).shows("accessory_shoulder");
    rig.slot("body_box", hips).shows("body_box");
    rig.slot("attack_box", kBoxOrigin);

    const double limbW = 30;
    for (const Palette& p : palettes()) {
        auto add = [&](const std::string& slot, const Window& w, const Painter& paint) {
            const std::string path = p.skin + "/" + slot;
            rig.part(slot, slot, p.skin, path, w, paint);
            // The default skin shows the first costume, so a node without a skin still looks right.
            if (p.skin == "costume00") rig.part(slot, slot, "default", path, w, paint);
        };
        add("torso", {-40, -20, 40, 120}, [&](Canvas& c) { paintTorso(c, p); });
        add("pelvis", {-40, -50, 40, 30}, [&](Canvas& c) { paintPelvis(c, p); });
        add("head", {-55, -20, 60, 95}, [&](Canvas& c) { paintHead(c, p); });
        add("ponytail", {-80, -70, 20, 25}, [&](Canvas& c) { paintPonytail(c, p, 195); });
        add("scarf1", {-60, -40, 20, 20}, [&](Canvas& c) { paintScarfPiece(c, p, 200, 42, 8.5, 7, false); });
        add("scarf2", {-70, -60, 20, 20}, [&](Canvas& c) { paintScarfPiece(c, p, 215, 44, 7, 4, true); });
        add("scarf_wrap", {-30, 85, 30, 120}, [&](Canvas& c) { paintScarfWrap(c, p); });
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            add("upper_arm_" + side, {-limbW, -80, limbW, 20}, [&](Canvas& c) { paintUpperArm(c, p, isBack); });
            add("lower_arm_" + side, {-limbW, -75, limbW, 20}, [&](Canvas& c) { paintLowerArm(c, p, isBack); });
            add("hand_" + side, {-limbW, -35, limbW, 10}, [&](Canvas& c) { paintHand(c, p, isBack); });
            add("thigh_" + side, {-limbW, -100, limbW, 20}, [&](Canvas& c) { paintThigh(c, p, isBack); });
            add("shin_" + side, {-limbW, -95, limbW, 20}, [&](Canvas& c) { paintShin(c, p, isBack); });
            add("foot_" + side, {-20, -22, 45, 15}, [&](Canvas& c) { paintFoot(c, p, isBack); });
        }
        add("weapon", {-25, -15, 100, 15}, [&](Canvas& c) { paintBlade(c, p); });
        auto accessory = [&](const std::string& slot, const Window& w, const Painter& paint,
                             const std::string& key = "") {
            const std::string k = key.empty() ? slot : key;
            rig.part(slot, k, p.skin, p.skin + "/" + k, w, paint);
            if (p.skin == "costume00" && !key.empty()) rig.part(slot, k, "default", p.skin + "/" + k, w, paint);
        };
        if (p.hood) accessory("accessory_head", {-55, -15, 60, 110}, [&](Canvas& c) { paintHood(c, p); });
        if (p.horns) accessory("accessory_head", {-50, 40, 60, 140}, [&](Canvas& c) { paintHorns(c, p); });
        if (p.flower) accessory("accessory_head", {-45, 35, 10, 100}, [&](Canvas& c) { paintFlower(c, p); });
        if (p.hairPin) accessory("accessory_head", {-50, 40, 15, 100}, [&](Canvas& c) { paintHairPin(c, p); });
        if (p.shoulderGuard) accessory("accessory_shoulder", {-25, -30, 25, 20}, [&](Canvas& c) { paintShoulderGuard(c, p); });
        // Trails are drawn relative to the box origin (hips height).
        const Color rim = trailColour(p);
        for (const auto& [key, w, shape] : std::vector<std::tuple<std::string, Window, Shape>>{
                 {kSlashArc, {-20, -120, 260, 160}, crescent({60, 20}, 110, {-26, 4}, 104)},
                 {kSlashThrust, {0, -30, 320, 60}, polygon({{40, 40}, {300, 36}, {310, 34}, {300, 32}, {60, 28}})},
                 {kSlashRound, {-240, -140, 260, 200}, crescent({0, 30}, 175, {-14, 10}, 170)},
                 {kSlashRise, {-40, -80, 260, 280}, crescent({70, 60}, 130, {-20, -22}, 124)},
                 {kSlashDown, {-40, -260, 260, 100}, crescent({90, -60}, 120, {-18, 20}, 114)},
                 {kSlashWave, {40, -140, 500, 180}, crescent({220, 20}, 140, {-40, 0}, 128)}}) {
            accessory("slash", w, [&, shape = shape](Canvas& c) { paintTrail(c, shape, rim); }, key);
        }
        if (p.bow) accessory("accessory_back", {-65, -50, 0, 40}, [&](Canvas& c) { paintBow(c, p); });
    }

    // Body box: what enemies can hit, from the feet to the top of the head.
    rig.worldBox("body_box", "body_box", -34, 0, 36, 360);
    // Attack boxes, on a bone that follows the hips through lunges and jumps.
    rig.worldBox("attack_box", kHitNear, 20, 110, 215, 300);
    rig.worldBox("attack_box", kHitLong, 30, 90, 300, 300);
    rig.worldBox("attack_box", kHitAround, -190, 70, 215, 320);
    rig.worldBox("attack_box", kHitHigh, 10, 160, 210, 430);
    rig.worldBox("attack_box", kHitDown, 0, -60, 220, 220);
    rig.worldBox("attack_box", kHitWave, 40, 60, 460, 320);
    rig.worldBox("attack_box", kHitField, -320, 0, 460, 380);
}

} // namespace animgen::kunoichi
