// Fenrir: a huge four-legged ice wolf with a frosty mane, ice crystals along its
// back and glowing eyes. Its animations follow its own state set: pounce, claws,
// bite, a five-blow frost breath, a leap out of sight and a dive back down, a
// whirling spin, an ice burst, falls, death and the howl of its special attack.
#include <cmath>
#include <string>
#include <vector>

#include "animgen/boss_kit.h"

namespace animgen {
namespace {

using namespace artkit;
using bosskit::inked;
using bosskit::kLine;
using bosskit::LimbAngles;
using bosskit::solveLimb;
using bosskit::Take;
using bosskit::tidy;
using bosskit::toned;

// Setup geometry (world points at authoring size).
const Vec kHips{-190, 270}, kChest{110, 290}, kNeck{170, 330}, kHead{250, 400}, kJaw{262, 380};
const Vec kTail{-250, 300};
// Leg reach against the setup stance: a front leg is 115 + 110 = 225 long for a drop of 220 from
// joint to paw, and a hind leg 235 for about 211, so both start slightly bent. Shortening a front
// leg by more than 5 would put its setup paw out of reach.
constexpr double kUpperFront = 115, kLowerFront = 110, kThigh = 115, kShin = 120, kPawY = 30;

// One leg as solveLimb and the rig need it. The joint is a world point at setup, not an offset
// from the parent; pose() subtracts the parent's own setup point to carry it along.
struct LegDef {
    std::string upper, lower, paw, parent;
    Vec joint;
    double l1, l2;
    double bend; // solveLimb bend sign: front elbows point back, hind knees forward
};
// The index has a fixed meaning shared with kPawSetup, Body::paw and the loops: 0 and 1 are front
// legs, 2 and 3 hind legs, and odd numbers are the far side. Tests such as i < 2 and i % 2 depend
// on it, so reordering one table breaks the others.
const LegDef kLegs[4] = {
    {"front_upper_f", "front_lower_f", "front_paw_f", "chest", {150, 250}, kUpperFront, kLowerFront, -1},
    {"front_upper_b", "front_lower_b", "front_paw_b", "chest", {116, 250}, kUpperFront, kLowerFront, -1},
    {"hind_upper_f", "hind_lower_f", "hind_paw_f", "hips", {-176, 240}, kThigh, kShin, 1},
    {"hind_upper_b", "hind_lower_b", "hind_paw_b", "hips", {-210, 240}, kThigh, kShin, 1},
};
// Setup paw positions: front legs straight down, hind paws a little behind the hips.
const Vec kPawSetup[4] = {{150, kPawY}, {116, kPawY}, {-200, kPawY}, {-234, kPawY}};

// Anchor for effects and attack boxes. It hangs from root, outside the mirrored pivot, and pose()
// moves it by the hips offset without turning it.
const std::string kBoxOrigin = "box_origin";
const std::string kHitPounce = "hit_pounce", kHitClaw = "hit_claw", kHitBite = "hit_bite", kHitBreath = "hit_breath",
                  kHitDive = "hit_dive", kHitSpin = "hit_spin", kHitIce = "hit_ice";
const std::string kFxBreath = "frost_breath", kFxClaw = "claw_slash", kFxSpikes = "ice_spikes", kFxRing = "frost_ring",
                  kFxSpikesBack = "ice_spikes_back", kFxRingBack = "frost_ring_back",
                  kFxAura = "howl_aura", kFxSnow = "snow_burst";

const Color kFur = Color::hex(0xdce8f4), kFurShade = Color::hex(0x9ab0cc), kFurDark = Color::hex(0x6a80a8);
const Color kIce = Color::hex(0x8ad8ff), kIceDeep = Color::hex(0x3a9ad8), kGlow = Color::hex(0x60f0ff);
const Color kClaw = Color::hex(0xe8fbff);

// Spiky fur edge: a polygon whose outer side zig-zags between two radii around c.
Shape furRing(Vec c, double r0, double r1, double from, double to, int spikes) {
    std::vector<Vec> pts;
    for (int i = 0; i <= spikes * 2; ++i) {
        // Even steps lie on r0 and odd ones on r1, so the edge starts and ends at r0 with one tip
        // per spike. The chest mane, with 11 spikes over 240 degrees, gets 23 edge points about
        // 10.9 degrees apart.
        const double a = from + (to - from) * i / (spikes * 2);
        pts.push_back(c + rotated({i % 2 ? r1 : r0, 0}, a));
    }
    pts.push_back(c);
    return polygon(pts);
}

Shape crystal(Vec base, double angle, double h, double w) {
    const Vec d = rotated({0, 1}, angle), n = rotated({1, 0}, angle);
    return polygon({base - n * w, base + d * (h * 0.7) - n * (w * 0.6), base + d * h, base + d * (h * 0.7) + n * (w * 0.6),
                    base + n * w});
}
void paintCrystal(Canvas& c, const Shape& s) {
    c.fill(s, kInk, 3);
    c.fill(s, kIce);
    c.fill(intersect(s, halfPlane({1, 0.3}, 0)), kIceDeep.lighter(0.2));
}

// Painted in each part's bone frame (setup world axes, bone origin at 0).
void paintBody(Canvas& c) {
    // Hips bone origin: haunch at the back, ribcage forward towards the chest.
    Shape haunch = ellipse({10, 0}, 100, 90);
    Shape ribs = ellipse({170, 10}, 170, 82, 4);
    Shape body = unite(haunch, ribs);
    c.fill(body, kInk, kLine);
    c.fill(body, kFur);
    c.fill(intersect(body, halfPlane({0, 1}, 40)), kFurShade);
    c.fill(intersect(body, halfPlane({0, 1}, 70)), kFurDark);
    c.fill(intersect(body, halfPlane({0, -1}, 50)), Color::hex(0xf4f8ff));
    for (double x : {40.0, 110.0, 180.0}) c.fill(intersect(body, capsule({x, -40}, {x + 30, -70}, 2, 1)), kFurShade);
    // Ice crystals along the spine.
    for (int i = 0; i < 5; ++i) {
        // Crystals stand at x -20, 42, 104, 166 and 228; the remainders vary them without
        // randomness, giving heights 40, 54, 68, 40 and 54.
        const double x = -20 + i * 62.0;
        paintCrystal(c, crystal({x, 80 + (i % 2) * 4.0}, -12, 40 + (i % 3) * 14.0, 14));
    }
}

void paintChest(Canvas& c) {
    // Chest bone origin: deep chest with a shaggy frost mane over the shoulders.
    Shape chest = ellipse({20, -10}, 96, 104);
    Shape mane = furRing({30, 30}, 90, 128, -40, 200, 11);
    c.fill(mane, kInk, kLine);
    c.fill(mane, Color::hex(0xf2fbff));
    c.fill(intersect(mane, subtract(circle({30, 30}, 140), circle({30, 30}, 108))), Color::hex(0xa8e8ff));
    toned(c, chest, kFur, kFurShade, {-1, 0.4}, 40);
    c.fill(intersect(chest, halfPlane({1, -1}, 60)), Color::hex(0xf8fbff));
    for (double y : {-30.0, -60.0}) c.fill(intersect(chest, capsule({60, y}, {100, y - 14}, 2, 1)), kFurShade);
}

void paintNeck(Canvas& c) {
    Shape neck = capsule({-10, -10}, {70, 60}, 56, 46);
    Shape ruff = furRing({20, 20}, 50, 78, 60, 250, 7);
    c.fill(unite(neck, ruff), kInk, kLine);
    c.fill(ruff, Color::hex(0xf2fbff));
    c.fill(neck, kFur);
    c.fill(intersect(neck, halfPlane({-1, 1}, 30)), kFurShade);
}

void paintHead(Canvas& c) {
    // Head bone origin at the back of the skull; the snout points forward.
    Shape skull = ellipse({10, 10}, 58, 48);
    Shape snout = polygon({{30, 36}, {142, 6}, {150, -14}, {40, -26}});
    Shape ears = unite(polygon({{-36, 34}, {-48, 108}, {0, 50}}), polygon({{-6, 44}, {4, 112}, {30, 44}}));
    c.fill(unite(unite(skull, snout), ears), kInk, kLine);
    c.fill(ears, kFur);
    c.fill(polygon({{-30, 42}, {-40, 92}, {-8, 52}}), Color::hex(0x7aa0c8));
    c.fill(unite(skull, snout), kFur);
    c.fill(intersect(unite(skull, snout), halfPlane({0, 1}, 30)), kFurShade);
    c.fill(intersect(snout, halfPlane({0, -1}, 8)), Color::hex(0xf6faff));
    // Nose, upper fangs, a glowing eye under a heavy brow.
    c.fill(ellipse({146, -4}, 9, 8), kInk);
    for (double x : {70.0, 96.0, 120.0}) c.fill(polygon({{x, -20}, {x + 6, -40}, {x + 12, -20}}), kClaw);
    c.fill(polygon({{70, -20}, {76, -40}, {82, -20}}), kInk, 1.5);
    c.fill(polygon({{70, -20}, {76, -40}, {82, -20}}), kClaw);
    Shape eye = ellipse({54, 22}, 14, 8, -14);
    c.fill(eye, kGlow.withAlpha(110), 8);
    inked(c, eye, kGlow, 2);
    c.fill(ellipse({58, 21}, 4, 6), Color::hex(0x0a3a5a));
    c.fill(capsule({30, 36}, {80, 28}, 4, 2.5), kInk);
    // Frost crest between the ears.
    paintCrystal(c, crystal({-14, 50}, 10, 46, 10));
}

// A separate part, because Body's jaw angle turns it: a negative angle drops the front of the jaw
// and opens the mouth. Its rear corners are hidden behind the head, whose slot comes later.
void paintJaw(Canvas& c) {
    Shape jaw = polygon({{-24, 10}, {120, -4}, {126, -16}, {10, -34}, {-30, -12}});
    inked(c, jaw, kFur);
    c.fill(intersect(jaw, halfPlane({0, -1}, 18)), kFurShade);
    for (double x : {40.0, 70.0, 96.0}) c.fill(polygon({{x, -4}, {x + 5, 12}, {x + 10, -4}}), kClaw);
    Shape beard = polygon({{-10, -30}, {-6, -56}, {10, -36}, {20, -60}, {30, -30}});
    inked(c, beard, Color::hex(0xf2fbff), 2.5);
}

void paintPaw(Canvas& c, bool isBack) {
    // The paw bone sits kPawY above the ground, so the ground is at -30 in this frame; kLine
    // leaves room for the ink under the sole.
    const double sole = -kPawY + kLine;
    Shape paw = unite(ellipse({12, sole + 18}, 34, 20), circle({0, -6}, 24));
    inked(c, paw, isBack ? kFurShade : kFur);
    for (double x : {26.0, 38.0, 48.0}) {
        Shape claw = polygon({{x - 4, sole + 6}, {x + 10, sole}, {x + 2, sole + 12}});
        inked(c, claw, kClaw, 2);
    }
}

// The fixed 160 must equal the tail1 bone's setup angle in buildRig, since parts are painted in
// world axes; paintTailTip's 150 pairs with tail2 in the same way.
void paintTail(Canvas& c, double length, double r0, double r1) {
    // A bushy tail along the bone direction (world 160 degrees at setup: back and a little up).
    const Vec d = rotated({1, 0}, 160);
    Shape tail = unite(capsule({0, 0}, d * length, r0, r1), furRing(d * (length * 0.6), r1 * 0.8, r1 * 1.5, 110, 250, 4));
    c.fill(tail, kInk, kLine);
    c.fill(tail, kFur);
    c.fill(intersect(tail, halfPlane(rotated(d, 90), 4)), kFurShade);
}
void paintTailTip(Canvas& c) {
    const Vec d = rotated({1, 0}, 150);
    Shape tip = unite(capsule({0, 0}, d * 90, 30, 10), furRing(d * 60, 22, 40, 100, 260, 4));
    c.fill(tip, kInk, kLine);
    c.fill(tip, Color::hex(0xf2fbff));
    c.fill(intersect(tip, halfPlane(d, 60)), Color::hex(0xa8e8ff));
}

// Effects, relative to the box origin (hips height at x = 0).
void paintBreath(Canvas& c) {
    // A widening cone of frost from the mouth.
    Shape cone = polygon({{400, 150}, {800, 210}, {1230, 190}, {1230, -80}, {800, -30}, {400, 110}});
    // The narrow end begins at x 400, y 110 to 150, which is world y 380 to 420. That is level
    // with the end of the snout: the head bone at (250, 400) plus a 150-long snout reaches x 400.
    c.fill(cone, Color::hex(0x9ae8ff, 80), 12);
    c.fill(cone, Color::hex(0xc8f4ff, 150));
    c.fill(polygon({{420, 138}, {820, 160}, {1200, 110}, {1200, 0}, {820, 40}, {420, 122}}), Color::hex(0xffffff, 200));
    for (int i = 0; i < 9; ++i) {
        const Vec p{520 + i * 80.0, 40 + 60 * std::sin(i * 1.7)};
        c.fill(crystal(p, i * 40.0, 22, 7), Color::hex(0xffffff, 230));
    }
}
void paintClaw(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        const double dy = i * 30.0;
        // Subtracting a slightly smaller, shifted circle leaves a crescent, about 38 wide at its
        // right edge (530 against 492) and gone on the left; the three copies step down 30 at a
        // time.
        Shape s = intersect(subtract(circle({300, 60 - dy}, 230), circle({270, 76 - dy}, 222)), halfPlane({1, 0}, 160));
        c.fill(s, Color::hex(0x9ae8ff, 120), 5);
        c.fill(s, Color::hex(0xffffff, 230));
    }
}
// Height and tilt come from x, so neighbours differ but the picture is repeatable. Heights run
// from 120 to under 210: x 600 gives 222, less two 90s is 42, so 162. The tilt fans outwards from
// the middle: for 40 to 600 the end crystals lean 8.4 degrees away from the centre. The ground is
// 270 below the box origin, hence g.
void paintSpikes(Canvas& c, double x0, double x1) {
    const double g = -kHips.y;
    for (double x = x0; x <= x1; x += 70) {
        const double h = 120 + std::fmod(std::abs(x) * 0.37, 90.0);
        paintCrystal(c, crystal({x, g}, (x - (x0 + x1) / 2) * -0.03, h, 26));
    }
}
void paintRing(Canvas& c) {
    Shape ring = subtract(ellipse({0, 20}, 900, 200), ellipse({0, 30}, 860, 160));
    c.fill(ring, Color::hex(0x9ae8ff, 110), 8);
    c.fill(ring, Color::hex(0xe8fbff, 220));
    for (int i = 0; i < 12; ++i) c.fill(crystal(Vec{-800 + i * 145.0, 20 + 160 * std::sin(i * 0.8)}, i * 30.0, 30, 8), kIce);
}
void paintAura(Canvas& c) {
    for (double r : {260.0, 200.0}) {
        Shape ring = subtract(circle({260, 120}, r), circle({260, 120}, r - 14));
        c.fill(ring, kGlow.withAlpha(90), 8);
        c.fill(ring, Color::hex(0xe8fbff, 200));
    }
}
void paintSnow(Canvas& c) {
    const double g = -kHips.y;
    for (int i = 0; i < 9; ++i) {
        const double x = -240 + i * 96.0, h = 60 + (i % 3) * 40.0;
        Shape puff = ellipse({x, g + h * 0.4}, 70, h * 0.5);
        c.fill(puff, Color::hex(0xc8e8ff, 140), 6);
        c.fill(puff, Color::hex(0xf4fbff, 220));
    }
}

void buildRig(Rig& rig) {
    rig.bone("root", "", 0, 0, 0);
    // The body turns about this point when it whirls (scale -1 mirrors it in place).
    rig.bone("pivot", "root", 0, kHips.y, 0);
    rig.bone("hips", "pivot", kHips.x, kHips.y, 0, 300);
    rig.bone("chest", "hips", kChest.x, kChest.y, 0, 60);
    rig.bone("neck", "chest", kNeck.x, kNeck.y, 40, 100);
    rig.bone("head", "neck", kHead.x, kHead.y, 0, 140);
    rig.bone("jaw", "head", kJaw.x, kJaw.y, 0, 120);
    rig.bone("tail1", "hips", kTail.x, kTail.y, 160, 110);
    const Vec tip = kTail + rotated({110, 0}, 160);
    rig.bone("tail2", "tail1", tip.x, tip.y, 150, 90);
    for (int i = 0; i < 4; ++i) {
        const LegDef& L = kLegs[i];
        // pose() solves this same setup again and applies differences from it, so bone angles and
        // paws must come from these tables; a bone turned by hand here would put planted paws off
        // target.
        const LimbAngles a = solveLimb(L.joint, kPawSetup[i], L.l1, L.l2, L.bend);
        const Vec knee = L.joint + rotated({L.l1, 0}, a.upper);
        rig.bone(L.upper, L.parent, L.joint.x, L.joint.y, tidy(a.upper), L.l1);
        rig.bone(L.lower, L.upper, knee.x, knee.y, tidy(a.lower), L.l2);
        rig.bone(L.paw, L.lower, kPawSetup[i].x, kPawSetup[i].y, 0, 30);
    }
    // Starts at the same point as pivot but under root, so mirroring the body in the spin leaves
    // boxes and effects facing as they were.
    rig.bone(kBoxOrigin, "root", 0, kHips.y, 0);

    // Far-side legs and tail first, then the body, near-side legs, neck and head.
    for (int i : {1, 3}) {
        rig.slot(kLegs[i].upper, kLegs[i].upper).shows(kLegs[i].upper);
        rig.slot(kLegs[i].lower, kLegs[i].lower).shows(kLegs[i].lower);
        rig.slot(kLegs[i].paw, kLegs[i].paw).shows(kLegs[i].paw);
    }
    rig.slot("tail2", "tail2").shows("tail2");
    rig.slot("tail1", "tail1").shows("tail1");
    rig.slot("body", "hips").shows("body");
    rig.slot("neck", "neck").shows("neck");
    rig.slot("chest", "chest").shows("chest");
    for (int i : {0, 2}) {
        rig.slot(kLegs[i].upper, kLegs[i].upper).shows(kLegs[i].upper);
        rig.slot(kLegs[i].lower, kLegs[i].lower).shows(kLegs[i].lower);
        rig.slot(kLegs[i].paw, kLegs[i].paw).shows(kLegs[i].paw);
    }
    rig.slot("jaw", "jaw").shows("jaw");
    rig.slot("head", "head").shows("head");
    rig.slot("fx", kBoxOrigin);
    rig.slot("fx2", kBoxOrigin); // the back half of effects too wide for one atlas image
    rig.slot("body_box", "hips").shows("body_box");
    rig.slot("attack_box", kBoxOrigin);

    auto add = [&](const std::string& slot, const Window& w, const Painter& paint) {
        for (const char* skin : {"normal", "default"}) rig.part(slot, slot, skin, "fenrir/" + slot, w, paint);
    };
    add("body", {-110, -110, 360, 140}, [](Canvas& c) { paintBody(c); });
    add("chest", {-130, -130, 170, 170}, [](Canvas& c) { paintChest(c); });
    add("neck", {-90, -90, 140, 130}, [](Canvas& c) { paintNeck(c); });
    add("head", {-70, -60, 170, 130}, [](Canvas& c) { paintHead(c); });
    add("jaw", {-40, -70, 140, 25}, [](Canvas& c) { paintJaw(c); });
    add("tail1", {-170, -60, 30, 110}, [](Canvas& c) { paintTail(c, 110, 30, 36); });
    add("tail2", {-120, -40, 20, 110}, [](Canvas& c) { paintTailTip(c); });
    for (int i = 0; i < 4; ++i) {
        const bool isBack = i % 2 == 1, front = i < 2;
        const LegDef& L = kLegs[i];
        // Limbs are painted hanging straight down, then turned to their setup angle by the bone.
        auto limb = [&](const std::string& slot, double len, double r0, double r1, double setupWorld) {
            add(slot, {-200, -200, 200, 200}, [=](Canvas& c) {
                const Vec d = rotated({1, 0}, setupWorld);
                Shape s = capsule({0, 0}, d * len, r0, r1);
                const Color base = isBack ? kFurShade : kFur, shade = isBack ? kFurDark : kFurShade;
                c.fill(s, kInk, kLine);
                c.fill(s, base);
                c.fill(intersect(s, halfPlane(rotated(d, -90), r0 * 0.3)), shade);
            });
        };
        const LimbAngles a = solveLimb(L.joint, kPawSetup[i], L.l1, L.l2, L.bend);
        limb(L.upper, L.l1, front ? 30 : 40, front ? 24 : 28, a.upper);
        limb(L.lower, L.l2, front ? 22 : 24, 18, a.lower);
        add(L.paw, {-40, -40, 70, 20}, [isBack](Canvas& c) { paintPaw(c, isBack); });
    }
    rig.part("fx", kFxBreath, "default", "fenrir/fx/breath", {380, -110, 1250, 230}, [](Canvas& c) { paintBreath(c); });
    rig.part("fx", kFxClaw, "default", "fenrir/fx/claw", {100, -220, 560, 320}, [](Canvas& c) { paintClaw(c); });
    rig.part("fx", kFxSpikes, "default", "fenrir/fx/spikes", {10, -290, 680, 20}, [](Canvas& c) { paintSpikes(c, 40, 600); });
    rig.part("fx2", kFxSpikesBack, "default", "fenrir/fx/spikes_back", {-560, -290, 10, 20},
             [](Canvas& c) { paintSpikes(c, -480, -30); });
    // The ring is painted in full twice, through two windows that meet at x 0, so the halves join;
    // they have to be shown for the same times.
    rig.part("fx", kFxRing, "default", "fenrir/fx/ring", {0, -220, 930, 260}, [](Canvas& c) { paintRing(c); });
    rig.part("fx2", kFxRingBack, "default", "fenrir/fx/ring_back", {-930, -220, 0, 260}, [](Canvas& c) { paintRing(c); });
    rig.part("fx", kFxAura, "default", "fenrir/fx/aura", {-20, -160, 540, 400}, [](Canvas& c) { paintAura(c); });
    rig.part("fx", kFxSnow, "default", "fenrir/fx/snow", {-320, -290, 620, -120}, [](Canvas& c) { paintSnow(c); });

    rig.worldBox("body_box", "body_box", -280, 0, 330, 470);
    rig.worldBox("attack_box", kHitPounce, 110, 0, 650, 380);
    rig.worldBox("attack_box", kHitClaw, 100, 20, 610, 400);
    // Boxes are given for the setup pose and ride with kBoxOrigin: at the full lunge, with the
    // hips 160 forward, this one covers x 630 to 1080.
    rig.worldBox("attack_box", kHitBite, 470, 150, 920, 460);
    rig.worldBox("attack_box", kHitBreath, 480, 60, 1220, 420);
    rig.worldBox("attack_box", kHitDive, 280, 0, 920, 320);
    rig.worldBox("attack_box", kHitSpin, -920, 0, 920, 420);
    rig.worldBox("attack_box", kHitIce, -500, 0, 660, 340);
}

// Poses ---------------------------------------------------------------------------

// Paw target: a world point, or (relative) an offset from the leg's joint in the current pose.
struct PawAt {
    Vec p;
    // False plants the paw at p in the world however the body moves; true adds p to the moved
    // joint, so the leg travels with the body, as airborne() needs.
    bool relative = false;
    // Final world angle of the paw, 0 being flat; pose() cancels the turns of the bones above it.
    double turn = 0;
};

// Offsets from the setup figure, except for the paws, which are targets to reach. A default Body
// therefore gives the setup pose with its paws on the ground, and a pose sets just what differs.
// Angles add to whatever turn the parent bone passes down.
struct Body {
    Vec hips{0, 0};
    double hipsTurn = 0, chest = 0, neck = 0, head = 0, jaw = 0, tail1 = 0, tail2 = 0;
    PawAt paw[4] = {{kPawSetup[0]}, {kPawSetup[1]}, {kPawSetup[2]}, {kPawSetup[3]}};
};

// Turns a Body into bone keys. The spine angles go in as they are; for the legs it works out where
// the moved joint is, solves the limb to reach the paw target, and takes away the setup angles and
// the turns already inherited. This is what keeps planted paws still while the hips move, so poses
// should be keyed through here and not by setting leg angles directly.
Pose pose(const Body& b) {
    Pose p;
    p.t("hips", b.hips.x, b.hips.y).r("hips", b.hipsTurn).r("chest", b.chest).r("neck", b.neck).r("head", b.head);
    p.r("jaw", b.jaw).r("tail1", b.tail1).r("tail2", b.tail2);
    p.t(kBoxOrigin, b.hips.x, b.hips.y);
    const Vec hipsAt = kHips + b.hips;
    const Vec chestAt = hipsAt + rotated(kChest - kHips, b.hipsTurn);
    for (int i = 0; i < 4; ++i) {
        const LegDef& L = kLegs[i];
        const bool front = i < 2;
        const double parentTurn = front ? b.hipsTurn + b.chest : b.hipsTurn;
        // A front joint is carried by the hips and then the chest, so it turns by both; a hind
        // joint follows the hips alone.
        const Vec joint = front ? chestAt + rotated(L.joint - kChest, parentTurn) : hipsAt + rotated(L.joint - kHips, parentTurn);
        const Vec target = b.paw[i].relative ? joint + b.paw[i].p : b.paw[i].p;
        const LimbAngles setup = solveLimb(L.joint, kPawSetup[i], L.l1, L.l2, L.bend);
        const LimbAngles now = solveLimb(joint, target, L.l1, L.l2, L.bend);
        // Bone angles are relative to the parent while the solver's are world angles. If the
        // parent has turned 10 and the upper bone must turn 25 in the world, dUpper is 15; a lower
        // bone due 5 then gets 5 - 25 = -20, and a flat paw gets -(10 + 15 - 20) = -5.
        const double dUpper = now.upper - setup.upper - parentTurn;
        const double dLower = now.lower - setup.lower - (parentTurn + dUpper);
        const double dPaw = b.paw[i].turn - (parentTurn + dUpper + dLower);
        p.r(L.upper, tidy(dUpper)).r(L.lower, tidy(dLower)).r(L.paw, tidy(dPaw));
    }
    return p;
}

Body stance() {
    Body b;
    b.hips = {0, -8};
    b.chest = -2;
    b.neck = -6;
    b.head = 4;
    b.tail1 = -6;
    return b;
}
// Replaces the hips offset instead of adding to it: at(s, 0, -16) loses the stance's own -8.
Body at(Body b, double x, double y) {
    b.hips = {x, y};
    return b;
}
// The order is near front, far front, near hind, far hind. The points become world points, but
// turn is kept from the incoming pose, so a caller starting from raised paws has to clear it.
Body paws(Body b, Vec ff, Vec fb, Vec hf, Vec hb) {
    b.paw[0].p = ff; b.paw[1].p = fb; b.paw[2].p = hf; b.paw[3].p = hb;
    for (auto& q : b.paw) q.relative = false;
    return b;
}
// Legs tucked under the body in the air.
Body airborne(Body b, double x, double y) {
    b.hips = {x, y};
    // Offsets about 160 long against a reach of 225 or 235 keep the knees folded, at whatever
    // height the body is.
    b.paw[0] = {{60, -150}, true, -30};
    b.paw[1] = {{30, -160}, true, -40};
    b.paw[2] = {{40, -150}, true, -30};
    b.paw[3] = {{10, -160}, true, -40};
    return b;
}
// Rearing: the chest lifted high, front paws raised in front.
Body rearing(double lift) {
    Body b = stance();
    b.hips = {-10, -20};
    // The two shares add up, so the chest ends turned by the full lift while the neck takes back
    // 0.6 of it: rearing(34) turns the hips 11.9, the chest 22.1 more and the neck -20.4. The hind
    // paws keep their world targets and stay down.
    b.hipsTurn = lift * 0.35;
    b.chest = lift * 0.65;
    b.neck = -lift * 0.6;
    b.head = -10;
    b.jaw = -24;
    b.tail1 = -20;
    b.paw[0] = {{70, -120}, true, -50};
    b.paw[1] = {{40, -140}, true, -60};
    return b;
}
// Crouched low, ready to spring.
Body crouch() {
    Body b = stance();
    b.hips = {-20, -60};
    b.chest = -6;
    b.hipsTurn = 2;
    b.neck = -14;
    b.head = 8;
    b.jaw = -10;
    b.tail1 = 10;
    return b;
}
// Lying on its belly, legs folded.
Body lying(double x) {
    Body b = stance();
    b.hips = {x, -170};
    b.neck = -30;
    b.head = 20;
    b.jaw = -6;
    b.tail1 = 20; b.tail2 = 10;
    b = paws(b, {x + 260, kPawY}, {x + 230, kPawY}, {x + 10, kPawY}, {x - 30, kPawY});
    b.paw[0].turn = b.paw[1].turn = 0;
    return b;
}
// Howling: head thrown back, jaw open.
Body howl() {
    Body b = rearing(14);
    // A fresh PawAt resets relative and turn, which puts the forepaws that rearing() lifted back
    // on the ground.
    b.paw[0] = {kPawSetup[0] + Vec{10, 0}};
    b.paw[1] = {kPawSetup[1] + Vec{-6, 0}};
    b.neck = 40;
    b.head = 30;
    b.jaw = -34;
    b.tail1 = 20;
    return b;
}

void idleAndMoves(Figure& f) {
    const Body s = stance();
    Body breathe = at(s, 0, -16);
    breathe.chest = -4; breathe.neck = -2; breathe.jaw = -8; breathe.tail1 = 6; breathe.tail2 = 10;
    Take(f, "idle").key(0, pose(s)).key(0.8, pose(breathe)).key(1.6, pose(s));
    // Trot: diagonal pairs (near front with far hind) move together.
    auto trot = [&](double phase, double dy) {
        Body b = at(s, 10, -8 + dy);
        b.neck = -10 + dy * 0.3;
        b.tail1 = -10 - dy;
        // The clipped sine lifts one diagonal pair while the other stays at ground height; at
        // phase 0 and pi both pairs are down, with their swings 120 apart.
        const double swing = 60 * std::cos(phase), lift = std::max(0.0, 40 * std::sin(phase));
        const double swing2 = -swing, lift2 = std::max(0.0, -40 * std::sin(phase));
        b.paw[0].p = kPawSetup[0] + Vec{swing, lift};
        b.paw[3].p = kPawSetup[3] + Vec{swing, lift};
        b.paw[1].p = kPawSetup[1] + Vec{swing2, lift2};
        b.paw[2].p = kPawSetup[2] + Vec{swing2, lift2};
        return b;
    };
    {
        Take t(f, "move");
        // 1.5708 is a quarter turn, so the fifth key is a full turn on and repeats the first,
        // closing a 0.6 s loop. The body is 10 higher on the odd keys, when one pair is off the
        // ground.
        for (int i = 0; i <= 4; ++i) t.key(i * 0.15, pose(trot(i * 1.5708, i % 2 ? 0 : -10)), Curve::linear());
    }
    // Entrance: bounds in from behind, lands in a spray of snow and howls.
    Body leap = airborne(s, -360, 180);
    leap.hipsTurn = -8;
    leap.tail1 = 20;
    Body land = crouch();
    // Snow starts 0.03 s before touchdown at 0.45 s, and the aura spans the held howl with 0.05 s
    // to spare at each end.
    Take(f, "appear").key(0, pose(leap), Curve::easeIn()).key(0.45, pose(land), Curve::easeOut())
        .key(0.8, pose(s)).key(1.1, pose(howl())).key(1.8, pose(howl())).key(2.2, pose(s))
        .trail(kFxSnow, 0.42, 0.9).trail(kFxAura, 1.05, 1.85);
}

void hurtAndFalls(Figure& f) {
    const Body s = stance();
    // fall: thrown back onto its haunches (the game slides it back 0.06-1.2 s), collapses, then rises.
    Body hit = at(rearing(24), -30, -20);
    hit.neck = 20; hit.head = 20; hit.jaw = -30;
    Body haunches = hit;
    haunches.hips = {-40, -110};
    haunches.hipsTurn = 24;
    haunches.paw[2] = {kPawSetup[2] + Vec{40, 0}};
    haunches.paw[3] = {kPawSetup[3] + Vec{20, 0}};
    const Body down = lying(-40);
    Body rise = at(crouch(), -20, -50);
    // The lying pose is held to 1.25 s, past the end of the 1.2 s slide, so the wolf does not
    // start to rise while it is still being moved.
    Take(f, "fall").key(0, pose(s), Curve::easeOut()).key(0.1, pose(hit)).key(0.5, pose(haunches))
        .key(0.85, pose(down), Curve::easeIn()).key(1.25, pose(down)).key(1.55, pose(rise)).key(1.85, pose(s));
    // die: a last snarl, the legs give way and it sinks, head dropping to the ground.
    Body dead = lying(-20);
    dead.neck = -50; dead.head = 30; dead.jaw = -14; dead.tail1 = 40; dead.tail2 = 20;
    dead.hipsTurn = -4;
    // The body sinks, bounces by 10 at 1.2 s and settles; at() sets both coordinates, so the -20
    // has to be repeated. The last key is the dead pose, not the stance, so it stays down.
    Take(f, "die").key(0, pose(s), Curve::easeOut()).key(0.15, pose(hit)).key(0.6, pose(haunches))
        .key(1.1, pose(dead), Curve::easeIn()).key(1.2, pose(at(dead, -20, -160))).key(1.3, pose(dead))
        .key(2.0, pose(dead));
}

void attacks(Figure& f) {
    const Body s = stance();
    const Body cr = crouch();
    // near_attack01: rears up and crashes down on its forepaws (the game slides it 1.0-1.13 s).
    Body slam = at(s, 40, -40);
    slam.chest = -10; slam.neck = -20; slam.jaw = -30;
    slam = paws(slam, {360, kPawY}, {320, kPawY}, kPawSetup[2] + Vec{20, 0}, kPawSetup[3]);
    Take(f, "near_attack01").key(0, pose(s)).key(0.5, pose(rearing(28)), Curve::easeOut()).key(0.92, pose(rearing(34)))
        .key(1.06, pose(slam), Curve::easeIn()).key(1.3, pose(slam)).key(1.7, pose(s))
        .blow(kHitPounce, 1.0, 1.2, kFxSnow);
    // near_attack02: two raking claw swipes while it steps in (slide 1.03-1.56 s).
    Body raise = rearing(16);
    raise.paw[0] = {{80, -60}, true, -40};
    Body rake = at(s, 30, -30);
    rake.chest = -8; rake.jaw = -20;
    rake.paw[0] = {{330, kPawY + 20}, false, 20};
    // The second swipe swaps paws: the far one is raised while the near one goes back to the
    // ground, so the two forepaws are not both in the air.
    Body raise2 = raise;
    raise2.paw[1] = {{90, -70}, true, -40};
    raise2.paw[0] = {kPawSetup[0] + Vec{60, 0}};
    Body rake2 = rake;
    rake2.paw[1] = {{320, kPawY + 20}, false, 20};
    rake2.paw[0] = {kPawSetup[0] + Vec{100, 0}};
    // The rake keys at 1.1 and 1.4 s fall 0.05 s into their own blow windows. The 0.15 s between
    // the windows is when the other paw is raised, so moving a rake key means moving its window
    // too.
    Take(f, "near_attack02").key(0, pose(s)).key(0.5, pose(cr)).key(0.95, pose(raise), Curve::easeIn())
        .key(1.1, pose(rake), Curve::easeOut()).key(1.25, pose(raise2)).key(1.4, pose(rake2), Curve::easeOut())
        .key(1.6, pose(rake2)).key(1.95, pose(s))
        .blow(kHitClaw, 1.05, 1.2, kFxClaw).blow(kHitClaw, 1.35, 1.5, kFxClaw);
    // medium_attack: a long lunging bite.
    Body lunge = at(s, 160, -20);
    lunge.chest = -6; lunge.neck = -24; lunge.head = 10; lunge.jaw = -4;
    lunge = paws(lunge, {420, kPawY}, {360, kPawY}, kPawSetup[2] + Vec{60, 0}, kPawSetup[3] + Vec{20, 0});
    Body open = cr;
    open.jaw = -36;
    Take(f, "medium_attack").key(0, pose(s)).key(0.45, pose(open)).key(0.62, pose(lunge), Curve::easeOut())
        .key(0.8, pose(lunge)).key(1.3, pose(s))
        .blow(kHitBite, 0.58, 0.76, kFxClaw);
    // far_attack01: draws breath, then a long blast of frost in five bursts; the last is the strong one.
    Body inhale = at(s, -20, -6);
    inhale.chest = 8; inhale.neck = 24; inhale.head = 14; inhale.jaw = -4;
    Body blast = at(s, 10, -24);
    blast.chest = -6; blast.neck = -12; blast.head = -6; blast.jaw = -40;
    Body blast2 = blast;
    blast2.head = 0; blast2.jaw = -34;
    {
        Take t(f, "far_attack01");
        t.key(0, pose(s)).key(0.6, pose(inhale)).key(0.72, pose(blast), Curve::easeOut());
        for (int i = 0; i < 5; ++i) {
            // Bursts start at 0.72, 0.94, 1.16, 1.38 and 1.60 s. A 0.14 s window leaves 0.08 s
            // with no box before the next, which keeps the blows separate; the last runs for 0.2
            // s.
            const double t0 = 0.72 + i * 0.22;
            t.key(t0 + 0.11, pose(i % 2 ? blast : blast2));
            t.blow(kHitBreath, t0, t0 + (i == 4 ? 0.2 : 0.14));
        }
        t.key(1.95, pose(blast)).key(2.3, pose(s));
        // One unbroken picture covers the five bursts, which is why the blows above name no
        // effect.
        t.trail(kFxBreath, 0.7, 1.98);
    }
    // far_attack02: crouches and leaps up out of sight (no blow).
    Body spring = airborne(s, 60, 260);
    spring.hipsTurn = 16;
    Body gone = airborne(s, 120, 900);
    gone.hipsTurn = 10;
    // Ends 900 up with no return to the stance; far_attack03 starts at that same height, so the
    // two can follow one another with the body out of sight.
    Take(f, "far_attack02").key(0, pose(s)).key(0.4, pose(cr), Curve::easeIn()).key(0.55, pose(spring), Curve::easeOut())
        .key(0.95, pose(gone), Curve::easeIn()).key(1.05, pose(gone));
    // far_attack03: dives back down from above and lands in front of the player (slide 0.63-0.96 s).
    Body dive = airborne(s, -60, 900);
    dive.hipsTurn = -16;
    dive.paw[0] = {{120, -60}, true, -10};
    dive.paw[1] = {{100, -80}, true, -10};
    Body landing = at(cr, 30, -70);
    landing.jaw = -30;
    landing = paws(landing, {340, kPawY}, {300, kPawY}, kPawSetup[2] + Vec{40, 0}, kPawSetup[3] + Vec{20, 0});
    Take(f, "far_attack03").key(0, pose(dive), Curve::easeIn()).key(0.64, pose(landing), Curve::easeOut())
        .key(0.95, pose(landing)).key(1.4, pose(s))
        .blow(kHitDive, 0.62, 0.85, kFxSnow);
    // spin_attack: coils, then whirls around three times in a ring of frost (slide 1.16-1.9 s).
    {
        Take t(f, "spin_attack");
        Body low = cr;
        low.tail1 = 30;
        t.key(0, pose(s)).key(0.6, pose(low)).key(1.1, pose(at(low, -20, -70)));
        auto& a = t.anim();
        // The second key at 1.12 s holds the scale at 1; without it the body would start to narrow
        // at once on its way to the -1 at 1.29 s.
        a.scale("pivot", 0, 1, 1).scale("pivot", 1.12, 1, 1);
        for (int i = 0; i < 3; ++i) {
            const double t0 = 1.16 + i * 0.26;
            Body whirl = airborne(s, 0, 40);
            whirl.tail1 = -30;
            t.key(t0 + 0.13, pose(whirl), Curve::linear()).key(t0 + 0.26, pose(at(low, 0, -40)), Curve::linear());
            // Running from 1 to -1 passes through zero width, which reads as half a turn. The
            // three rounds start at 1.16, 1.42 and 1.68 s, each back at 1 after 0.26 s, and the
            // 0.2 s windows leave 0.06 s between blows.
            a.scale("pivot", t0 + 0.13, -1, 1).scale("pivot", t0 + 0.26, 1, 1);
            t.blow(kHitSpin, t0, t0 + 0.2);
        }
        t.key(2.3, pose(s));
        t.trail(kFxRing, 1.14, 1.98).trail(kFxRingBack, 1.14, 1.98, "fx2");
    }
    // ice_explode: stamps the ground and ice spikes burst up all around.
    Body stamp = at(s, 0, -40);
    stamp.chest = -8; stamp.jaw = -30;
    stamp = paws(stamp, {200, kPawY}, {150, kPawY}, kPawSetup[2], kPawSetup[3]);
    // The back spikes have no box of their own; the one kHitIce box covers both sides, x -500 to
    // 660 at setup. Both halves start at 0.62 s, when the paws strike.
    Take(f, "ice_explode").key(0, pose(s)).key(0.45, pose(rearing(26)), Curve::easeOut())
        .key(0.62, pose(stamp), Curve::easeIn()).key(1.0, pose(stamp)).key(1.45, pose(s))
        .blow(kHitIce, 0.62, 0.9, kFxSpikes).trail(kFxSpikesBack, 0.62, 0.98, "fx2");
}

void special(Figure& f) {
    const Body s = stance();
    // The three parts join on howl(): special01 ends on it, special02 starts and ends on it so
    // that it can repeat, and special03 starts from it and returns to the stance.
    Take(f, "special01").key(0, pose(s)).key(0.5, pose(rearing(30)), Curve::easeOut()).key(0.9, pose(howl()))
        .key(1.3, pose(howl())).trail(kFxAura, 0.8, 1.3);
    Body howl2 = howl();
    howl2.neck += 4; howl2.head += 4; howl2.jaw -= 4;
    Take(f, "special02").key(0, pose(howl())).key(0.4, pose(howl2)).key(0.8, pose(howl())).trail(kFxAura, 0, 0.8);
    Take(f, "special03").key(0, pose(howl())).key(0.5, pose(at(s, 0, -20))).key(0.9, pose(s));
}

} // namespace

// buildRig has to run before the four animation calls, which name its bones, slots and boxes.
void addFenrir(Content& c) {
    Figure& fig = c.figure("fenrir", c.book("fenrir", "menu"));
    fig.skins = {"normal"};
    buildRig(*fig.rig);
    fig.rig->author().bounds(-360, 0, 1600, 560);
    idleAndMoves(fig);
    hurtAndFalls(fig);
    attacks(fig);
    special(fig);
    fig.notes = {
        "Design: a huge ice wolf facing right, about 270 points tall and 400 long in the game: pale blue-white fur, a "
        "shaggy frost mane, ice crystals along the spine and between the ears, glowing cyan eyes, ice-white fangs "
        "and claws, a bushy frost-tipped tail. Kept in anims/menu for the level map.",
        "Blows: near_attack01 1 (forepaw slam 1.0-1.2 s, inside the 1.0-1.13 s slide); near_attack02 2 (claw rakes "
        "1.05-1.2 and 1.35-1.5 s); medium_attack 1 (bite 0.58-0.76 s); far_attack01 5 (frost breath bursts from "
        "0.72 s every 0.22 s, the fifth 1.6-1.8 s); far_attack03 1 (dive landing 0.62-0.85 s, reaching a player 400 "
        "points ahead); spin_attack 3 (whirls 1.16-1.9 s); ice_explode 1 (spikes 0.62-0.9 s).",
        "far_attack02 leaps out of sight (no blow) so the game can place it past the player; far_attack03 starts "
        "high above. special02 loops a howl (the ice waves are separate effects); fall lasts past its 1.2 s slide.",
    };
}

} // namespace animgen
