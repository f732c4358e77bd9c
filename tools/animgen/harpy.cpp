// Harpy: a winged bird-woman whose arms are great feathered wings, with a feather
// crest, a fan of tail feathers and taloned bird legs. Her animations follow her own
// state set: hops forward and back, talon kicks, a wing gust, a hop-back-and-dive,
// a whirling evasion, flights off the top of the screen and landings, and a long
// lightning spell. Flying poses lift her (and her body box) off the ground.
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

const HumanoidSize kSize = [] {
    HumanoidSize s;
    s.hipY = 184;
    s.torsoLength = 104;
    s.upperArm = 66;
    s.lowerArm = 62;
    s.thigh = 76;
    s.shin = 86;
    s.ankleY = 16;
    s.hipHalfWidth = 7;
    return s;
}();
const std::string kBoxOrigin = "box_origin";
const std::string kHitTalon = "hit_talon", kHitGust = "hit_gust", kHitDive = "hit_dive", kHitWhirl = "hit_whirl",
                  kHitTakeoff = "hit_takeoff", kHitLanding = "hit_landing";
const std::string kFxSlash = "talon_slash", kFxGust = "wind_gust", kFxWhirl = "feather_whirl", kFxSpark = "storm_spark",
                  kFxDust = "dust_burst";

const Color kPlume = Color::hex(0x6a3a8a), kPlumeShade = Color::hex(0x43205c), kTip = Color::hex(0xe8a838);
const Color kSkin = Color::hex(0xecccb4), kHair = Color::hex(0xb02840), kLeg = Color::hex(0xe8b040);
const Color kTalon = Color::hex(0x2a2030), kEye = Color::hex(0xff8a20), kStorm = Color::hex(0x9ad8ff);

// A fan of feathers hanging from the bone origin: n feathers from angle a0 to a1 (degrees), lengths l0..l1.
void feathers(Canvas& c, int n, double a0, double a1, double l0, double l1, double w, Color base, Color tip) {
    for (int i = 0; i < n; ++i) {
        const double k = n == 1 ? 0 : double(i) / (n - 1);
        const Vec d = rotated({1, 0}, a0 + (a1 - a0) * k);
        const double len = l0 + (l1 - l0) * k;
        Shape f = unite(capsule({0, 0}, d * len, w, w * 0.55), polygon({d * (len - w), d * (len + w * 1.6), d * len + rotated(d, 90) * w}));
        c.fill(f, kInk, 3);
        c.fill(f, base);
        c.fill(intersect(f, capsule(d * (len * 0.7), d * (len + w * 2), w * 1.2, w)), tip);
        c.fill(capsule(d * 4, d * (len - 4), 0.9, 0.6), base.darker(0.35));
    }
}

void paintUpperArm(Canvas& c, bool isBack) {
    const Color b = isBack ? kPlumeShade : kPlume;
    feathers(c, 4, -140, -110, 60, 80, 9, b.darker(0.1), b.lighter(0.15));
    Shape arm = capsule({0, 0}, {0, -kSize.upperArm}, 11, 9);
    toned(c, arm, b, b.darker(0.3), {-1, 0}, 2);
}
void paintLowerArm(Canvas& c, bool isBack) {
    const Color b = isBack ? kPlumeShade : kPlume;
    feathers(c, 5, -135, -100, 80, 104, 10, b, isBack ? kTip.darker(0.3) : kTip);
    Shape arm = capsule({0, 0}, {0, -kSize.lowerArm}, 9, 7);
    toned(c, arm, b, b.darker(0.3), {-1, 0}, 2);
}
void paintHand(Canvas& c, bool isBack) {
    const Color b = isBack ? kPlumeShade : kPlume;
    feathers(c, 4, -110, -80, 96, 120, 10, b.lighter(0.08), isBack ? kTip.darker(0.3) : kTip);
    Shape claw = unite(circle({0, -6}, 9), polygon({{-2, -10}, {10, -18}, {4, -24}}));
    inked(c, claw, kSkin.darker(isBack ? 0.25 : 0));
}
void paintTorso(Canvas& c) {
    Shape body = polygon({{-22, -8}, {20, -8}, {18, 26}, {26, 56}, {30, 80}, {20, 102}, {-18, 104}, {-28, 88},
                          {-24, 54}, {-18, 22}});
    toned(c, body, kSkin, kSkin.darker(0.16), {-1, 0}, 8);
    // Feathered bodice and collar, shoulder plumage.
    Shape bodice = intersect(body, polygon({{-40, -10}, {40, -10}, {40, 82}, {-40, 70}}));
    c.fill(bodice, kPlume);
    for (double y = 6; y < 76; y += 14)
        for (double x = -20; x < 30; x += 12) c.fill(intersect(bodice, subtract(circle({x, y}, 7), circle({x, y + 4}, 6.5))), kPlumeShade);
    Shape collar = polygon({{-26, 106}, {24, 104}, {30, 92}, {14, 84}, {4, 94}, {-8, 84}, {-24, 92}});
    inked(c, collar, kTip, 2.5);
}
void paintPelvis(Canvas& c) {
    Shape hip = polygon({{-24, 12}, {22, 12}, {28, -10}, {14, -26}, {-14, -26}, {-30, -10}});
    toned(c, hip, kPlume, kPlumeShade, {-1, 0}, 0);
    Shape skirt = polygon({{-28, 0}, {28, 0}, {32, -40}, {18, -30}, {8, -48}, {-4, -32}, {-16, -46}, {-30, -30}});
    inked(c, skirt, kPlumeShade, 2.5);
}
void paintTail(Canvas& c) { feathers(c, 5, 180, 230, 90, 120, 11, kPlume, kTip); }
void paintHead(Canvas& c) {
    Shape neck = capsule({2, -2}, {4, 14}, 8, 8);
    Shape face = ellipse({8, 36}, 24, 27);
    Shape crest = polygon({{-10, 60}, {-40, 96}, {-18, 74}, {-48, 78}, {-22, 62}, {-50, 56}, {-20, 48}, {-28, 30},
                           {-2, 44}, {20, 64}});
    c.fill(unite(unite(neck, face), crest), kInk, kLine);
    c.fill(crest, kHair);
    c.fill(intersect(crest, halfPlane({-1, 1}, 70)), kHair.lighter(0.2));
    c.fill(neck, kSkin.darker(0.15));
    c.fill(face, kSkin);
    c.fill(intersect(face, halfPlane({-1, 1}, 16)), kHair);
    // Fierce eye with a red mark, sharp brow, a thin mouth.
    c.fill(ellipse({22, 40}, 7, 6.5), kInk, 1.6);
    c.fill(ellipse({22, 40}, 7, 6.5), Color::hex(0xffffff));
    c.fill(ellipse({24, 40}, 4, 5.5), kEye);
    c.fill(circle({24.5, 40}, 2), kInk);
    c.fill(polygon({{12, 50}, {34, 47}, {32, 44}, {14, 46}}), kInk);
    c.fill(polygon({{14, 32}, {22, 30}, {18, 24}}), Color::hex(0xc02840));
    c.fill(capsule({22, 20}, {30, 21}, 1.2, 1.2), Color::hex(0x902030));
}
void paintThigh(Canvas& c, bool isBack) {
    const Color b = isBack ? kPlumeShade : kPlume;
    Shape pants = unite(capsule({0, 0}, {0, -kSize.thigh}, 17, 13), polygon({{-18, -40}, {-8, -92}, {4, -70}, {16, -90}, {18, -40}}));
    toned(c, pants, b, b.darker(0.3), {-1, 0}, 2);
}
void paintShin(Canvas& c, bool isBack) {
    const Color l = isBack ? kLeg.darker(0.25) : kLeg;
    Shape shin = capsule({0, 0}, {0, -kSize.shin}, 7, 6);
    inked(c, shin, l);
    for (double y = -14; y > -80; y -= 10) c.fill(capsule({-6, y}, {6, y - 3}, 0.9, 0.9), l.darker(0.35));
}
void paintFoot(Canvas& c, bool isBack) {
    const Color l = isBack ? kLeg.darker(0.25) : kLeg;
    const double sole = -16 + kLine;
    Shape foot = unite(circle({2, -4}, 9), unite(capsule({0, -6}, {34, sole + 4}, 6, 4), capsule({0, -6}, {-18, sole + 4}, 5, 3)));
    inked(c, foot, l);
    for (Vec t : {Vec{38, sole + 2}, Vec{26, sole + 2}, Vec{-22, sole + 2}}) {
        const double dir = t.x > 0 ? 1 : -1;
        Shape claw = polygon({{t.x - 4 * dir, t.y + 5}, {t.x + 10 * dir, sole - 1}, {t.x + 2 * dir, t.y + 8}});
        inked(c, claw, kTalon, 2);
    }
}

// Effects, relative to the box origin (hips height).
void paintSlash(Canvas& c) {
    for (int i = 0; i < 3; ++i) {
        Shape s = intersect(subtract(circle({180, 40 - i * 26.0}, 220), circle({160, 52 - i * 26.0}, 212)), halfPlane({1, 0}, 20));
        c.fill(s, Color::hex(0xffc070, 120), 4);
        c.fill(s, Color::hex(0xffffff, 230));
    }
}
void paintGust(Canvas& c) {
    for (int i = 0; i < 4; ++i) {
        const double y = 40 + i * 40.0;
        Shape w = polygon({{160, y}, {520, y + 16}, {770, y + 6}, {520, y + 30}, {160, y + 12}});
        c.fill(w, Color::hex(0xc8f0ff, 110), 5);
        c.fill(w, Color::hex(0xffffff, 220));
    }
    for (int i = 0; i < 6; ++i)
        c.fill(ellipse({420 + i * 60.0, 60 + (i % 3) * 60.0}, 18, 5, -10), kTip);
}
void paintWhirl(Canvas& c) {
    for (double r : {190.0, 150.0}) {
        Shape ring = intersect(subtract(ellipse({20, 90}, r, r * 0.9), ellipse({26, 96}, r - 14, r * 0.9 - 14)), halfPlane({0, 1}, -120));
        c.fill(ring, Color::hex(0xd0e8ff, 110), 6);
        c.fill(ring, Color::hex(0xffffff, 220));
    }
    for (int i = 0; i < 8; ++i) c.fill(ellipse(Vec{20, 90} + rotated({170, 0}, i * 45.0), 16, 5, i * 45.0 + 90), kPlume);
}
void paintSpark(Canvas& c) {
    for (int i = 0; i < 6; ++i) {
        const Vec p = Vec{0, 220} + rotated({120, 0}, i * 60.0);
        Shape bolt = polygon({p, p + Vec{14, 22}, p + Vec{4, 22}, p + Vec{16, 44}, p + Vec{-6, 18}, p + Vec{4, 18}});
        c.fill(bolt, kStorm.withAlpha(120), 6);
        c.fill(bolt, Color::hex(0xffffff, 230));
    }
}
void paintDust(Canvas& c) {
    const double g = -kSize.hipY;
    for (int i = 0; i < 7; ++i) {
        const double x = -260 + i * 90.0;
        Shape puff = ellipse({x, g + 30}, 60, 34);
        c.fill(puff, Color::hex(0xd8c8b0, 130), 5);
        c.fill(puff, Color::hex(0xf4ece0, 220));
    }
}

void buildRig(Rig& rig) {
    addHumanoidBones(rig, kSize);
    rig.bone(kBoxOrigin, root, 0, kSize.hipY, 0);
    rig.bone("tail", hips, -16, kSize.hipY - 6, 200, 90);
    rig.slot("upper_arm_back", upperArmBack).shows("upper_arm_back");
    rig.slot("lower_arm_back", lowerArmBack).shows("lower_arm_back");
    rig.slot("hand_back", handBack).shows("hand_back");
    rig.slot("tail", "tail").shows("tail");
    rig.slot("thigh_back", thighBack).shows("thigh_back");
    rig.slot("shin_back", shinBack).shows("shin_back");
    rig.slot("foot_back", footBack).shows("foot_back");
    rig.slot("torso", torso).shows("torso");
    rig.slot("shin_front", shinFront).shows("shin_front");
    rig.slot("foot_front", footFront).shows("foot_front");
    rig.slot("thigh_front", thighFront).shows("thigh_front");
    rig.slot("pelvis", hips).shows("pelvis");
    rig.slot("head", head).shows("head");
    rig.slot("fx", kBoxOrigin);
    rig.slot("upper_arm_front", upperArmFront).shows("upper_arm_front");
    rig.slot("lower_arm_front", lowerArmFront).shows("lower_arm_front");
    rig.slot("hand_front", handFront).shows("hand_front");
    rig.slot("body_box", hips).shows("body_box");
    rig.slot("attack_box", kBoxOrigin);

    auto add = [&](const std::string& slot, const Window& w, const Painter& paint) {
        for (const char* skin : {"normal", "default"}) rig.part(slot, slot, skin, "harpy/" + slot, w, paint);
    };
    add("torso", {-40, -20, 40, 120}, [](Canvas& c) { paintTorso(c); });
    add("pelvis", {-40, -60, 40, 25}, [](Canvas& c) { paintPelvis(c); });
    add("tail", {-150, -110, 10, 20}, [](Canvas& c) { paintTail(c); });
    add("head", {-60, -20, 45, 110}, [](Canvas& c) { paintHead(c); });
    for (bool isBack : {false, true}) {
        const std::string side = isBack ? "back" : "front";
        add("upper_arm_" + side, {-100, -110, 25, 20}, [=](Canvas& c) { paintUpperArm(c, isBack); });
        add("lower_arm_" + side, {-110, -130, 40, 20}, [=](Canvas& c) { paintLowerArm(c, isBack); });
        add("hand_" + side, {-60, -150, 50, 15}, [=](Canvas& c) { paintHand(c, isBack); });
        add("thigh_" + side, {-30, -100, 30, 25}, [=](Canvas& c) { paintThigh(c, isBack); });
        add("shin_" + side, {-15, -100, 15, 15}, [=](Canvas& c) { paintShin(c, isBack); });
        add("foot_" + side, {-40, -22, 55, 15}, [=](Canvas& c) { paintFoot(c, isBack); });
    }
    rig.part("fx", kFxSlash, "default", "harpy/fx/slash", {-60, -220, 420, 280}, [](Canvas& c) { paintSlash(c); });
    rig.part("fx", kFxGust, "default", "harpy/fx/gust", {140, 20, 790, 220}, [](Canvas& c) { paintGust(c); });
    rig.part("fx", kFxWhirl, "default", "harpy/fx/whirl", {-220, -120, 240, 300}, [](Canvas& c) { paintWhirl(c); });
    rig.part("fx", kFxSpark, "default", "harpy/fx/spark", {-160, 60, 160, 400}, [](Canvas& c) { paintSpark(c); });
    rig.part("fx", kFxDust, "default", "harpy/fx/dust", {-340, -200, 340, -110}, [](Canvas& c) { paintDust(c); });

    rig.worldBox("body_box", "body_box", -46, 0, 50, 380);
    rig.worldBox("attack_box", kHitTalon, -30, 20, 460, 330);
    rig.worldBox("attack_box", kHitGust, 370, 40, 770, 340);
    rig.worldBox("attack_box", kHitDive, 280, 0, 770, 300);
    rig.worldBox("attack_box", kHitWhirl, -170, 0, 230, 380);
    rig.worldBox("attack_box", kHitTakeoff, -200, 0, 260, 200);
    rig.worldBox("attack_box", kHitLanding, -260, 0, 300, 220);
}

// Poses ---------------------------------------------------------------------------

Pose pose(const HumanBody& b, double tail = 0) {
    Pose p = bosskit::humanPose(kSize, b, kBoxOrigin);
    p.r("tail", tail);
    return p;
}
HumanBody wings(HumanBody b, double ua, double la, double h) {
    b.uaF = ua; b.laF = la; b.hF = h;
    b.uaB = ua + 8; b.laB = la; b.hB = h;
    return b;
}
HumanBody at(HumanBody b, double x, double y) {
    b.hips = {x, y};
    return b;
}
// Perched, knees bent, wings half folded behind her.
HumanBody stance() {
    HumanBody b;
    b.hips = {0, -14};
    b.torso = -6;
    b.head = 6;
    b.footFront = {30, 16};
    b.footBack = {-30, 16};
    return wings(b, -28, -12, -8);
}
HumanBody spread(HumanBody b) { return wings(b, 150, -10, -10); }
HumanBody beat(HumanBody b) { return wings(b, 60, 20, 10); }
HumanBody crouched(const HumanBody& s) {
    HumanBody b = at(s, 0, -44);
    b.torso = -20;
    return wings(b, 60, 40, 10);
}
// In the air at height y above her standing hips, legs hanging with talons ready.
HumanBody airborne(const HumanBody& s, double x, double y) {
    HumanBody b = at(s, x, y);
    b.inAir = true;
    b.footFront = {20, -150};
    b.footBack = {-10, -156};
    b.footFrontTurn = -30;
    b.footBackTurn = -40;
    return b;
}
HumanBody lying(double x) {
    HumanBody b;
    b.hips = {x, -140};
    b.hipsTurn = 86;
    b.head = -10;
    b.footFront = {x + 150, 14};
    b.footBack = {x + 130, 12};
    b.footFrontTurn = 70;
    b.footBackTurn = 60;
    return wings(b, 170, 10, 0);
}

void idleAndMoves(Figure& f) {
    const HumanBody s = stance();
    HumanBody breathe = wings(at(s, 0, -20), -22, -16, -4);
    breathe.torso = -9;
    Take(f, "idle").key(0, pose(s)).key(0.7, pose(breathe, 6)).key(1.4, pose(s));
    // Hopping with wing beats: up on the upstroke, down on the downstroke.
    auto hop = [&](double dx, double lean) {
        HumanBody up = spread(airborne(s, dx * 0.5, 60));
        up.torso = lean;
        HumanBody down = beat(at(s, dx, -20));
        down.torso = lean;
        return std::pair{up, down};
    };
    const auto [fwdUp, fwdDown] = hop(20, -20);
    Take(f, "idle_to_move").key(0, pose(s)).key(0.15, pose(fwdDown));
    Take(f, "move").key(0, pose(fwdDown), Curve::easeOut()).key(0.3, pose(fwdUp, -10), Curve::easeIn()).key(0.6, pose(fwdDown));
    Take(f, "move_to_idle").key(0, pose(fwdDown)).key(0.2, pose(s));
    const auto [backUp, backDown] = hop(-20, 10);
    Take(f, "idle_to_back").key(0, pose(s)).key(0.15, pose(crouched(s)));
    Take(f, "back").key(0, pose(backDown), Curve::easeOut()).key(0.3, pose(backUp, 10), Curve::easeIn()).key(0.6, pose(backDown));
    Take(f, "back_to_idle").key(0, pose(backDown)).key(0.2, pose(s));
    // Entrance: glides down from above, lands with wings spread.
    HumanBody high = spread(airborne(s, -120, 520));
    Take(f, "appear").key(0, pose(high)).key(0.35, pose(beat(airborne(s, -40, 200))), Curve::easeOut())
        .key(0.7, pose(spread(airborne(s, 0, 40)))).key(0.9, pose(crouched(s))).key(1.2, pose(spread(at(s, 0, -8))))
        .key(1.5, pose(s))
        .trail(kFxDust, 0.85, 1.3);
}

void hurtAndFlights(Figure& f) {
    const HumanBody s = stance();
    // fall02: struck down, tumbles and lies, then beats her wings and flies up out of sight
    // (the landing that follows comes down from above).
    HumanBody hit = wings(at(s, -16, -10), 160, 20, 0);
    hit.torso = 22; hit.head = 18;
    const HumanBody down = lying(-60);
    HumanBody kneel = crouched(s);
    kneel.torso = -30;
    HumanBody rise = spread(airborne(s, -20, 200));
    HumanBody gone = beat(airborne(s, 0, 900));
    Take(f, "fall02").key(0, pose(s), Curve::easeOut()).key(0.1, pose(hit)).key(0.4, pose(lying(-40)), Curve::easeIn())
        .key(0.5, pose(at(down, -60, -126))).key(0.6, pose(down)).key(0.95, pose(down)).key(1.2, pose(kneel))
        .key(1.45, pose(rise), Curve::easeIn()).key(1.8, pose(gone), Curve::easeIn());
    HumanBody dead = lying(-60);
    dead.head = -20;
    dead = wings(dead, 180, 0, 20);
    Take(f, "die").key(0, pose(s), Curve::easeOut()).key(0.12, pose(hit)).key(0.5, pose(wings(at(s, -30, -90), 120, 20, 0)))
        .key(0.9, pose(dead), Curve::easeIn()).key(1.0, pose(at(dead, -60, -128))).key(1.1, pose(dead))
        .key(1.6, pose(dead));
    // fly: springs up with a blast of wind and climbs out of sight.
    HumanBody up1 = spread(airborne(s, 0, 140));
    Take(f, "fly").key(0, pose(s)).key(0.25, pose(crouched(s)), Curve::easeIn()).key(0.4, pose(beat(airborne(s, 0, 40))))
        .key(0.65, pose(up1), Curve::easeOut()).key(0.8, pose(beat(airborne(s, 20, 320)))).key(1.1, pose(spread(airborne(s, 40, 900))), Curve::easeIn())
        .blow(kHitTakeoff, 0.34, 0.5, kFxDust);
    // land: comes down from above and strikes the ground talons first.
    Take(f, "land").key(0, pose(beat(airborne(s, 0, 900))), Curve::easeIn()).key(0.45, pose(spread(airborne(s, 0, 120))))
        .key(0.6, pose(crouched(s)), Curve::easeOut()).key(0.85, pose(crouched(s))).key(1.2, pose(s))
        .blow(kHitLanding, 0.58, 0.78, kFxDust);
}

void attacks(Figure& f) {
    const HumanBody s = stance();
    // attack01: three talon kicks from a hover; the third knocks down.
    {
        Take t(f, "attack01");
        t.key(0, pose(s)).key(0.2, pose(spread(airborne(s, 0, 60))));
        for (int i = 0; i < 3; ++i) {
            const double t0 = 0.3 + i * 0.28;
            HumanBody kick = beat(airborne(s, 30 + i * 10.0, 60));
            kick.footFront = {140, -60};
            kick.footFrontTurn = 20;
            kick.torso = 12;
            HumanBody pull = spread(airborne(s, 20, 70));
            t.key(t0 + 0.06, pose(kick), Curve::easeOut()).key(t0 + 0.2, pose(pull));
            t.blow(kHitTalon, t0, t0 + 0.14, kFxSlash);
        }
        t.key(1.4, pose(s));
    }
    // attack04: one great beat of the wings throws a gust of blade-like feathers far ahead.
    HumanBody wind = spread(at(s, -20, -10));
    wind.torso = 16;
    HumanBody throwPose = wings(at(s, 20, -30), 90, -10, -20);
    throwPose.torso = -24;
    Take(f, "attack04").key(0, pose(s)).key(0.45, pose(wind)).key(0.6, pose(throwPose), Curve::easeOut())
        .key(0.9, pose(throwPose)).key(1.2, pose(s))
        .blow(kHitGust, 0.58, 0.8, kFxGust);
    // attack05: hops back (the game slides her back 0.35-0.4 s), then dives talons first (0.73-1.2 s).
    HumanBody hopBack = spread(airborne(s, -40, 90));
    HumanBody diveStart = beat(airborne(s, 0, 140));
    diveStart.torso = -30;
    HumanBody dive = spread(airborne(s, 80, 30));
    dive.torso = -40;
    dive.footFront = {120, -80};
    dive.footBack = {100, -90};
    Take(f, "attack05").key(0, pose(s)).key(0.3, pose(crouched(s))).key(0.42, pose(hopBack), Curve::easeOut())
        .key(0.7, pose(diveStart)).key(0.85, pose(dive), Curve::easeIn()).key(1.15, pose(dive))
        .key(1.3, pose(crouched(s))).key(1.6, pose(s))
        .blow(kHitDive, 0.8, 1.15, kFxSlash);
    // invulnerable: wraps herself in her wings and whirls away in a storm of feathers.
    HumanBody wrap = wings(airborne(s, 0, 40), 120, 80, 40);
    wrap.torso = 10;
    HumanBody wrap2 = wrap;
    wrap2.hipsTurn = -20;
    Take(f, "invulnerable").key(0, pose(s)).key(0.15, pose(wrap)).key(0.4, pose(wrap2)).key(0.65, pose(wrap))
        .key(0.9, pose(wrap2)).key(1.1, pose(s))
        .blow(kHitWhirl, 0.2, 0.9, kFxWhirl);
    // attack02: gathers the storm with wings raised.
    HumanBody gather = spread(at(s, 0, 0));
    gather.torso = 10; gather.head = 20;
    HumanBody gather2 = wings(gather, 170, -20, -20);
    Take(f, "attack02").key(0, pose(s)).key(0.4, pose(gather)).key(0.8, pose(gather2)).key(1.2, pose(gather))
        .trail(kFxSpark, 0.3, 1.2);
    // attack03: calls down three bolts (the game strikes at 1.93, 2.86 and 3.8 s).
    {
        Take t(f, "attack03");
        t.key(0, pose(gather));
        for (int i = 0; i < 3; ++i) {
            const double tb = 1.93 + i * 0.935;
            t.key(tb - 0.4, pose(gather2)).key(tb, pose(wings(at(s, 10, -24), 110, 10, -30)), Curve::easeOut());
            t.trail(kFxSpark, tb - 0.5, tb + 0.2);
        }
        t.key(4.3, pose(s));
    }
}

} // namespace

void addHarpy(Content& c) {
    Figure& fig = c.figure("harpy", c.book("harpy", "menu"));
    fig.skins = {"normal"};
    buildRig(*fig.rig);
    fig.rig->author().bounds(-240, 0, 1020, 520);
    idleAndMoves(fig);
    hurtAndFlights(fig);
    attacks(fig);
    fig.notes = {
        "Design: a winged bird-woman facing right, about 230 points tall standing (wings reach higher when raised): "
        "purple plumage with gold wing tips, feathered arms as great wings, a crimson feather crest, fierce orange "
        "eyes, a feathered bodice, tail fan and yellow taloned bird legs. Kept in anims/menu for the level map.",
        "Blows: attack01 3 (talon kicks from 0.3 s every 0.28 s; the third knocks down); attack04 1 (wind gust "
        "0.58-0.8 s, whole far range); attack05 1 (dive 0.8-1.15 s, inside the forward slide 0.73-1.2 s after the "
        "hop back); invulnerable 1 (feather whirl 0.2-0.9 s); fly 1 (take-off blast); land 1 (landing strike).",
        "Flights: fly climbs out of sight (hips about 900 points up at authoring size) and land comes down from "
        "there; fall02 ends flying up out of sight too, since the landing follows it. attack03 lasts 4.3 s, past "
        "the third bolt at 3.8 s; its bolts are the lightning effect's, not her attack box.",
    };
}

} // namespace animgen
