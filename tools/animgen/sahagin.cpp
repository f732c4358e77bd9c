// Sahagin: a fish-man warrior with a trident, head crest, back fin and scales. The
// upgraded skin (also the level boss) is deep blue and crimson in coral armour with
// glowing gills and a golden trident. It fights with the common enemy states: a
// trident thrust, a two-blow charge (sweep, then slam), a block, falls and deaths.
#include <string>
#include <vector>

#include "animgen/boss_kit.h"

namespace animgen {
namespace {

using namespace artkit;
using namespace bones;
using bosskit::HumanBody;
using bosskit::inked;
using bosskit::kLine;
using bosskit::Take;
using bosskit::toned;

// A head taller than the player, broad in the chest.
const HumanoidSize kSize = [] {
    HumanoidSize s;
    s.hipY = 196;
    s.torsoLength = 118;
    s.upperArm = 70;
    s.lowerArm = 62;
    s.thigh = 88;
    s.shin = 88;
    s.ankleY = 14;
    s.hipHalfWidth = 8;
    s.shoulderFrontX = 6;
    s.shoulderBackX = -8;
    s.shoulderDrop = 14;
    s.neckX = 4;
    return s;
}();
const std::string kBoxOrigin = "box_origin";
const std::string kHitThrust = "hit_thrust", kHitSweep = "hit_sweep", kHitSlam = "hit_slam";
const std::string kWaterJet = "water_jet", kWaterArc = "water_arc", kWaterSplash = "water_splash";

struct Palette {
    std::string skin;
    Color scale, scaleShade, belly, fin, finShade, eye, cloth, shaft, metal;
    Color glow{0, 0, 0, 0}; // gills and trident, alpha 0 = none
    bool armour = false;
    Color coral{0, 0, 0, 0};
};

std::vector<Palette> palettes() {
    Palette n{"normal", Color::hex(0x2f8f86), Color::hex(0x1d605a), Color::hex(0xd6e8b4), Color::hex(0x58c0cc),
              Color::hex(0x2e8294), Color::hex(0xf4d23c), Color::hex(0x6b4a2e), Color::hex(0x6a4a30),
              Color::hex(0xa4aeb8)};
    Palette u{"upgraded", Color::hex(0x34448e), Color::hex(0x1f2858), Color::hex(0xb4c4ee), Color::hex(0xd8405c),
              Color::hex(0x8e2038), Color::hex(0xff5a30), Color::hex(0x2a1e3a), Color::hex(0x3a2a4a),
              Color::hex(0xf0c040)};
    u.glow = Color::hex(0x6ff8ff);
    u.armour = true;
    u.coral = Color::hex(0xff7a5a);
    return {n, u};
}

// Scale arcs over a region (drawn inside `clip`).
void scales(Canvas& c, const Shape& clip, Color col, double x0, double x1, double y0, double y1) {
    for (double y = y0; y < y1; y += 13)
        for (double x = x0 + (int((y - y0) / 13) % 2) * 7; x < x1; x += 14)
            c.fill(intersect(clip, subtract(circle({x, y}, 6), circle({x, y + 3}, 5.5))), col);
}

void limb(Canvas& c, const Palette& p, double length, double r0, double r1, bool isBack) {
    const Color base = isBack ? p.scale.darker(0.25) : p.scale, shade = isBack ? p.scaleShade.darker(0.25) : p.scaleShade;
    Shape s = capsule({0, 0}, {0, -length}, r0, r1);
    toned(c, s, base, shade, {-1, 0}, r0 * 0.3);
    scales(c, s, shade, -r0, r0, -length, 0);
}

void paintTorso(Canvas& c, const Palette& p) {
    Shape fin = polygon({{-30, 118}, {-64, 104}, {-42, 94}, {-70, 76}, {-42, 68}, {-64, 48}, {-36, 40}, {-32, 20}});
    inked(c, fin, p.fin);
    for (double y : {100.0, 80.0, 60.0}) c.fill(capsule({-34, y - 6}, {-58, y}, 1.3, 1.3), p.finShade);
    Shape body = polygon({{-32, -8}, {30, -8}, {32, 30}, {42, 70}, {46, 100}, {34, 122}, {-30, 124}, {-42, 100},
                          {-38, 60}, {-32, 20}});
    toned(c, body, p.scale, p.scaleShade, {-1, 0}, 12);
    scales(c, intersect(body, halfPlane({-1, 0}, -4)), p.scaleShade.darker(0.2), -42, 6, -6, 120);
    Shape belly = intersect(body, polygon({{6, -8}, {40, -8}, {50, 110}, {14, 110}}));
    c.fill(belly, p.belly);
    for (double y = 6; y < 104; y += 14) c.fill(intersect(belly, capsule({4, y}, {50, y + 4}, 1.2, 1.2)), p.belly.darker(0.25));
    if (p.armour) {
        // Coral breastplate with spikes over the chest.
        Shape plate = polygon({{-6, 112}, {40, 108}, {48, 80}, {36, 56}, {0, 60}});
        Shape spikes = unite(polygon({{10, 106}, {18, 134}, {24, 106}}), polygon({{30, 100}, {46, 124}, {42, 96}}));
        inked(c, unite(plate, spikes), p.coral);
        c.fill(intersect(plate, halfPlane({-1, 0}, -12)), p.coral.darker(0.25));
        for (Vec d : {Vec{14, 90}, Vec{30, 78}, Vec{20, 70}}) c.fill(circle(d, 3), p.coral.lighter(0.4));
    }
}

void paintPelvis(Canvas& c, const Palette& p) {
    Shape hip = polygon({{-34, 12}, {32, 12}, {36, -10}, {18, -26}, {-18, -26}, {-38, -10}});
    toned(c, hip, p.scale, p.scaleShade, {-1, 0}, 6);
    Shape cloth = polygon({{-26, 6}, {30, 6}, {26, -48}, {14, -40}, {6, -56}, {-4, -42}, {-20, -50}});
    inked(c, cloth, p.cloth, 2.5);
    c.fill(intersect(cloth, halfPlane({-1, 0}, 2)), p.cloth.darker(0.3));
    Shape belt = roundedRect(-34, -2, 34, 12, 3);
    inked(c, belt, p.armour ? p.coral : p.cloth.darker(0.35), 2.5);
    Shape shell = ellipse({14, 5}, 9, 8);
    inked(c, shell, p.armour ? p.metal : Color::hex(0xf0e0c8), 2);
}

void paintHead(Canvas& c, const Palette& p) {
    Shape neck = capsule({0, -4}, {4, 20}, 16, 16);
    Shape skull = unite(ellipse({12, 40}, 36, 36), polygon({{14, 8}, {58, 20}, {62, 44}, {30, 66}}));
    Shape crest = polygon({{-30, 58}, {-20, 92}, {-4, 72}, {6, 102}, {18, 76}, {34, 96}, {36, 66}});
    inked(c, crest, p.fin);
    for (double x : {-18.0, 4.0, 24.0}) c.fill(capsule({x, 70}, {x + 2, 88}, 1.3, 1.3), p.finShade);
    c.fill(unite(neck, skull), kInk, kLine);
    c.fill(neck, p.scaleShade);
    c.fill(skull, p.scale);
    c.fill(intersect(skull, halfPlane({-1, -1}, -26)), p.scaleShade);
    c.fill(intersect(skull, polygon({{20, 10}, {64, 22}, {62, 30}, {18, 26}})), p.belly);
    // Wide mouth with a row of teeth.
    Shape mouth = polygon({{62, 28}, {20, 22}, {24, 30}, {60, 34}});
    c.fill(mouth, kInk);
    for (double x = 28; x < 60; x += 7) c.fill(polygon({{x, 32}, {x + 3, 26}, {x + 6, 32.5}}), Color::hex(0xffffff));
    // Gills: three slits behind the jaw, glowing on the upgraded skin.
    for (int i = 0; i < 3; ++i) {
        const double x = -6 + i * 7.0;
        Shape slit = capsule({x, 18}, {x - 4, 42}, 2, 2);
        if (p.glow.a) c.fill(slit, p.glow.withAlpha(110), 5);
        c.fill(slit, p.glow.a ? p.glow : p.finShade.darker(0.3));
    }
    // Big round eye with a slit pupil.
    Shape eye = circle({32, 50}, 12);
    inked(c, eye, p.eye, 2);
    c.fill(ellipse({35, 50}, 3.5, 9), kInk);
    c.fill(circle({37, 55}, 2.5), Color::hex(0xffffff));
    c.fill(capsule({18, 64}, {44, 58}, 2.5, 2), kInk); // a scowling brow ridge
    // Cheek fin.
    Shape cheek = polygon({{-10, 30}, {-34, 44}, {-30, 24}, {-40, 14}, {-8, 18}});
    inked(c, cheek, p.fin, 2.5);
}

void paintUpperArm(Canvas& c, const Palette& p, bool isBack) { limb(c, p, kSize.upperArm, 13, 11, isBack); }

void paintLowerArm(Canvas& c, const Palette& p, bool isBack) {
    Shape fin = polygon({{-8, -4}, {-30, -14}, {-24, -30}, {-30, -44}, {-8, -50}});
    inked(c, fin, isBack ? p.fin.darker(0.25) : p.fin, 2.5);
    limb(c, p, kSize.lowerArm, 11, 10, isBack);
    if (p.armour) {
        Shape bracer = capsule({0, -24}, {0, -54}, 12.5, 11.5);
        inked(c, bracer, isBack ? p.coral.darker(0.3) : p.coral, 2.5);
    }
}

void paintHand(Canvas& c, const Palette& p, bool isBack) {
    const Color skin = isBack ? p.scaleShade.darker(0.2) : p.scaleShade;
    Shape fist = unite(circle({2, -10}, 12), ellipse({6, -17}, 10, 7));
    inked(c, fist, skin);
    for (double x : {-4.0, 4.0, 12.0}) c.fill(polygon({{x, -22}, {x + 3, -31}, {x + 6, -22}}), Color::hex(0xf4f0e0));
    c.fill(capsule({-6, -14}, {12, -14}, 1, 1), skin.darker(0.4));
}

void paintTrident(Canvas& c, const Palette& p) {
    Shape shaft = capsule({-130, 0}, {178, 0}, 5, 5);
    Shape bar = roundedRect(172, -22, 184, 22, 3);
    Shape prongs = unite(polygon({{182, -5}, {258, 0}, {182, 5}}),
                         unite(polygon({{176, 14}, {236, 22}, {244, 18}, {232, 12}, {184, 8}}),
                               polygon({{176, -14}, {236, -22}, {244, -18}, {232, -12}, {184, -8}})));
    Shape head = unite(bar, prongs);
    if (p.glow.a) {
        c.fill(head, p.glow.withAlpha(70), 10);
        c.fill(head, p.glow.withAlpha(140), 5);
    }
    c.fill(unite(shaft, head), kInk, 3);
    c.fill(shaft, p.shaft);
    for (double x = -110; x < 170; x += 24) c.fill(capsule({x, -4}, {x + 8, 4}, 1, 1), p.shaft.darker(0.35));
    c.fill(head, p.metal);
    c.fill(intersect(head, halfPlane({0, -1}, 1)), p.metal.darker(0.25));
    c.fill(capsule({190, 1.5}, {240, 0.8}, 0.9, 0.9), Color::hex(0xffffff, 210));
}

void paintThigh(Canvas& c, const Palette& p, bool isBack) { limb(c, p, kSize.thigh, 18, 13, isBack); }

void paintShin(Canvas& c, const Palette& p, bool isBack) {
    Shape fin = polygon({{-8, -16}, {-28, -26}, {-12, -60}});
    inked(c, fin, isBack ? p.fin.darker(0.25) : p.fin, 2.5);
    limb(c, p, kSize.shin, 13, 10, isBack);
    if (p.armour) {
        Shape greave = polygon({{-12, -20}, {14, -20}, {11, -70}, {-10, -70}});
        inked(c, greave, isBack ? p.coral.darker(0.3) : p.coral, 2.5);
        c.fill(polygon({{10, -30}, {26, -36}, {12, -44}}), isBack ? p.coral.darker(0.4) : p.coral.darker(0.15));
    }
}

void paintFoot(Canvas& c, const Palette& p, bool isBack) {
    const Color skin = isBack ? p.scaleShade.darker(0.25) : p.scaleShade;
    const double sole = -16 + kLine;
    Shape foot = polygon({{-12, 8}, {-16, sole + 4}, {-12, sole}, {44, sole}, {40, sole + 8}, {20, sole + 14}, {10, 6}});
    inked(c, foot, skin);
    c.fill(intersect(foot, polygon({{14, sole}, {44, sole}, {40, sole + 8}, {18, sole + 10}})), p.fin.darker(isBack ? 0.3 : 0.05));
    for (double x : {30.0, 38.0, 46.0}) c.fill(polygon({{x - 4, sole + 2}, {x + 4, sole}, {x - 3, sole + 6}}), Color::hex(0xf4f0e0));
}

void paintPauldron(Canvas& c, const Palette& p) {
    Shape plate = intersect(ellipse({2, -4}, 22, 22), halfPlane({0, 1}, -20));
    Shape spikes = unite(polygon({{-14, 10}, {-24, 34}, {-4, 14}}), polygon({{4, 16}, {6, 42}, {14, 14}}));
    inked(c, unite(plate, spikes), p.coral);
    c.fill(intersect(plate, halfPlane({-1, 0}, 6)), p.coral.darker(0.28));
    c.fill(circle({6, 0}, 3.5), p.coral.lighter(0.45));
}

void paintCrown(Canvas& c, const Palette& p) {
    Shape crown = unite(unite(polygon({{-18, 78}, {-26, 112}, {-6, 84}}), polygon({{0, 84}, {4, 124}, {14, 86}})),
                        unite(polygon({{18, 82}, {30, 114}, {30, 78}}), roundedRect(-22, 70, 34, 86, 5)));
    inked(c, crown, p.coral);
    c.fill(intersect(crown, halfPlane({0, -1}, -76)), p.coral.darker(0.3));
    Shape gem = circle({8, 78}, 5);
    c.fill(gem, p.glow.withAlpha(120), 5);
    inked(c, gem, p.glow, 2);
}

// Water effects, relative to the box origin (hips height); drawn the same on both skins.
void paintJet(Canvas& c) {
    Shape jet = polygon({{150, 42}, {420, 32}, {572, 48}, {420, 66}, {150, 58}});
    c.fill(jet, Color::hex(0x4aa8e8, 110), 7);
    c.fill(jet, Color::hex(0x8ad0ff, 210), 2);
    c.fill(polygon({{170, 46}, {440, 42}, {540, 48}, {440, 56}, {170, 54}}), Color::hex(0xffffff, 230));
    for (Vec d : {Vec{300, 78}, Vec{380, 20}, Vec{470, 76}, Vec{520, 26}}) c.fill(circle(d, 6), Color::hex(0xa8e0ff, 220));
}

void paintArc(Canvas& c) {
    Shape arc = subtract(circle({180, 40}, 250), circle({150, 50}, 236));
    Shape band = intersect(arc, halfPlane({1, 0}, 20));
    c.fill(band, Color::hex(0x4aa8e8, 110), 6);
    c.fill(band, Color::hex(0xd8f2ff, 230));
}

void paintSplash(Canvas& c) {
    const double g = -kSize.hipY;
    for (int i = 0; i < 6; ++i) {
        const double x = 180 + i * 60.0, h = 90 + (i % 3) * 40.0;
        Shape drop = polygon({{x - 26, g}, {x - 6, g + h}, {x + 4, g + h * 0.6}, {x + 18, g + h * 0.9}, {x + 28, g}});
        c.fill(drop, Color::hex(0x4aa8e8, 120), 6);
        c.fill(drop, Color::hex(0xc8ecff, 230));
    }
}

void buildRig(Rig& rig) {
    addHumanoidBones(rig, kSize);
    rig.bone(kBoxOrigin, root, 0, kSize.hipY, 0);
    rig.slot("upper_arm_back", upperArmBack).shows("upper_arm_back");
    rig.slot("lower_arm_back", lowerArmBack).shows("lower_arm_back");
    rig.slot("hand_back", handBack).shows("hand_back");
    rig.slot("thigh_back", thighBack).shows("thigh_back");
    rig.slot("shin_back", shinBack).shows("shin_back");
    rig.slot("foot_back", footBack).shows("foot_back");
    rig.slot("torso", torso).shows("torso");
    rig.slot("thigh_front", thighFront).shows("thigh_front");
    rig.slot("shin_front", shinFront).shows("shin_front");
    rig.slot("foot_front", footFront).shows("foot_front");
    rig.slot("pelvis", hips).shows("pelvis");
    rig.slot("head", head).shows("head");
    rig.slot("accessory_head", head).shows("accessory_head");
    rig.slot("upper_arm_front", upperArmFront).shows("upper_arm_front");
    rig.slot("accessory_shoulder", upperArmFront).shows("accessory_shoulder");
    rig.slot("lower_arm_front", lowerArmFront).shows("lower_arm_front");
    rig.slot("weapon", weapon).shows("weapon");
    rig.slot("hand_front", handFront).shows("hand_front");
    rig.slot("fx", kBoxOrigin);
    rig.slot("body_box", hips).shows("body_box");
    rig.slot("attack_box", kBoxOrigin);

    for (const Palette& p : palettes()) {
        auto add = [&](const std::string& slot, const Window& w, const Painter& paint) {
            const std::string path = "sahagin/" + p.skin + "/" + slot;
            rig.part(slot, slot, p.skin, path, w, paint);
            if (p.skin == "normal") rig.part(slot, slot, "default", path, w, paint);
        };
        add("torso", {-80, -20, 60, 150}, [&](Canvas& c) { paintTorso(c, p); });
        add("pelvis", {-50, -70, 50, 25}, [&](Canvas& c) { paintPelvis(c, p); });
        add("head", {-50, -25, 75, 135}, [&](Canvas& c) { paintHead(c, p); });
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            add("upper_arm_" + side, {-30, -90, 30, 20}, [&](Canvas& c) { paintUpperArm(c, p, isBack); });
            add("lower_arm_" + side, {-40, -80, 30, 20}, [&](Canvas& c) { paintLowerArm(c, p, isBack); });
            add("hand_" + side, {-20, -40, 25, 10}, [&](Canvas& c) { paintHand(c, p, isBack); });
            add("thigh_" + side, {-30, -110, 30, 25}, [&](Canvas& c) { paintThigh(c, p, isBack); });
            add("shin_" + side, {-35, -100, 30, 20}, [&](Canvas& c) { paintShin(c, p, isBack); });
            add("foot_" + side, {-22, -22, 55, 15}, [&](Canvas& c) { paintFoot(c, p, isBack); });
        }
        add("weapon", {-140, -35, 275, 35}, [&](Canvas& c) { paintTrident(c, p); });
        if (p.armour) {
            rig.part("accessory_shoulder", "accessory_shoulder", p.skin, "sahagin/upgraded/pauldron", {-30, -30, 30, 50},
                     [&](Canvas& c) { paintPauldron(c, p); });
            rig.part("accessory_head", "accessory_head", p.skin, "sahagin/upgraded/crown", {-35, 60, 45, 135},
                     [&](Canvas& c) { paintCrown(c, p); });
        }
    }
    rig.part("fx", kWaterJet, "default", "sahagin/fx/jet", {130, 0, 590, 100}, [](Canvas& c) { paintJet(c); });
    rig.part("fx", kWaterArc, "default", "sahagin/fx/arc", {-80, -220, 440, 300}, [](Canvas& c) { paintArc(c); });
    rig.part("fx", kWaterSplash, "default", "sahagin/fx/splash", {140, -200, 520, -30}, [](Canvas& c) { paintSplash(c); });

    rig.worldBox("body_box", "body_box", -58, 0, 62, 400);
    // Attack boxes on the box origin (hips height, never turned).
    rig.worldBox("attack_box", kHitThrust, 100, 150, 560, 330);
    rig.worldBox("attack_box", kHitSweep, -60, 60, 500, 330);
    rig.worldBox("attack_box", kHitSlam, 40, -20, 520, 260);
}

// Poses ---------------------------------------------------------------------------

Pose pose(const HumanBody& b) { return bosskit::humanPose(kSize, b, kBoxOrigin); }

// Trident levelled at the chest, knees bent, back hand on the shaft.
HumanBody stance() {
    HumanBody b;
    b.hips = {0, -14};
    b.torso = -8;
    b.head = 8;
    b.footFront = {46, 16};
    b.footBack = {-42, 16};
    b.uaF = 48; b.laF = 60;
    b.holdWeapon = true; b.weapon = 4;
    b.uaB = 36; b.laB = 76; b.hB = -20;
    return b;
}

HumanBody lunge(double reach) {
    HumanBody b = stance();
    b.hips = {reach, -28};
    b.torso = -20;
    b.head = 14;
    b.footFront = {reach + 70, 16};
    b.footBack = {-44, 16};
    b.footBackTurn = 14;
    return b;
}

HumanBody at(HumanBody b, double x, double y) {
    b.hips = {x, y};
    return b;
}
HumanBody arms(HumanBody b, double uaF, double laF, double weapon) {
    b.uaF = uaF; b.laF = laF; b.weapon = weapon;
    return b;
}
HumanBody tucked(HumanBody b, double x, double y) {
    b.inAir = true;
    b.hips = {x, y};
    b.footFront = {36, -80};
    b.footBack = {-26, -100};
    b.footFrontTurn = -20;
    b.footBackTurn = -30;
    return b;
}
HumanBody lying(double x, double weapon = 165) {
    HumanBody b;
    b.hips = {x, -150};
    b.hipsTurn = 88;
    b.torso = 4;
    b.head = -10;
    b.footFront = {x + 170, 14};
    b.footBack = {x + 148, 12};
    b.footFrontTurn = 70;
    b.footBackTurn = 60;
    b.uaF = 150; b.laF = 20;
    b.holdWeapon = true; b.weapon = weapon;
    b.uaB = 170; b.laB = 30;
    return b;
}
HumanBody recoil(const HumanBody& s) {
    HumanBody b = at(s, -16, -8);
    b.torso = 20; b.head = 18; b.hipsTurn = 8;
    b.uaF = 80; b.laF = 30; b.weapon = 40;
    b.uaB = 110; b.laB = 20;
    return b;
}

void idleAndMoves(Figure& f) {
    const HumanBody s = stance();
    HumanBody breathe = at(s, 0, -18);
    breathe.torso = -11; breathe.head = 12;
    breathe.uaF = 51; breathe.weapon = 1;
    Take(f, "idle").key(0, pose(s)).key(0.7, pose(breathe)).key(1.4, pose(s));

    // Stalking walk: heavy steps, trident kept levelled.
    auto step = [&](double dy, Vec front, Vec back, double tilt) {
        HumanBody b = s;
        b.hips = {6, dy};
        b.footFront = front;
        b.footBack = back;
        b.torso = -12 + tilt;
        b.weapon = 2 + tilt;
        return b;
    };
    const HumanBody w0 = step(-18, {60, 16}, {-50, 16}, 0), w1 = step(-6, {10, 16}, {-10, 50}, 2);
    const HumanBody w2 = step(-18, {-46, 16}, {56, 16}, 0), w3 = step(-6, {-6, 50}, {8, 16}, 2);
    Take(f, "move").key(0, pose(w0), Curve::linear()).key(0.2, pose(w1), Curve::linear())
        .key(0.4, pose(w2), Curve::linear()).key(0.6, pose(w3), Curve::linear()).key(0.8, pose(w0));
    // Backing off: the same steps in reverse, leaning away.
    HumanBody b0 = w0, b1 = w3, b2 = w2, b3 = w1;
    for (HumanBody* b : {&b0, &b1, &b2, &b3}) b->torso += 8;
    Take(f, "back").key(0, pose(b0), Curve::linear()).key(0.2, pose(b1), Curve::linear())
        .key(0.4, pose(b2), Curve::linear()).key(0.6, pose(b3), Curve::linear()).key(0.8, pose(b0));

    // Bursts out of the water: a high leap that lands in a crouch with a splash.
    HumanBody leap = tucked(s, -40, 260);
    leap.uaF = 150; leap.laF = 20; leap.weapon = 60;
    HumanBody crouch = at(s, 0, -60);
    crouch.torso = -26;
    HumanBody roar = at(s, 0, -8);
    roar.torso = 14; roar.head = 20;
    roar = arms(roar, 150, 10, 80);
    Take(f, "appear").key(0, pose(leap), Curve::easeIn()).key(0.3, pose(crouch), Curve::easeOut())
        .key(0.7, pose(roar)).key(1.1, pose(roar)).key(1.4, pose(s))
        .trail(kWaterSplash, 0.28, 0.7);
}

void hurtAndFalls(Figure& f) {
    const HumanBody s = stance();
    Take(f, "attacked").key(0, pose(s), Curve::easeOut()).key(0.08, pose(recoil(s))).key(0.4, pose(s));
    // Guard: the trident raised upright across the body.
    HumanBody guard = at(s, -10, -22);
    guard.torso = 2;
    guard = arms(guard, 40, 92, 84);
    guard.uaB = 70; guard.laB = 80;
    Take(f, "block_attack").key(0, pose(s), Curve::easeOut()).key(0.08, pose(guard)).key(0.36, pose(guard))
        .key(0.55, pose(s));

    // Falls: the game slides it back from 0.1 to 0.56 s; it is down by then and rises by 1.5 s.
    const HumanBody hit = recoil(s);
    HumanBody flying = tucked(hit, -40, 40);
    flying.hipsTurn = 40;
    flying.footFront = {70, -110};
    flying.footBack = {50, -120};
    HumanBody dropping = tucked(flying, -60, -60);
    dropping.hipsTurn = 70;
    dropping.footFront = {100, -70};
    dropping.footBack = {80, -84};
    const HumanBody down = lying(-70);
    HumanBody bounce = down;
    bounce.hips.y += 14;
    HumanBody sitUp = down;
    sitUp.hipsTurn = 40; sitUp.torso = -20;
    sitUp.hips = {-56, -146};
    sitUp.footFront = {24, 16}; sitUp.footBack = {0, 16};
    sitUp.footFrontTurn = 0; sitUp.footBackTurn = 0;
    sitUp.uaF = 60; sitUp.laF = 60; sitUp.weapon = 20;
    HumanBody rising = at(s, -20, -54);
    rising.torso = -26;
    auto getUp = [&](Take& t, double t0) {
        t.key(t0, pose(bounce)).key(t0 + 0.1, pose(down)).key(t0 + 0.45, pose(down)).key(t0 + 0.68, pose(sitUp))
            .key(t0 + 0.86, pose(rising)).key(t0 + 1.0, pose(s));
    };
    {
        Take t(f, "fall01");
        t.key(0, pose(s), Curve::easeOut()).key(0.1, pose(hit)).key(0.26, pose(flying))
            .key(0.44, pose(dropping), Curve::easeIn()).key(0.56, pose(down));
        getUp(t, 0.62);
    }
    {
        // Swept off its feet: legs go up first, it lands on its back.
        HumanBody swept = tucked(hit, -20, 20);
        swept.hipsTurn = 70;
        swept.footFront = {120, -40};
        swept.footBack = {100, -60};
        Take t(f, "fall02");
        t.key(0, pose(s), Curve::easeOut()).key(0.1, pose(at(hit, -10, -30))).key(0.3, pose(swept))
            .key(0.48, pose(dropping), Curve::easeIn()).key(0.56, pose(down));
        getUp(t, 0.62);
    }
    // die01: thrown onto its back, trident dropped.
    HumanBody dead = lying(-70, 200);
    dead.head = -18;
    Take(f, "die01").key(0, pose(s), Curve::easeOut()).key(0.1, pose(hit)).key(0.3, pose(flying))
        .key(0.5, pose(dropping), Curve::easeIn()).key(0.62, pose(dead)).key(0.7, pose(at(dead, -70, -140)))
        .key(0.8, pose(dead)).key(1.4, pose(dead));
    // die02: sinks to its knees and topples forward onto its face.
    HumanBody knees = at(s, -10, -104);
    knees.torso = 14; knees.head = 24;
    knees.footFront = {40, 16}; knees.footBack = {-70, 16};
    knees = arms(knees, 10, 0, -60);
    HumanBody face = knees;
    face.hips = {40, -150};
    face.hipsTurn = -80; face.torso = -6;
    face.footFront = {-110, 12}; face.footBack = {-130, 12};
    face.footFrontTurn = -60; face.footBackTurn = -60;
    face = arms(face, -150, 0, -10);
    Take(f, "die02").key(0, pose(s), Curve::easeOut()).key(0.14, pose(recoil(s))).key(0.5, pose(knees), Curve::easeIn())
        .key(0.8, pose(knees)).key(1.1, pose(face), Curve::easeIn()).key(1.18, pose(at(face, 40, -144)))
        .key(1.3, pose(face)).key(1.6, pose(face));
}

void attacks(Figure& f) {
    const HumanBody s = stance();
    // attack: pulls the trident back, then drives it forward with a jet of water.
    HumanBody pull = arms(at(s, -18, -22), -6, 80, 6);
    pull.torso = -2;
    HumanBody thrust = arms(lunge(60), 84, 6, 0);
    Take(f, "attack").key(0, pose(s)).key(0.26, pose(pull), Curve::easeIn()).key(0.38, pose(thrust), Curve::easeOut())
        .key(0.56, pose(thrust)).key(0.9, pose(s))
        .blow(kHitThrust, 0.34, 0.5, kWaterJet);
    // attack_charge: a whirling sweep, then a leaping slam that knocks the target down.
    HumanBody lift = arms(at(s, -10, -40), 160, 20, 100);
    lift.torso = 6;
    HumanBody sweep = arms(lunge(40), 90, 0, -10);
    sweep.torso = -28;
    HumanBody jump = tucked(s, 30, 90);
    jump = arms(jump, 170, 10, 110);
    jump.torso = 10;
    HumanBody slam = arms(lunge(80), 60, 0, -40);
    slam.hips = {80, -56};
    slam.torso = -34;
    Take(f, "attack_charge").key(0, pose(s)).key(0.3, pose(lift), Curve::easeIn()).key(0.46, pose(sweep), Curve::easeOut())
        .key(0.6, pose(sweep)).key(0.82, pose(jump), Curve::easeOut()).key(0.96, pose(slam), Curve::easeIn())
        .key(1.25, pose(slam)).key(1.6, pose(s))
        .blow(kHitSweep, 0.4, 0.56, kWaterArc).blow(kHitSlam, 0.94, 1.1, kWaterSplash);
}

} // namespace

void addSahagin(Content& c) {
    Figure& fig = c.figure("sahagin", c.book("sahagin", "menu"));
    fig.skins = {"normal", "upgraded"};
    buildRig(*fig.rig);
    fig.rig->author().bounds(-90, 0, 690, 430);
    idleAndMoves(fig);
    hurtAndFalls(fig);
    attacks(fig);
    fig.notes = {
        "Design: a fish-man warrior facing right, about 235 points tall in the game: finned head crest, big slit-pupil "
        "eye, toothy mouth, gills, back fin, scales and webbed claws, a long trident levelled at the chest. upgraded "
        "(wave variant and level boss): deep blue scales and crimson fins, coral breastplate, pauldron, greaves and "
        "crown, glowing cyan gills, a golden glowing trident.",
        "Kept in anims/menu: the level map shows it as a boss figure while only the menu set is loaded, and the "
        "fight keeps the menu set loaded.",
        "Blows: attack 1 (thrust with a water jet, 0.34-0.5 s); attack_charge 2 (sweep 0.4-0.56 s, leaping slam "
        "0.94-1.1 s, both knock down while the charge is current). Boxes reach the whole near range "
        "(125-375 x 0.8 points).",
        "Timing: fall01/fall02 are down by 0.56 s (slide 0.1-0.56 s) and stand again at 1.62 s.",
    };
}

} // namespace animgen
