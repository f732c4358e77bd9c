// Elemental: a floating spirit of glowing rock and flame. It has no legs: its
// flame tail ends at the ground line, which is its feet point. Its near attack
// raises both fists and slams them down; the game then bursts ice from the
// ground 400 points ahead (the special-attack effect, 0.96 s in), and that
// effect's box is the one the game tests. Upgraded: a storm spirit of dark basalt
// and violet-white lightning fire, with crystal spikes on its shoulders and crown.
#include "animgen/brutes.h"

namespace animgen {
namespace {

using namespace artkit;
using namespace bones;
using namespace brutes;

// One skin's colours. The first seven members are filled in order by the brace lists in
// palettes(), so a member inserted among them shifts the colours after it. The other two keep
// their defaults unless set by name, and crystal is read only where spikes is true.
struct Palette {
    std::string skin;
    Color rock, rockShade, crack, flame, flameCore, eye;
    bool spikes = false;
    Color crystal{};
};

std::vector<Palette> palettes() {
    Palette n{"normal", Color::hex(0x6a5248), Color::hex(0x44322c), Color::hex(0xff9a20), Color::hex(0xff6a10),
              Color::hex(0xffe070), Color::hex(0xfff4a0)};
    Palette u{"upgraded", Color::hex(0x34344a), Color::hex(0x1e1e30), Color::hex(0xb080ff), Color::hex(0x8a50ff),
              Color::hex(0xe8e0ff), Color::hex(0xffffff)};
    u.spikes = true;
    u.crystal = Color::hex(0x70e0ff);
    return {n, u};
}

// Built once, by the lambda on the first call, then shared by reference, so paintTorso, buildRig
// and addAnimations work from the same measurements. The names in extras are those of the tail
// bones that buildRig creates.
const Kind& kind() {
    static const Kind k = [] {
        Kind k;
        k.hovers = true;
        k.size.hipY = 190;
        k.size.torsoLength = 120;
        k.size.upperArm = 66;
        k.size.lowerArm = 60;
        k.size.shoulderFrontX = 14;
        k.size.shoulderBackX = -18;
        k.size.shoulderDrop = 22;
        k.size.neckX = 6;
        k.extras = {"tail1", "tail2", "tail3"};
        return k;
    }();
    return k;
}

// Where the ice bursts, in authoring units: 400 game points ahead.
constexpr double kIceX = 400 / 0.56;
const std::string kHitIce = "hit_ice";

// Order matters: the translucent flame goes down first and the opaque rock covers its middle, then
// the cracks go on top. Each crack is a tapering pair, a wide one in the crack colour and a thin
// hot core, clipped to the rock so that no glow line runs past its edge.
void glowRock(Canvas& c, const Shape& s, const Palette& p, double split, std::vector<std::pair<Vec, Vec>> cracks) {
    c.fill(s, p.flame.withAlpha(70), 9);
    toned(c, s, p.rock, p.rockShade, split);
    for (const auto& [a, b] : cracks) {
        c.fill(intersect(capsule(a, b, 3.5, 2), s), p.crack);
        c.fill(intersect(capsule(a, b, 1.5, 0.8), s), p.flameCore);
    }
}

Shape flameShape(double len, double r0, double r1) {
    // Points down from the bone origin, with a flicker edge.
    Shape s = capsule({0, 0}, {0, -len}, r0, r1);
    // Three licks alternate sides down the flame. For tail1 (len 74, r0 34) they start at (-23.8,
    // -14.8), (23.8, -33.3) and (-23.8, -51.8), angled 30 degrees off straight down towards their
    // own side.
    for (int i = 0; i < 3; ++i) s = unite(s, spike({(i % 2 ? 1 : -1) * r0 * 0.7, -len * (0.2 + i * 0.25)}, i % 2 ? -60 : -120, r0 * 0.9, r0 * 0.35));
    return s;
}

void paintFlame(Canvas& c, const Palette& p, double len, double r0, double r1) {
    Shape s = flameShape(len, r0, r1);
    c.fill(s, p.flame.withAlpha(80), 8);
    c.fill(s, kInk, 3);
    c.fill(s, p.flame);
    // The bright core stops at 85% of the length to leave a flame-coloured tip. The floor of 1.0
    // matters for tail3, where r1 is 2 and 0.4 of it would give just 0.8.
    c.fill(capsule({0, -r0 * 0.2}, {0, -len * 0.85}, r0 * 0.55, std::max(1.0, r1 * 0.4)), p.flameCore);
}

void paintTorso(Canvas& c, const Palette& p) {
    const double T = kind().size.torsoLength;
    // The two top corners follow the torso length (120 gives y 126 and 130); the other corners are
    // fixed, so a new length needs the rest of the outline reshaped by hand.
    Shape chest = polygon({{-34, 10}, {-10, -10}, {30, -4}, {46, 40}, {48, 90}, {30, T + 6}, {-20, T + 10}, {-50, 90},
                           {-48, 40}});
    glowRock(c, chest, p, -12, {{{-20, 30}, {10, 60}}, {{10, 60}, {30, 40}}, {{10, 60}, {0, 100}}});
    // Burning heart.
    c.fill(circle({6, 64}, 16), p.flame);
    c.fill(circle({6, 64}, 9), p.flameCore);
}

void paintHead(Canvas& c, const Palette& p) {
    Shape crown = Shape(circle({8, 40}, 30));
    // Five flame points fan out from left to right: x runs from -16 to 24, the angle from 130 down
    // to 50 degrees, and the lengths are 28, 34, 40, 34 and 28, tallest in the middle.
    for (int i = 0; i < 5; ++i) crown = unite(crown, spike({-16.0 + i * 10, 50}, 130 - i * 20, 40 - std::abs(i - 2) * 6, 8));
    c.fill(crown, p.flame.withAlpha(80), 8);
    c.fill(crown, kInk, 3);
    c.fill(crown, p.flame);
    c.fill(circle({8, 48}, 20), p.flameCore);
    Shape skull = polygon({{-18, 10}, {6, 0}, {36, 8}, {42, 34}, {30, 56}, {-8, 58}, {-24, 36}});
    glowRock(c, skull, p, -6, {{{-14, 20}, {0, 40}}});
    // Burning eye slit and a jagged mouth glow.
    c.fill(polygon({{16, 36}, {38, 40}, {36, 30}, {18, 30}}), kInk);
    c.fill(polygon({{20, 35}, {35, 37.5}, {34, 32}, {21, 32}}), p.eye);
    c.fill(polygon({{18, 16}, {38, 18}, {34, 12}, {28, 16}, {24, 11}}), p.crack);
    if (p.spikes)
        for (int i = 0; i < 3; ++i) {
            Shape s = spike({-6.0 + i * 14, 56}, 100 - i * 15, 34, 7);
            c.fill(s, kInk, 2.5);
            c.fill(s, p.crystal);
            c.fill(intersect(s, halfPlane({1, 0}, -6.0 + i * 14)), p.crystal.lighter(0.5));
        }
}

void paintShoulder(Canvas& c, const Palette& p, bool isBack) {
    Shape rock = polygon({{-22, 8}, {0, 22}, {24, 10}, {22, -30}, {0, -44}, {-20, -30}});
    glowRock(c, rock, p, -6, {{{-10, 0}, {8, -24}}});
    if (p.spikes && !isBack)
        for (int i = 0; i < 3; ++i) {
            Shape s = spike({-10.0 + i * 10, 16}, 130 - i * 35, 34, 7);
            c.fill(s, kInk, 2.5);
            c.fill(s, p.crystal);
        }
}

void buildRig(Figure& f) {
    Rig& rig = *f.rig;
    const Kind& k = kind();
    addBones(rig, k);
    const double hy = k.size.hipY;
    // Each tail bone starts where the one above ends: with hipY 190 they start at y 200, 126 and
    // 62, and the lengths 74, 64 and 62 bring the chain down to 0, the ground line. Changing one
    // length means moving the starts below it too.
    rig.bone("tail1", hips, 0, hy + 10, -90, 74);
    rig.bone("tail2", "tail1", 0, hy - 64, -90, 64);
    rig.bone("tail3", "tail2", 0, hy - 128, -90, 62);
    // Slots are drawn in the order they are made: lower tail pieces sit behind upper ones, the
    // back arm behind the torso, and the front arm over the torso and head.
    rig.slot("tail3", "tail3").shows("tail3");
    rig.slot("tail2", "tail2").shows("tail2");
    rig.slot("tail1", "tail1").shows("tail1");
    rig.slot("upper_arm_back", upperArmBack).shows("upper_arm_back");
    rig.slot("lower_arm_back", lowerArmBack).shows("lower_arm_back");
    rig.slot("hand_back", handBack).shows("hand_back");
    rig.slot("torso", torso).shows("torso");
    rig.slot("head", head).shows("head");
    rig.slot("upper_arm_front", upperArmFront).shows("upper_arm_front");
    rig.slot("lower_arm_front", lowerArmFront).shows("lower_arm_front");
    rig.slot("hand_front", handFront).shows("hand_front");
    rig.slot("body_box", hips).shows("body_box");
    rig.slot("attack_box", kBoxOrigin);

    for (const Palette& p : palettes()) {
        auto add = [&](const std::string& slot, const Window& w, const Painter& paint) { skinPart(rig, p.skin, slot, w, paint); };
        add("torso", {-70, -30, 70, 150}, [&](Canvas& c) { paintTorso(c, p); });
        add("head", {-50, -10, 60, 110}, [&](Canvas& c) { paintHead(c, p); });
        add("tail1", {-50, -90, 50, 20}, [&](Canvas& c) { paintFlame(c, p, 74, 34, 24); });
        add("tail2", {-45, -80, 45, 15}, [&](Canvas& c) { paintFlame(c, p, 64, 24, 14); });
        // The tip ends exactly on the ground line.
        add("tail3", {-35, -60, 35, 15}, [&](Canvas& c) { paintFlame(c, p, 60 - 2 - 2, 14, 2); });
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            Palette q = p;
            // Darkens the stone alone, on a copy, so the back arm recedes while its cracks and
            // glow keep the front arm's colours.
            if (isBack) { q.rock = p.rock.darker(0.25); q.rockShade = p.rockShade.darker(0.25); }
            add("upper_arm_" + side, {-40, -60, 40, 40}, [=](Canvas& c) { paintShoulder(c, q, isBack); });
            add("lower_arm_" + side, {-30, -70, 30, 20}, [=](Canvas& c) {
                glowRock(c, polygon({{-14, -6}, {14, -4}, {16, -50}, {0, -62}, {-16, -48}}), q, -4, {{{-6, -10}, {4, -40}}});
            });
            add("hand_" + side, {-40, -60, 40, 20}, [=](Canvas& c) {
                glowRock(c, polygon({{-20, 4}, {18, 6}, {26, -24}, {14, -44}, {-16, -44}, {-26, -20}}), q, -6,
                         {{{-12, -10}, {10, -30}}});
            });
        }
    }
    rig.worldBox("body_box", "body_box", -55, 20, 55, 360);
    // Mirrors the ice effect's box where the game places it; the game reads the effect's own box.
    rig.worldBox("attack_box", kHitIce, kIceX - 300, -190, kIceX + 110, 70);
}

// Rest pose that the other poses copy and then alter, so a value they leave alone comes from here:
// gather and slam set extra[0] and extra[1], while extra[2] stays 14.
Body stance() {
    Body b;
    b.torso = -6;
    b.head = 4;
    b.front(40, 50, 0).back(30, 40);
    b.extra[0] = 8;
    b.extra[1] = 12;
    b.extra[2] = 14;
    return b;
}

void addAnimations(Figure& f) {
    const Kind& k = kind();
    const Body s = stance();
    Common common;
    common.stance = s;
    common.guard = Body(s).front(110, 90, 0).back(100, 80);
    common.guard.torso = 6;
    common.guard.hips.x = -12;
    common.walkTime = 0.9;
    common.fallSlideEnd = 0.7;
    addCommonAnimations(f, k, common);

    // Near: rises with both fists up, slams them down at 0.96 s as the ice bursts ahead.
    Body gather = Body(s).at(-10, 40).front(170, 20, 0).back(160, 30);
    gather.torso = 10;
    gather.head = -6;
    gather.extra[0] = -10;
    gather.extra[1] = -14;
    Body slam = Body(s).at(20, -30).front(40, 0, 0).back(30, 0);
    slam.torso = -30;
    slam.head = 20;
    slam.extra[0] = 30;
    slam.extra[1] = 20;
    // The raised pose is held from 0.7 to 0.86 s, then the fists fall in 0.1 s. The slam is held
    // to 1.36 s, the moment the blow window closes, so the box opens 0.12 s after impact and does
    // not outlast the pose; retime the two together.
    Anim(f, k, "attack").key(0, s).key(0.7, gather, Curve::easeOut()).key(0.86, gather).key(0.96, slam, Curve::easeIn())
        .key(1.36, slam).key(1.6, s).blow(kHitIce, 1.08, 1.36);

    // Entrance: flares up from a small ember to full size.
    Body ember = Body(s).at(0, -120);
    ember.rootScale = 0.15;
    Body flare = Body(s).at(0, 20).front(150, 30, 0).back(150, 30);
    flare.rootScale = 1.12;
    // Root scale overshoots to 1.12 by 0.55 s, holds until 0.8 s, and settles on the plain stance
    // at 1.1 s.
    Anim(f, k, "appear").key(0, ember).key(0.55, flare, Curve::easeOut()).key(0.8, flare).key(1.1, s);
}

} // namespace

// The rig must be built before the animations, which refer to its bones and boxes by name. The
// times in the notes are plain text, so they need changing by hand whenever the keys change.
void addElemental(Content& c) {
    Figure& fig = c.figure("elemental", c.book("elemental", "game"));
    fig.skins = {"normal", "upgraded"};
    buildRig(fig);
    fig.rig->author().bounds(-90, 0, 200, 420);
    addAnimations(fig);
    fig.notes = {
        "Design: floating spirit of glowing rock and flame facing right, about 215 points tall in the game; no legs, "
        "the tip of its flame tail is its feet point (y = 0). upgraded: dark basalt with violet-white storm fire and "
        "ice-blue crystal spikes on its crown and front shoulder.",
        "attack (1.6 s) raises both fists and slams them at 0.96 s, when the game bursts the ice effect 400 points "
        "ahead; its own attack box (1.08-1.36 s) mirrors the effect's box at that place, while the game reads the "
        "effect's box. It still shows the slam pose while the ice box is up, so the knock-down applies.",
        "appear grows from an ember (root scale 0.15 to 1.12 to 1, 1.1 s). Falls stay down through the 0.1-0.7 s slide.",
    };
}

} // namespace animgen
