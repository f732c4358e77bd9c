// Orge: a huge grey-green ogre with a pot belly, tusked underbite, topknot and a
// spiked club. Slow, heavy blows: an overhead smash, a wide swing that knocks the
// target down and, as its counter, a backhand shove after a short step back.
// Upgraded: a blue-grey war ogre in bronze-studded leather with an iron spiked
// collar and pauldron, war paint and an iron-banded club.
#include "animgen/brutes.h"

namespace animgen {
namespace {

using namespace artkit;
using namespace bones;
using namespace brutes;

struct Palette {
    std::string skin;
    Color hide, shade, belly, hair, cloth, wood, spikes, eye;
    bool armour = false;
    Color iron{}, trim{}, paint{};
};

std::vector<Palette> palettes() {
    Palette n{"normal", Color::hex(0x8a9a6a), Color::hex(0x5e6e46), Color::hex(0xb0b88a), Color::hex(0x2a2218),
              Color::hex(0x7a5a3a), Color::hex(0x8a5e36), Color::hex(0xd8d0c0), Color::hex(0xf0e060)};
    Palette u{"upgraded", Color::hex(0x6a7e96), Color::hex(0x465670), Color::hex(0x98a6b8), Color::hex(0xc8c0b0),
              Color::hex(0x3a2a20), Color::hex(0x4a3020), Color::hex(0x9aa0aa), Color::hex(0xff7020)};
    u.armour = true;
    u.iron = Color::hex(0x5a6068);
    u.trim = Color::hex(0xc08a3a);
    u.paint = Color::hex(0xc02020);
    return {n, u};
}

const Kind& kind() {
    static const Kind k = [] {
        Kind k;
        k.size.hipY = 200;
        k.size.torsoLength = 150;
        k.size.upperArm = 84;
        k.size.lowerArm = 76;
        k.size.thigh = 90;
        k.size.shin = 88;
        k.size.hipHalfWidth = 16;
        k.size.shoulderFrontX = 20;
        k.size.shoulderBackX = -24;
        k.size.shoulderDrop = 28;
        k.size.neckX = 16;
        return k;
    }();
    return k;
}

const std::string kHitSmash = "hit_smash", kHitSwing = "hit_swing", kHitShove = "hit_shove";

void paintTorso(Canvas& c, const Palette& p) {
    const double T = kind().size.torsoLength;
    Shape body = polygon({{-44, -10}, {44, -10}, {66, 30}, {64, 80}, {44, T}, {-20, T + 14}, {-58, T - 6},
                          {-64, 70}, {-54, 20}});
    toned(c, body, p.hide, p.shade, -20);
    c.fill(intersect(ellipse({26, 36}, 40, 46), body), p.belly);
    c.fill(capsule({16, 30}, {30, 28}, 2, 2), p.shade);
    Shape belt = polygon({{-48, -12}, {46, -12}, {50, 12}, {-52, 12}});
    c.fill(belt, kInk, 2.5);
    c.fill(belt, p.cloth);
    c.fill(roundedRect(6, -8, 26, 10, 3), p.armour ? p.trim : p.wood.lighter(0.2));
    if (p.armour) {
        // Leather harness with studs, an iron collar with spikes and war paint.
        Shape strap = polygon({{-52, 16}, {-36, 16}, {50, T - 10}, {36, T + 2}});
        c.fill(strap, kInk, 2.5);
        c.fill(strap, p.cloth);
        for (int i = 0; i < 5; ++i) c.fill(circle({-36.0 + i * 19, 28.0 + i * (T - 44) / 4}, 3.5), p.trim);
        Shape collar = roundedRect(-40, T - 12, 40, T + 12, 8);
        Shape cs = collar;
        for (int i = 0; i < 5; ++i) cs = unite(cs, spike({-32.0 + i * 16, T + 8}, 90 + (i - 2) * 14, 24, 6));
        c.fill(cs, kInk, kLine);
        c.fill(cs, p.spikes);
        c.fill(collar, p.iron);
        for (double y : {T * 0.45, T * 0.55}) c.fill(capsule({34, y}, {58, y + 4}, 3, 3), p.paint);
    }
}

void paintPelvis(Canvas& c, const Palette& p) {
    Shape hip = polygon({{-46, 14}, {44, 14}, {52, -12}, {30, -34}, {-30, -34}, {-52, -12}});
    toned(c, hip, p.cloth, p.cloth.darker(0.3), -10);
    Shape flap = polygon({{-10, 6}, {34, 6}, {28, -64}, {-4, -58}});
    toned(c, flap, p.cloth.lighter(0.1), p.cloth.darker(0.2), 6);
    if (p.armour) c.fill(roundedRect(0, -40, 26, -20, 4), p.trim);
}

void paintHead(Canvas& c, const Palette& p) {
    c.setZoom(1.12);
    Shape skull = ellipse({14, 34}, 34, 34);
    Shape jaw = roundedRect(-8, -2, 50, 30, 14);
    Shape head = unite(skull, jaw);
    c.fill(head, kInk, kLine);
    c.fill(head, p.hide);
    c.fill(intersect(head, halfPlane({-1, 0}, -6)), p.shade);
    // Big nose, heavy brow, small angry eye, tusks from the underbite.
    Shape nose = ellipse({48, 36}, 10, 8);
    c.fill(nose, kInk, 2.5);
    c.fill(nose, p.hide.lighter(0.1));
    c.fill(capsule({22, 50}, {48, 46}, 5, 4), kInk);
    c.fill(circle({34, 42}, 4.5), kInk);
    c.fill(circle({35, 42}, 2.2), p.eye);
    if (p.armour) c.fill(circle({35, 42}, 8), p.eye.withAlpha(70));
    c.fill(capsule({20, 8}, {50, 10}, 1.5, 1.5), kInk);
    for (double x : {28.0, 44.0}) {
        Shape tusk = spike({x, 10}, 84, 14, 4.5);
        c.fill(tusk, kInk, 2);
        c.fill(tusk, Color::hex(0xf4ecd4));
    }
    Shape ear = ellipse({-16, 36}, 9, 13, 20);
    c.fill(ear, kInk, 2.5);
    c.fill(ear, p.shade);
    // Topknot.
    Shape knot = unite(ellipse({-2, 70}, 12, 9), capsule({-2, 72}, {-22, 92}, 7, 3));
    c.fill(knot, kInk, 2.5);
    c.fill(knot, p.hair);
    if (p.armour) {
        c.fill(capsule({22, 58}, {36, 30}, 2.5, 2.5), p.paint);
        c.fill(capsule({8, 60}, {16, 32}, 2.5, 2.5), p.paint);
        Shape ring = ellipse({-20, 28}, 5, 5);
        c.fill(subtract(ring, circle({-20, 28}, 2.5)), p.trim);
    }
}

void paintClub(Canvas& c, const Palette& p) {
    Shape shaft = capsule({-26, 0}, {70, 0}, 7, 12);
    Shape knob = capsule({70, 0}, {150, 0}, 16, 24);
    Shape studs = knob;
    for (int i = 0; i < 5; ++i) {
        studs = unite(studs, spike({80.0 + i * 16, 16.0 + i * 1.5}, 80, 16, 5));
        studs = unite(studs, spike({86.0 + i * 16, -16.0 - i * 1.5}, -80, 16, 5));
    }
    studs = unite(studs, spike({172, 0}, 0, 14, 8));
    c.fill(unite(shaft, studs), kInk, kLine);
    c.fill(studs, p.spikes);
    c.fill(shaft, p.wood);
    c.fill(knob, p.wood.lighter(0.08));
    c.fill(intersect(knob, halfPlane({0, -1}, 6)), p.wood.darker(0.2));
    if (p.armour)
        for (double x : {76.0, 140.0}) c.fill(roundedRect(x - 5, -26, x + 5, 26, 2), p.iron);
}

void paintShoulder(Canvas& c, const Palette& p) {
    Shape pad = intersect(ellipse({0, -8}, 32, 30), halfPlane({0, 1}, -28));
    Shape all = pad;
    for (int i = 0; i < 3; ++i) all = unite(all, spike({-16.0 + i * 16, 16}, 130 - i * 40, 30, 7));
    c.fill(all, kInk, kLine);
    c.fill(all, p.spikes);
    c.fill(pad, p.iron);
    c.fill(capsule({-28, -16}, {30, -16}, 3, 3), p.trim);
}

void buildRig(Figure& f) {
    Rig& rig = *f.rig;
    const Kind& k = kind();
    addBones(rig, k);
    addSlots(rig);

    const HumanoidSize& z = k.size;
    for (const Palette& p : palettes()) {
        auto add = [&](const std::string& slot, const Window& w, const Painter& paint) { skinPart(rig, p.skin, slot, w, paint); };
        add("torso", {-90, -25, 90, 200}, [&](Canvas& c) { paintTorso(c, p); });
        add("pelvis", {-65, -80, 65, 30}, [&](Canvas& c) { paintPelvis(c, p); });
        add("head", {-50, -20, 80, 120}, [&](Canvas& c) { paintHead(c, p); });
        add("weapon", {-40, -55, 195, 55}, [&](Canvas& c) { paintClub(c, p); });
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            const Color hide = isBack ? p.hide.darker(0.22) : p.hide, shade = isBack ? p.shade.darker(0.22) : p.shade;
            add("upper_arm_" + side, {-40, -105, 40, 30}, [=](Canvas& c) { limb(c, z.upperArm, 24, 19, hide, shade); });
            add("lower_arm_" + side, {-40, -95, 40, 25}, [=, &p](Canvas& c) {
                limb(c, z.lowerArm, 19, 16, hide, shade);
                Shape cuff = capsule({0, -44}, {0, -70}, 18, 17);
                c.fill(cuff, kInk, 2.5);
                c.fill(cuff, p.armour ? p.iron : p.cloth);
                if (p.armour) c.fill(capsule({-16, -57}, {16, -57}, 2, 2), p.trim);
            });
            add("hand_" + side, {-35, -50, 35, 12}, [=](Canvas& c) { fist(c, 16, shade); });
            add("thigh_" + side, {-40, -115, 40, 30}, [=](Canvas& c) { limb(c, z.thigh, 26, 20, hide, shade); });
            add("shin_" + side, {-40, -110, 40, 25}, [=, &p](Canvas& c) {
                limb(c, z.shin, 20, 15, hide, shade);
                Shape wrap = capsule({0, -40}, {0, -80}, 19, 16);
                c.fill(wrap, kInk, 2.5);
                c.fill(wrap, p.armour ? p.cloth.lighter(0.1) : p.cloth.darker(0.15));
                for (double y = -46; y > -80; y -= 10) c.fill(capsule({-16, y}, {16, y - 5}, 1, 1), kInk.withAlpha(120));
            });
            add("foot_" + side, {-30, -25, 60, 15}, [=](Canvas& c) { foot(c, 16, 40, shade.darker(0.2)); });
        }
        if (p.armour) skinPart(rig, p.skin, "shoulder", {-45, -45, 45, 55}, [&](Canvas& c) { paintShoulder(c, p); });
    }
    rig.worldBox("body_box", "body_box", -70, 0, 76, 400);
    rig.worldBox("attack_box", kHitSmash, 80, 0, 450, 400);
    rig.worldBox("attack_box", kHitSwing, 40, 40, 470, 340);
    rig.worldBox("attack_box", kHitShove, 60, 60, 520, 360);
}

Body stance() {
    Body b;
    b.hips = {0, -14};
    b.torso = -10;
    b.head = 6;
    b.feet({52, 16}, {-46, 16});
    b.front(30, 70, -20).back(20, 30);
    return b;
}

void addAnimations(Figure& f) {
    const Kind& k = kind();
    const Body s = stance();
    Common common;
    common.stance = s;
    common.guard = Body(s).front(90, 100, -80).back(80, 90);
    common.guard.torso = 2;
    common.guard.hips.x = -12;
    common.stride = 50;
    common.walkTime = 1.0;
    common.fallSlideEnd = 0.5; // the game slides it 0.13-0.43 s
    addCommonAnimations(f, k, common);

    // Near: slow overhead smash.
    Body raise = Body(s).front(175, 40, -50).back(150, 40);
    raise.torso = 4;
    raise.head = 0;
    raise.hips = {-14, -6};
    Body smash = Body(s).front(20, 0, -30).back(-10, 40);
    smash.torso = -38;
    smash.head = 26;
    smash.hips = {30, -40};
    smash.feet({100, 16}, {-46, 16});
    Anim(f, k, "attack").key(0, s).key(0.5, raise, Curve::easeOut()).key(0.62, smash, Curve::easeIn())
        .key(0.9, smash).key(1.25, s).blow(kHitSmash, 0.6, 0.76);

    // Charge: winds the club far back, then a wide knock-down swing.
    Body windBack = Body(s).front(-120, 30, 0).back(60, 40);
    windBack.torso = 14;
    windBack.hips = {-20, -20};
    Body swing = Body(s).front(80, 0, -10).back(-40, 30);
    swing.torso = -30;
    swing.head = 20;
    swing.hips = {36, -32};
    swing.feet({110, 16}, {-40, 16});
    Anim(f, k, "attack_charge").key(0, s).key(0.55, windBack, Curve::easeOut()).key(0.7, swing, Curve::easeIn())
        .key(0.95, swing).key(1.35, s).blow(kHitSwing, 0.66, 0.86);

    // Counter: the game slides it back 0.1-0.3 s, then a backhand shove with club and fist.
    Body brace = Body(s).front(-40, 60, 0).back(90, 60);
    brace.torso = 8;
    brace.hips = {-10, -24};
    Body shove = Body(s).front(95, 0, -10).back(70, 10);
    shove.torso = -26;
    shove.hips = {40, -26};
    shove.feet({110, 16}, {-40, 16});
    Anim(f, k, "attack_counter").key(0, s).key(0.3, brace).key(0.4, shove, Curve::easeOut()).key(0.6, shove)
        .key(0.95, s).blow(kHitShove, 0.36, 0.56);
}

} // namespace

void addOrge(Content& c) {
    Figure& fig = c.figure("orge", c.book("orge", "game"));
    fig.skins = {"normal", "upgraded"};
    buildRig(fig);
    fig.rig->author().bounds(-110, 0, 330, 460);
    addAnimations(fig);
    fig.notes = {
        "Design: huge grey-green ogre facing right, about 245 points tall in the game: pot belly, underbite tusks, "
        "topknot, a studded club. upgraded: blue-grey war ogre with a spiked iron collar and pauldron, studded "
        "harness, red war paint, glowing orange eyes and an iron-banded club.",
        "Attacks: attack smashes overhead (0.6-0.76 s); attack_charge winds far back and swings wide (0.66-0.86 s); "
        "attack_counter braces during the game's 0.1-0.3 s back slide, then shoves (0.36-0.56 s).",
        "Falls stay down through the 0.13-0.43 s slide and stand up by 1.25 s.",
    };
}

} // namespace animgen
