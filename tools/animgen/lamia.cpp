// Lamia: a snake-bodied sorceress with a serpent staff. Her "feet" (the skeleton
// origin) are where her coiled tail rests on the ground; the tail runs back from
// under her hips and curls up at its tip. The upgraded skin is crimson and black
// with silver hair, gold spines and a glowing violet orb. She fights with the common
// enemy states: a staff strike, a far bolt that knocks down, a lashing charge and a
// counter that recoils, gathers power and lunges.
#include <cmath>
#include <string>
#include <vector>

#include "animgen/boss_kit.h"

namespace animgen {
namespace {

using namespace artkit;
using bosskit::inked;
using bosskit::kLine;
using bosskit::Take;
using bosskit::toned;

// Builds one animated figure from code: palettes feed paint functions that draw body parts in the
// coordinates of their bones, buildRig hangs those parts on bones and slots, and timed poses move
// them. A Body holds a pose in convenient terms, and pose() turns it into bone shifts and
// rotations. The poses all grow out of stance(), changed field by field. Name strings are the
// glue: bones, hit boxes and effects are registered in buildRig and addressed by the same names in
// the takes, so addLamia builds the rig first. Forward is +x, up is +y, and the ground is y = 0.
constexpr double kHipY = 180, kTorso = 110, kUpperArm = 60, kLowerArm = 54;
// Shoulders are absolute setup positions, 16 below the top of the torso bone (180 + 4 + 110 =
// 294). They aren't computed from kHipY or kTorso, so changing either of those means moving these
// by hand.
const Vec kShoulderFront{6, 278}, kShoulderBack{-8, 278};
const std::string kHips = "hips", kTorsoBone = "torso", kHead = "head", kHair = "hair";
const std::string kTail[4] = {"tail1", "tail2", "tail3", "tail4"};
const std::string kBoxOrigin = "box_origin", kOrb = "orb";
// Each key is used twice, for the box in buildRig and for the blow in attacks(). The effect keys
// below work the same way.
const std::string kHitStrike = "hit_strike", kHitBolt = "hit_bolt", kHitLash = "hit_lash", kHitCounter = "hit_counter";
const std::string kFxArc = "magic_arc", kFxBolt = "magic_bolt", kFxLash = "magic_lash", kFxGather = "magic_gather";

// Filled by position in palettes(), so the order of the colours is part of the contract: inserting
// one in the middle shifts every later colour.
struct Palette {
    std::string skin;
    Color skinTone, scale, scaleShade, belly, hair, hairShade, gold, eye, orb, cloth;
    // Marks the skin that gets tail spines; paintHead also reads it to add horns.
    bool spines = false;
};

// The skin names here must match fig.skins in addLamia, and "normal" is also compared by name in
// buildRig to fill the default skin.
std::vector<Palette> palettes() {
    Palette n{"normal", Color::hex(0xe6d2c0), Color::hex(0x3f9a5a), Color::hex(0x24663a), Color::hex(0xe8d890),
              Color::hex(0x4a2060), Color::hex(0x2e1240), Color::hex(0xe0b040), Color::hex(0xf4d23c),
              Color::hex(0x60e0a0), Color::hex(0x2e7a6a)};
    Palette u{"upgraded", Color::hex(0xd8c4d8), Color::hex(0x8a1f3a), Color::hex(0x3a0c1c), Color::hex(0xf0b070),
              Color::hex(0xe8e8f4), Color::hex(0xa8a8c8), Color::hex(0xf4cc50), Color::hex(0xd070ff),
              Color::hex(0xc070ff), Color::hex(0x1e1226)};
    u.spines = true;
    return {n, u};
}

// Scale arcs inside clip.
void scales(Canvas& c, const Shape& clip, Color col, double x0, double x1, double y0, double y1, double r = 7) {
    // Rows sit 1.9 r apart and centres in a row 2 r apart, while the % 2 term moves a row's start
    // by 0 or r to stagger the scales. Each scale is a circle minus a smaller one set higher,
    // which leaves a crescent 0.6 r thick at the bottom: 4.2 for r = 7. Clipping lets callers pass
    // a range larger than the shape.
    for (double y = y0; y < y1; y += r * 1.9)
        for (double x = x0 + (int((y - y0) / (r * 1.9)) % 2) * r; x < x1; x += r * 2)
            c.fill(intersect(clip, subtract(circle({x, y}, r), circle({x, y + r * 0.5}, r * 0.9))), col);
}

// One tail piece from the bone origin along `to`, belly on the side of bellyDir.
void paintTail(Canvas& c, const Palette& p, Vec to, double r0, double r1, Vec bellyDir, bool spines) {
    // The vector must not be zero, since its length is a divisor below. It should also equal the
    // bone's run to the next tail bone in buildRig, or the pieces come apart at the joint.
    Shape s = capsule({0, 0}, to, r0, r1);
    // Both flags are needed: the argument picks the tail piece, the palette picks the skin.
    if (spines && p.spines) {
        const Vec d = to * (1.0 / length(to)), n = Vec{-bellyDir.x, -bellyDir.y};
        for (double t : {0.2, 0.5, 0.8}) {
            // The root lies on the back side, 4 inside the hide at that point, and the body is
            // painted afterwards to hide it. For tail2 (radii 30 to 24) at t = 0.5 the hide is 27
            // from the axis, the root 23 and the tip 45, so 18 of the spine shows.
            const Vec base = d * (length(to) * t) + n * (r0 + (r1 - r0) * t - 4);
            Shape spine = polygon({base - d * 9, base + n * 22, base + d * 9});
            inked(c, spine, p.gold, 2.5);
        }
    }
    c.fill(s, kInk, kLine);
    c.fill(s, p.scale);
    // The range is the box around the capsule, which holds while r0 is the larger radius. For
    // tail2, to = {-110, -4} and r0 = 30 give x from -140 to 30 and y from -34 to 30.
    scales(c, s, p.scaleShade, std::min(0.0, to.x) - r0, std::max(0.0, to.x) + r0, std::min(0.0, to.y) - r0,
           std::max(0.0, to.y) + r0);
    // The belly begins 0.35 of the thick radius off the axis, for example 12.6 for tail1 with r0 =
    // 36. The line stays parallel to the axis, so the belly strip narrows as the piece tapers.
    Shape belly = intersect(s, halfPlane(bellyDir, r0 * 0.35));
    c.fill(belly, p.belly);
    const Vec d = to * (1.0 / length(to));
    for (double t = 8; t < length(to); t += 14) {
        const Vec m = d * t;
        // Each band reaches 40 to both sides, more than the largest radius, and is cut to the
        // belly; the offset d * 2 at one end gives it a slight slant.
        c.fill(intersect(belly, capsule(m - bellyDir * 40 + d * 2, m + bellyDir * 40, 1.2, 1.2)), p.belly.darker(0.3));
    }
}

// A loop of coil curled forward at the foot of the tail (tail1 bone origin at the hips).
void paintCoil(Canvas& c, const Palette& p) {
    // The bone origin is at y = 176, so the loop's lowest point, -140 - 34 = -174, comes to rest 2
    // above the ground. The smaller ellipse cuts the hole that makes it a loop.
    Shape loop = subtract(ellipse({34, -140}, 58, 34), ellipse({40, -136}, 26, 12));
    c.fill(loop, kInk, kLine);
    c.fill(loop, p.scale);
    // These limits are the extents of the outer ellipse: 34 minus and plus 58, and -140 minus and
    // plus 34.
    scales(c, loop, p.scaleShade, -24, 92, -174, -106);
    c.fill(intersect(loop, halfPlane({0, -1}, 150)), p.belly);
}

void paintTorso(Canvas& c, const Palette& p) {
    // Slim waist rising out of the snake hips; the scales fade into skin at the waist.
    Shape body = polygon({{-22, -10}, {22, -10}, {18, 30}, {26, 60}, {30, 82}, {22, 104}, {-18, 106}, {-26, 90},
                          {-22, 56}, {-18, 26}});
    toned(c, body, p.skinTone, p.skinTone.darker(0.16), {-1, 0}, 8);
    // Keeps the part of the body at or below y = 12. The sash painted later has its top edge at 14
    // to 16, so it covers the hard line between scales and skin.
    Shape scalesBand = intersect(body, halfPlane({0, -1}, -12));
    c.fill(scalesBand, p.scale);
    scales(c, scalesBand, p.scaleShade, -26, 26, -10, 12, 5);
    // Gold breast armour and a jewelled collar.
    Shape top = unite(ellipse({16, 76}, 15, 12, -20), ellipse({-4, 78}, 13, 11, 10));
    inked(c, top, p.gold, 2.5);
    c.fill(intersect(top, halfPlane({0, -1}, -72)), p.gold.darker(0.25));
    Shape collar = polygon({{-18, 104}, {22, 102}, {14, 94}, {2, 88}, {-12, 94}});
    inked(c, collar, p.gold, 2.5);
    c.fill(circle({4, 94}, 4), p.orb);
    // A sash of cloth over the hips.
    Shape sash = polygon({{-24, 14}, {24, 16}, {30, -8}, {-26, -10}});
    inked(c, sash, p.cloth, 2.5);
    // The loose end hangs below the torso onto the hip, which works because the pelvis slot is
    // drawn before the torso slot.
    c.fill(polygon({{14, 0}, {22, -30}, {30, -26}, {24, 2}}), p.cloth.darker(0.2));
}

void paintHips(Canvas& c, const Palette& p) {
    // Where the torso meets the tail: a broad scaly hip.
    Shape hip = ellipse({2, -6}, 38, 24);
    c.fill(hip, kInk, kLine);
    c.fill(hip, p.scale);
    scales(c, hip, p.scaleShade, -38, 40, -30, 18);
    // The pale front continues the belly of tail1, which also faces +x.
    c.fill(intersect(hip, halfPlane({1, 0}, 18)), p.belly);
}

void paintHead(Canvas& c, const Palette& p) {
    Shape neck = capsule({0, -4}, {2, 14}, 8, 8);
    Shape face = ellipse({8, 34}, 22, 26);
    // The cap keeps the ellipse above y = 38 or behind x = 0, which leaves the lower front open
    // for the face; the polygon adds the fringe.
    Shape hair = unite(intersect(ellipse({0, 42}, 28, 32), unite(halfPlane({0, 1}, 38), halfPlane({-1, 0}, 0))),
                       polygon({{-4, 66}, {24, 62}, {30, 50}, {16, 54}, {8, 46}, {2, 56}}));
    // One outline goes round the three shapes together, so no ink line separates neck, face and
    // hair. The hair colour is filled after the eye so that the fringe lies over the face.
    c.fill(unite(unite(neck, face), hair), kInk, kLine);
    c.fill(neck, p.skinTone.darker(0.15));
    c.fill(face, p.skinTone);
    // Serpent eye: gold iris, slit pupil, dark lashes; a thin smile.
    c.fill(ellipse({20, 38}, 6.5, 7.5), kInk, 1.6);
    c.fill(ellipse({20, 38}, 6.5, 7.5), p.eye);
    c.fill(ellipse({21, 38}, 1.8, 6.5), kInk);
    c.fill(capsule({12, 45}, {28, 46}, 2, 2), kInk);
    c.fill(capsule({27, 46}, {32, 50}, 1.5, 0.7), kInk);
    c.fill(capsule({20, 20}, {28, 22}, 1.3, 1.3), Color::hex(0xa02040));
    c.fill(hair, p.hair);
    c.fill(intersect(hair, halfPlane({1, 1}, 56)), p.hairShade.lighter(0.3));
    // Gold circlet with a gem and two little snake heads.
    Shape band = intersect(unite(face, hair), polygon({{-40, 52}, {40, 58}, {40, 51}, {-40, 45}}));
    c.fill(band, p.gold);
    Shape gem = ellipse({22, 57}, 4, 5);
    inked(c, gem, p.orb, 1.5);
    if (p.spines) {
        for (auto [x, h] : {std::pair{-6.0, 34.0}, {12.0, 28.0}}) {
            // The tip is 8 behind the horn's centre, so the horns sweep backwards, reaching y = 96
            // and 90.
            Shape horn = polygon({{x - 6, 62}, {x + 6, 60}, {x - 8, 62 + h}});
            inked(c, horn, Color::hex(0x2a2030), 2.5);
        }
    }
}

void paintHairFlow(Canvas& c, const Palette& p) {
    // Long locks streaming back from the head, split into three strands at the ends.
    Shape hair = polygon({{0, 14}, {-30, 10}, {-70, -20}, {-100, -60}, {-84, -58}, {-96, -90}, {-70, -62}, {-72, -96},
                          {-50, -56}, {-20, -26}, {6, -10}});
    toned(c, hair, p.hair, p.hairShade, {0, -1}, 30);
    for (double k : {0.3, 0.6}) c.fill(capsule({-10, 4 - k * 20}, {-80, -50 - k * 30}, 1.3, 1.3), p.hairShade);
}

void paintUpperArm(Canvas& c, const Palette& p, bool isBack) {
    // Parts of the far arm are darkened so they recede behind the body; the lower arm and hand use
    // the same 0.22 and must stay in step with it.
    const Color s = isBack ? p.skinTone.darker(0.22) : p.skinTone;
    // The capsule is as long as the bone and ends with radius 7, the radius at which the lower arm
    // starts, so the elbow has no step when it bends.
    toned(c, capsule({0, 0}, {0, -kUpperArm}, 9, 7), s, s.darker(0.14), {-1, 0}, 3);
    Shape armlet = capsule({0, -18}, {0, -28}, 9.5, 9);
    inked(c, armlet, isBack ? p.gold.darker(0.25) : p.gold, 2);
}

void paintLowerArm(Canvas& c, const Palette& p, bool isBack) {
    const Color s = isBack ? p.skinTone.darker(0.22) : p.skinTone;
    toned(c, capsule({0, 0}, {0, -kLowerArm}, 7, 6), s, s.darker(0.14), {-1, 0}, 3);
    Shape bangle = capsule({0, -42}, {0, -50}, 7.5, 7.5);
    inked(c, bangle, isBack ? p.gold.darker(0.25) : p.gold, 2);
}

void paintHand(Canvas& c, const Palette& p, bool isBack) {
    const Color s = isBack ? p.skinTone.darker(0.22) : p.skinTone;
    Shape hand = unite(ellipse({2, -8}, 8, 9), polygon({{-4, -12}, {8, -12}, {6, -24}, {-2, -22}}));
    inked(c, hand, s);
    for (double x : {-3.0, 2.0, 7.0}) c.fill(polygon({{x - 1.5, -21}, {x, -28}, {x + 1.5, -21}}), p.scaleShade);
}

void paintStaff(Canvas& c, const Palette& p) {
    // Along +x from the hand: shaft, then a coiled serpent head holding an orb at the top.
    Shape shaft = capsule({-150, 0}, {170, 0}, 4.5, 5.5);
    Shape coil = unite(ellipse({182, 0}, 16, 12), polygon({{176, 10}, {224, 22}, {232, 12}, {200, 0}}));
    Shape orb = circle({214, -8}, 13);
    // The glow goes down first, so that only the part outside the shaft and serpent head remains
    // visible; the orb itself is painted on top near the end.
    c.fill(orb, p.orb.withAlpha(80), 10);
    c.fill(unite(shaft, coil), kInk, 3);
    c.fill(shaft, Color::hex(0x3a2a22));
    for (double x = -140; x < 160; x += 30) c.fill(capsule({x, -4.5}, {x + 10, 4.5}, 1.2, 1.2), p.gold);
    c.fill(coil, p.gold);
    c.fill(intersect(coil, halfPlane({0, -1}, 2)), p.gold.darker(0.25));
    c.fill(circle({226, 16}, 2.5), kInk);
    inked(c, orb, p.orb, 2.5);
    c.fill(circle({210, -3}, 4), Color::hex(0xffffff, 220));
}

// Magic effects relative to the box origin (hips height).
void paintArc(Canvas& c, Color col) {
    // The inner circle is shifted back and up, so the crescent is thickest ahead and slightly
    // below, where the staff lands. Its front edge reaches x = 150 + 230 = 380.
    Shape arc = intersect(subtract(circle({150, 40}, 230), circle({110, 60}, 214)), halfPlane({1, 0}, 40));
    c.fill(arc, col.withAlpha(110), 6);
    c.fill(arc, Color::hex(0xffffff, 230));
}
void paintBolt(Canvas& c, Color col) {
    // A serpent of light: a wavy beam with a fanged head at its far end.
    std::vector<Vec> top, bottom;
    for (int i = 0; i <= 20; ++i) {
        // The 21 samples run from x = 180 to 740 while the centre line waves 22 about y = 60 and
        // the half width grows from 6 to 16.
        const double x = 180 + i * 28.0, y = 60 + 22 * std::sin(i * 0.9), r = 6 + i * 0.5;
        top.push_back({x, y + r});
        bottom.push_back({x, y - r});
    }
    std::vector<Vec> pts = top;
    // The lower edge is added in reverse so the points walk once round the beam; in forward order
    // the outline would cross itself.
    pts.insert(pts.end(), bottom.rbegin(), bottom.rend());
    Shape beam = polygon(pts);
    // The head starts at 730, before the beam ends at 740, so the two join without a gap. Its tip
    // at 790 matches the far side of the bolt's hit box.
    Shape head = polygon({{730, 40}, {790, 62}, {730, 96}, {748, 66}});
    Shape all = unite(beam, head);
    c.fill(all, col.withAlpha(90), 10);
    c.fill(all, col.withAlpha(200), 3);
    c.fill(all, Color::hex(0xffffff, 220));
}
void paintLash(Canvas& c, Color col) {
    Shape swipe = unite(intersect(subtract(ellipse({220, 60}, 230, 120), ellipse({190, 70}, 214, 100)), halfPlane({1, 0}, 60)),
                        intersect(subtract(ellipse({220, 20}, 220, 100), ellipse({190, 30}, 206, 84)), halfPlane({1, 0}, 80)));
    c.fill(swipe, col.withAlpha(110), 5);
    c.fill(swipe, Color::hex(0xffffff, 220));
}
void paintGather(Canvas& c, Color col) {
    Shape ring = subtract(circle({0, 60}, 120), circle({0, 60}, 108));
    c.fill(ring, col.withAlpha(90), 8);
    c.fill(ring, col.withAlpha(200));
    // Eight sparks at 45 degree steps, on a radius of 90 and therefore inside the ring, whose
    // inner edge is at 108.
    for (int i = 0; i < 8; ++i) c.fill(circle(Vec{0, 60} + rotated({0, 90}, i * 45.0), 6), Color::hex(0xffffff, 220));
}

void buildRig(Rig& rig) {
    // Bones are given in absolute setup coordinates with a world angle, and a parent has to be
    // added before its children.
    rig.bone("root", "", 0, 0, 0);
    rig.bone(kHips, "root", 0, kHipY, 0);
    rig.bone(kTail[0], kHips, 4, kHipY - 4, -90, 146);
    // Each tail bone starts where the previous piece ends: 176 - 146 = 30 here, then 4 - 110 =
    // -106 and 30 - 4 = 26 for the next. The same numbers appear as the vectors given to
    // paintTail, so change both together.
    rig.bone(kTail[1], kTail[0], 4, 30, 182, 110);
    rig.bone(kTail[2], kTail[1], -106, 26, 178, 100);
    rig.bone(kTail[3], kTail[2], -206, 30, 140, 70);
    rig.bone(kTorsoBone, kHips, 0, kHipY + 4, 90, kTorso);
    rig.bone(kHead, kTorsoBone, 2, kHipY + 8 + kTorso, 90, 60);
    rig.bone(kHair, kHead, -14, kHipY + 8 + kTorso + 50, 200, 90);
    for (const auto& [side, sh] : {std::pair{std::string("back"), kShoulderBack}, {std::string("front"), kShoulderFront}}) {
        rig.bone("upper_arm_" + side, kTorsoBone, sh.x, sh.y, -90, kUpperArm);
        rig.bone("lower_arm_" + side, "upper_arm_" + side, sh.x, sh.y - kUpperArm, -90, kLowerArm);
        rig.bone("hand_" + side, "lower_arm_" + side, sh.x, sh.y - kUpperArm - kLowerArm, -90, 14);
    }
    // The setup angle is 0 although the hand points down, because the staff art lies along +x;
    // pose() relies on this when it solves the hand's rotation.
    rig.bone("weapon", "hand_front", kShoulderFront.x, kShoulderFront.y - kUpperArm - kLowerArm - 10, 0, 80);
    // A child of the root rather than of the hips: pose() gives it the hips' shift but not their
    // turn, so effects and attack boxes stay level when the body tilts.
    rig.bone(kBoxOrigin, "root", 0, kHipY, 0);

    // Slots are listed back to front. The hair and rear tail lie behind everything, and the front
    // arm comes after the effects so that it stays visible over them.
    rig.slot("hair", kHair).shows("hair");
    rig.slot("tail4", kTail[3]).shows("tail4");
    rig.slot("tail3", kTail[2]).shows("tail3");
    rig.slot("tail2", kTail[1]).shows("tail2");
    rig.slot("upper_arm_back", "upper_arm_back").shows("upper_arm_back");
    rig.slot("lower_arm_back", "lower_arm_back").shows("lower_arm_back");
    rig.slot("hand_back", "hand_back").shows("hand_back");
    rig.slot("tail1", kTail[0]).shows("tail1");
    rig.slot("coil", kTail[0]).shows("coil");
    rig.slot("pelvis", kHips).shows("pelvis");
    rig.slot("torso", kTorsoBone).shows("torso");
    rig.slot("head", kHead).shows("head");
    // No part is shown here by default; the takes name the effect to display for a span of time.
    // The attack_box slot follows the same pattern.
    rig.slot("fx", kBoxOrigin);
    rig.slot("upper_arm_front", "upper_arm_front").shows("upper_arm_front");
    rig.slot("lower_arm_front", "lower_arm_front").shows("lower_arm_front");
    rig.slot("weapon", "weapon").shows("weapon");
    rig.slot("hand_front", "hand_front").shows("hand_front");
    rig.slot("body_box", kHips).shows("body_box");
    rig.slot("attack_box", kBoxOrigin);

    for (const Palette& p : palettes()) {
        // The painters hold p by reference, and p lasts for one pass of the loop, so a painter
        // must not be kept and called after that.
        auto add = [&](const std::string& slot, const Window& w, const Painter& paint) {
            const std::string path = "lamia/" + p.skin + "/" + slot;
            rig.part(slot, slot, p.skin, path, w, paint);
            if (p.skin == "normal") rig.part(slot, slot, "default", path, w, paint);
        };
        // A window gives left, bottom, right and top around the bone origin and needs room for the
        // ink. The piece ends at -146 - 30 = -176, exactly on the ground for an origin at y = 176,
        // and the window continues to -190.
        add("tail1", {-60, -190, 60, 50}, [&](Canvas& c) { paintTail(c, p, {0, -146}, 36, 30, {1, 0}, false); });
        add("coil", {-40, -190, 100, -90}, [&](Canvas& c) { paintCoil(c, p); });
        // The belly faces down because this piece lies flat: its origin is 30 above the ground and
        // its radius there is 30. The window goes up to 70 to hold the spines, whose tips reach
        // about 46.
        add("tail2", {-150, -50, 50, 70}, [&](Canvas& c) { paintTail(c, p, {-110, -4}, 30, 24, {0, -1}, true); });
        add("tail3", {-140, -50, 40, 60}, [&](Canvas& c) { paintTail(c, p, {-100, 4}, 24, 16, {0, -1}, true); });
        add("tail4", {-90, -30, 30, 90}, [&](Canvas& c) { paintTail(c, p, {-54, 45}, 16, 4, {1, -1}, false); });
        add("pelvis", {-50, -40, 50, 30}, [&](Canvas& c) { paintHips(c, p); });
        add("torso", {-40, -45, 40, 125}, [&](Canvas& c) { paintTorso(c, p); });
        add("head", {-40, -20, 45, 110}, [&](Canvas& c) { paintHead(c, p); });
        add("hair", {-115, -110, 20, 30}, [&](Canvas& c) { paintHairFlow(c, p); });
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            add("upper_arm_" + side, {-20, -75, 20, 15}, [&](Canvas& c) { paintUpperArm(c, p, isBack); });
            add("lower_arm_" + side, {-20, -65, 20, 15}, [&](Canvas& c) { paintLowerArm(c, p, isBack); });
            add("hand_" + side, {-15, -35, 15, 5}, [&](Canvas& c) { paintHand(c, p, isBack); });
        }
        add("weapon", {-160, -45, 255, 45}, [&](Canvas& c) { paintStaff(c, p); });
    }
    // Spells keep the normal skin's green glow; the upgraded orb is violet, so its spells are too.
    for (const Palette& p : palettes()) {
        const std::string base = "lamia/" + p.skin + "/";
        // Several effects share the one slot, so each is registered under its own key instead of
        // the slot's name as add() does.
        rig.part("fx", kFxArc, p.skin, base + kFxArc, {-100, -220, 400, 300}, [&](Canvas& c) { paintArc(c, p.orb); });
        rig.part("fx", kFxBolt, p.skin, base + kFxBolt, {150, 0, 810, 120}, [&](Canvas& c) { paintBolt(c, p.orb); });
        rig.part("fx", kFxLash, p.skin, base + kFxLash, {0, -100, 470, 200}, [&](Canvas& c) { paintLash(c, p.orb); });
        rig.part("fx", kFxGather, p.skin, base + kFxGather, {-140, -80, 140, 200}, [&](Canvas& c) { paintGather(c, p.orb); });
        if (p.skin == "normal") {
            rig.part("fx", kFxArc, "default", base + kFxArc, {-100, -220, 400, 300}, [&](Canvas& c) { paintArc(c, p.orb); });
            rig.part("fx", kFxBolt, "default", base + kFxBolt, {150, 0, 810, 120}, [&](Canvas& c) { paintBolt(c, p.orb); });
            rig.part("fx", kFxLash, "default", base + kFxLash, {0, -100, 470, 200}, [&](Canvas& c) { paintLash(c, p.orb); });
            rig.part("fx", kFxGather, "default", base + kFxGather, {-140, -80, 140, 200}, [&](Canvas& c) { paintGather(c, p.orb); });
        }
    }

    // Boxes are in setup coordinates measured from the ground. This one hangs on the hips, so it
    // moves and turns with them when she falls.
    rig.worldBox("body_box", "body_box", -50, 0, 54, 400);
    rig.worldBox("attack_box", kHitStrike, 90, 60, 460, 380);
    // Starts well beyond the visible beginning of the beam at 180. Box and beam ride on the same
    // bone: in attack_far the hips are 30 forward, so the box covers 400 to 820 during the blow.
    rig.worldBox("attack_box", kHitBolt, 370, 40, 790, 320);
    rig.worldBox("attack_box", kHitLash, 60, 20, 470, 300);
    rig.worldBox("attack_box", kHitCounter, 40, 40, 470, 360);
}

// Poses ---------------------------------------------------------------------------

struct Body {
    // An offset from the setup position, not a place in the world. The angles below are degrees
    // added to the setup pose, relative to the parent bone, except tail[0] and staff, which pose()
    // corrects for the turn of the body.
    Vec hips{0, 0};
    double hipsTurn = 0, torso = 0, head = 0, hair = 0;
    double tail[4] = {0, 0, 0, 0};
    double uaF = 0, laF = 0, uaB = 0, laB = 0, hB = 0;
    double staff = 90; // world angle of the staff
};

// The one place where a Body becomes bone values; a new Body field has no effect until it is
// applied here.
Pose pose(const Body& b) {
    Pose p;
    p.t(kHips, b.hips.x, b.hips.y).r(kHips, b.hipsTurn).r(kTorsoBone, b.torso).r(kHead, b.head).r(kHair, b.hair);
    p.t(kBoxOrigin, b.hips.x, b.hips.y);
    // tail1 hangs from the hips; undo their turn so the tail stays on the ground.
    p.r(kTail[0], b.tail[0] - b.hipsTurn);
    for (int i = 1; i < 4; ++i) p.r(kTail[i], b.tail[i]);
    p.r("upper_arm_front", b.uaF).r("lower_arm_front", b.laF);
    // The hand takes whatever rotation is left after its parents, so the staff points where the
    // pose says however the arm moves. In stance() the parents add up to -4 + 24 + 66 = 86 and the
    // staff wants 86, so the hand gets 0.
    p.r("hand_front", bosskit::tidy(b.staff - (b.hipsTurn + b.torso + b.uaF + b.laF)));
    p.r("upper_arm_back", b.uaB).r("lower_arm_back", b.laB).r("hand_back", b.hB);
    return p;
}

// Upright, swaying a little; the staff planted upright in front, the free hand raised in a spell gesture.
Body stance() {
    Body b;
    b.hips = {0, -8};
    b.torso = -4;
    b.head = 4;
    b.hair = 6;
    b.uaF = 24; b.laF = 66;
    b.uaB = 40; b.laB = 80; b.hB = 20;
    b.staff = 86;
    return b;
}
Body at(Body b, double x, double y) {
    // Replaces the offset instead of adding to it: at(stance(), 4, -16) sinks the hips 8 below the
    // stance's -8, not 16. The Body is passed by value, so the caller's pose is unchanged.
    b.hips = {x, y};
    return b;
}
Body tail(Body b, double t0, double t1, double t2, double t3) {
    b.tail[0] = t0; b.tail[1] = t1; b.tail[2] = t2; b.tail[3] = t3;
    return b;
}
// Leaning forward over the tail, the body reaching ahead by dx.
Body lean(double dx, double torso) {
    Body b = stance();
    b.hips = {dx, -20};
    b.torso = torso;
    b.head = 10;
    b.hair = -10;
    // Swings the foot of the tail forward in proportion to the reach, 6 degrees for dx = 50, so it
    // follows the hips. A negative torso angle leans her forward.
    b.tail[0] = dx * 0.12;
    return b;
}
// Lying back on her coils, head towards x < 0.
Body lying() {
    Body b = stance();
    b.hips = {-20, -120};
    // Together with torso = 4 this brings the upright trunk from 90 to 176 degrees, almost flat
    // with the head at the back.
    b.hipsTurn = 82;
    b.torso = 4;
    b.head = -14;
    b.hair = 30;
    b.uaF = 150; b.laF = 10;
    b.uaB = 170; b.laB = 20;
    b.staff = 170;
    // Puts the hips 180 - 150 = 30 above the ground. With the angles below, the tail pieces point
    // at 0, 358, 4 and 356 degrees, so the whole tail lies nearly level in front.
    b.hips = {-20, -150};
    // The tail flips forward along the ground in front of her.
    b.tail[0] = 90; b.tail[1] = 86; b.tail[2] = 10; b.tail[3] = 30;
    return b;
}

void idleAndMoves(Figure& f) {
    const Body s = stance();
    Body sway = tail(at(s, 4, -16), 2, -2, 4, 14);
    sway.torso = -8; sway.hair = 12; sway.uaB = 46;
    // The first and last keys are the same pose, so the loop has no jump.
    Take(f, "idle").key(0, pose(s)).key(0.8, pose(sway)).key(1.6, pose(s));
    // Slithering: waves run down the tail while the body glides.
    auto wave = [&](double ph) {
        // All parts share one phase. The tail pieces are 1 radian apart and their swing grows from
        // 4 to 16 degrees, so the ripple is strongest at the tip.
        Body b = at(s, 6, -10 + 6 * std::sin(ph));
        b.torso = -10;
        b.hair = -6;
        b.tail[0] = 4 * std::sin(ph);
        b.tail[1] = 8 * std::sin(ph + 1);
        b.tail[2] = 12 * std::sin(ph + 2);
        b.tail[3] = 16 * std::sin(ph + 3);
        return b;
    };
    {
        Take t(f, "move");
        // The phase advances a quarter turn per key, so the fifth key at 0.8 s repeats the first
        // and the cycle closes. Linear curves keep the glide from easing at each key.
        for (int i = 0; i <= 4; ++i) t.key(i * 0.2, pose(wave(i * 1.5708)), Curve::linear());
    }
    {
        Take t(f, "back");
        for (int i = 0; i <= 4; ++i) {
            // The negative phase plays the wave in reverse, and the torso tilts back instead of
            // forward.
            Body b = wave(-i * 1.5708);
            b.torso = 6;
            t.key(i * 0.2, pose(b), Curve::linear());
        }
    }
    // Rises from a coil on the ground with a ring of magic.
    Body low = tail(at(s, 0, -110), 0, 10, 20, 30);
    low.torso = -30; low.head = 20; low.uaB = 0; low.laB = 10; low.staff = 40;
    Body raise = at(s, 0, 10);
    raise.uaB = 160; raise.laB = 10; raise.staff = 96;
    // The effect lasts from 0.3 to 1.0 s, around the raised pose held from 0.5 to 0.9 s. It is a
    // trail and not a blow because it carries no hit box.
    Take(f, "appear").key(0, pose(low)).key(0.5, pose(raise), Curve::easeOut()).key(0.9, pose(raise)).key(1.2, pose(s))
        .trail(kFxGather, 0.3, 1.0);
}

void hurtAndFalls(Figure& f) {
    const Body s = stance();
    Body recoil = tail(at(s, -14, -6), -4, 0, 0, 10);
    recoil.torso = 16; recoil.head = 14; recoil.hair = 20;
    recoil.uaF = 40; recoil.staff = 110;
    recoil.uaB = 110; recoil.laB = 30;
    Take(f, "attacked").key(0, pose(s), Curve::easeOut()).key(0.08, pose(recoil)).key(0.4, pose(s));
    Body guard = at(s, -10, -16);
    guard.torso = 4;
    guard.uaF = 60; guard.laF = 50; guard.staff = 10;
    guard.uaB = 80; guard.laB = 60;
    Take(f, "block_attack").key(0, pose(s), Curve::easeOut()).key(0.08, pose(guard)).key(0.36, pose(guard))
        .key(0.55, pose(s));

    // Falls: the game slides her back from 0.1 to 0.73 s; she lies on her coils by 0.73 s.
    const Body down = lying();
    // Only 12 higher than the lying pose, for a small rebound after the landing.
    Body bounce = at(down, -20, -138);
    Body half = at(s, -10, -70);
    half.hipsTurn = 40; half.torso = -30; half.head = 10;
    half.uaF = 60; half.staff = 60;
    auto getUp = [&](Take& t, double t0) {
        // Appends to a take that must already have her down before t0. With t0 = 0.8 she settles
        // at 0.9, lies until 1.25, is half up at 1.55 and stands at 1.8.
        t.key(t0, pose(bounce)).key(t0 + 0.1, pose(down)).key(t0 + 0.45, pose(down)).key(t0 + 0.75, pose(half))
            .key(t0 + 1.0, pose(s));
    };
    {
        Body toppling = at(recoil, -20, -40);
        toppling.hipsTurn = 40;
        Take t(f, "fall01");
        t.key(0, pose(s), Curve::easeOut()).key(0.1, pose(recoil)).key(0.45, pose(toppling), Curve::easeIn())
            .key(0.73, pose(down));
        getUp(t, 0.8);
    }
    {
        // Thrown up off her coils, the tail flung about, then down.
        Body flung = tail(at(recoil, -30, 40), -20, -20, 30, 50);
        // Added to the recoil's torso angle of 16, so the trunk tips back 46 degrees while the
        // hips are 40 above their setup height.
        flung.hipsTurn = 30;
        Take t(f, "fall02");
        t.key(0, pose(s), Curve::easeOut()).key(0.1, pose(recoil)).key(0.35, pose(flung), Curve::easeOut())
            .key(0.73, pose(down), Curve::easeIn());
        getUp(t, 0.8);
    }
    Body dead = down;
    dead.head = -24; dead.staff = 200; dead.tail[3] = -40;
    // The body lands at 0.8 s, lifts by 10 and settles by 0.96 s. The final pose is held and there
    // is no getUp, so the take ends on the ground.
    Take(f, "die01").key(0, pose(s), Curve::easeOut()).key(0.1, pose(recoil)).key(0.5, pose(at(recoil, -20, -40)))
        .key(0.8, pose(dead), Curve::easeIn()).key(0.88, pose(at(dead, -20, -140))).key(0.96, pose(dead))
        .key(1.5, pose(dead));
    // die02: slumps forward over her coils.
    Body slump = tail(at(s, 30, -150), -90, 88, 6, -20);
    // The mirror of lying(): the trunk drops to 90 - 82 = 8 degrees, face forward. The tail angles
    // lay the first three pieces out behind her at about 180 degrees and leave the tip raised.
    slump.hipsTurn = -82; slump.torso = 0; slump.head = -10; slump.hair = 40;
    slump.uaF = -20; slump.laF = 0; slump.staff = -10;
    slump.uaB = -10; slump.laB = 0;
    Take(f, "die02").key(0, pose(s), Curve::easeOut()).key(0.14, pose(recoil)).key(0.6, pose(at(s, 0, -60)))
        .key(1.1, pose(slump), Curve::easeIn()).key(1.6, pose(slump));
}

void attacks(Figure& f) {
    const Body s = stance();
    // attack: raises the staff and brings it down in front in a shining arc.
    Body high = at(s, -10, 0);
    high.torso = 6; high.uaF = 160; high.laF = 10; high.staff = 120;
    Body strike = lean(50, -22);
    strike.uaF = 80; strike.laF = 0; strike.staff = -20;
    // The blow opens at 0.33 s, while the staff is still coming down, and closes at 0.48 s inside
    // the hold that lasts to 0.55 s. Moving a key means moving the blow's times as well.
    Take(f, "attack").key(0, pose(s)).key(0.25, pose(high), Curve::easeIn()).key(0.38, pose(strike), Curve::easeOut())
        .key(0.55, pose(strike)).key(0.85, pose(s))
        .blow(kHitStrike, 0.33, 0.48, kFxArc);
    // attack_far: points the orb ahead and looses a serpent of light.
    Body aim = at(s, -16, 0);
    aim.torso = 8; aim.uaF = 100; aim.laF = 10; aim.staff = 70;
    aim.uaB = 150; aim.laB = 20;
    Body loose = lean(30, -14);
    loose.uaF = 90; loose.laF = 0; loose.staff = 10;
    loose.uaB = 100; loose.laB = 0;
    Take(f, "attack_far").key(0, pose(s)).key(0.4, pose(aim)).key(0.55, pose(loose), Curve::easeOut())
        .key(0.9, pose(loose)).key(1.2, pose(s))
        .trail(kFxGather, 0.1, 0.5).blow(kHitBolt, 0.56, 0.8, kFxBolt);
    // attack_charge: coils low and springs forward, slashing with claws of magic.
    Body coil = tail(at(s, -20, -70), 0, 8, 14, 20);
    coil.torso = -30; coil.uaB = -30; coil.laB = 60; coil.staff = 60;
    Body spring = lean(90, -36);
    // Lifts the hips from lean()'s -20, so she rises 60 from the coiled pose at -70 as she
    // springs.
    spring.hips.y = -10;
    spring.uaB = 90; spring.laB = 0; spring.hB = -20;
    Take(f, "attack_charge").key(0, pose(s)).key(0.3, pose(coil), Curve::easeIn()).key(0.44, pose(spring), Curve::easeOut())
        .key(0.6, pose(spring)).key(1.0, pose(s))
        .blow(kHitLash, 0.4, 0.56, kFxLash);
    // attack_counter: recoils (the game slides her back 0-0.2 s), gathers power, then
    // lunges with a staff thrust while the game slides her forward (1.2-1.4 s).
    Body dodge = tail(at(s, -20, -30), 0, 0, 0, 20);
    dodge.torso = 16; dodge.uaB = 120;
    Body gather = at(s, -10, -10);
    gather.uaF = 150; gather.laF = 20; gather.staff = 100;
    gather.uaB = 150; gather.laB = 30;
    Body thrust = lean(70, -30);
    thrust.uaF = 90; thrust.laF = 0; thrust.staff = 0;
    // The gather pose drifts slightly until 1.1 s so that she doesn't freeze. The thrust is
    // reached at 1.26 s and held to 1.5 s, which covers the end of the blow at 1.42 s.
    Take(f, "attack_counter").key(0, pose(s), Curve::easeOut()).key(0.2, pose(dodge)).key(0.5, pose(gather))
        .key(1.1, pose(at(gather, -16, -4))).key(1.26, pose(thrust), Curve::easeOut()).key(1.5, pose(thrust))
        .key(1.8, pose(s))
        .trail(kFxGather, 0.4, 1.15).blow(kHitCounter, 1.2, 1.42, kFxArc);
}

} // namespace

void addLamia(Content& c) {
    Figure& fig = c.figure("lamia", c.book("lamia", "menu"));
    // The default skin isn't listed; buildRig fills it with the parts of "normal".
    fig.skins = {"normal", "upgraded"};
    // Has to come before the takes, which refer to the bones, boxes and effects created here by
    // name.
    buildRig(*fig.rig);
    fig.rig->author().bounds(-290, 0, 1090, 430);
    idleAndMoves(fig);
    hurtAndFalls(fig);
    attacks(fig);
    fig.notes = {
        "Design: a snake-bodied sorceress facing right, about 230 points tall in the game: human torso with gold "
        "breast armour and collar, serpent eyes, long violet hair, gold circlet, an emerald tail with a pale banded "
        "belly that rests on the ground under her (the origin) and curls up behind, a serpent staff with a green "
        "orb. upgraded: crimson and black scales, silver hair, black horns, gold spines along the tail, violet orb "
        "and spells.",
        "Kept in anims/menu: the level map shows her as a boss figure while only the menu set is loaded.",
        "Blows: attack 1 (staff arc, 0.33-0.48 s); attack_far 1 (serpent bolt, 0.56-0.8 s, reaches the whole far "
        "range 300-500 x 0.8); attack_charge 1 (lunge and claw lash, 0.4-0.56 s); attack_counter 1 (thrust "
        "1.2-1.42 s, inside the game's forward slide 1.2-1.4 s, after the backward slide 0-0.2 s).",
        "Timing: fall01/fall02 lie on her coils by 0.73 s (slide 0.1-0.73 s) and rise by 1.8 s.",
    };
}

} // namespace animgen
