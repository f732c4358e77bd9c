// Hog: a hunched, tusked boar warrior with a bristled back, hoofed feet and a
// stone axe. It chops, gores with its tusks and, as its counter, backs off, paws
// the ground and rushes head-down (the game slides it forward during the rush).
// Upgraded: a maroon-black war boar in riveted iron with a horned helm, shoulder
// spikes, gold trim and glowing eyes.
#include "animgen/brutes.h"

namespace animgen {
namespace {

using namespace artkit;
using namespace bones;
using namespace brutes;

// One colour set per skin. iron and trim stay at their defaults unless armour is true, so a
// painter must test armour before it uses them; paintShoulder makes no test of its own and relies
// on buildRig calling it for armoured skins.
struct Palette {
    std::string skin;
    Color hide, shade, bristle, snout, tusk, cloth, wood, stone, eye;
    bool armour = false;
    Color iron{}, trim{};
};

// The braces fill Palette in declaration order and the entries after the name are all Color, so
// moving a field there still compiles but repaints the wrong parts. The skin names here are the
// same strings that addHog lists in fig.skins.
std::vector<Palette> palettes() {
    Palette n{"normal", Color::hex(0x9a6440), Color::hex(0x6a4028), Color::hex(0x3e2818), Color::hex(0xe0a090),
              Color::hex(0xf6eed8), Color::hex(0x5a7a3a), Color::hex(0x7a5030), Color::hex(0x9aa0a8), Color::hex(0x201418)};
    Palette u{"upgraded", Color::hex(0x5e2c34), Color::hex(0x3a1a20), Color::hex(0x141010), Color::hex(0xb86a6a),
              Color::hex(0xfff6e0), Color::hex(0x9a1a1a), Color::hex(0x3a2a22), Color::hex(0x6a7a98), Color::hex(0xff5030)};
    u.armour = true;
    u.iron = Color::hex(0x6c7488);
    u.trim = Color::hex(0xd8a840);
    return {n, u};
}

// Built once on the first call and shared by reference afterwards. The painters in buildRig repeat
// the arm and leg lengths as plain numbers (62, 56, 70), so a new length here needs the same
// change there, or the drawn limbs no longer meet their joints.
const Kind& kind() {
    static const Kind k = [] {
        Kind k;
        k.size.hipY = 160;
        k.size.torsoLength = 118;
        k.size.upperArm = 62;
        k.size.lowerArm = 56;
        k.size.thigh = 70;
        k.size.shin = 70;
        k.size.hipHalfWidth = 10;
        k.size.shoulderFrontX = 10;
        k.size.shoulderBackX = -12;
        k.size.shoulderDrop = 20;
        k.size.neckX = 14;
        return k;
    }();
    return k;
}

// Each name is used twice, for a box in buildRig and for the blow that uses it in addAnimations.
// Sharing the constant keeps the two spellings equal.
const std::string kHitChop = "hit_chop", kHitGore = "hit_gore", kHitRush = "hit_rush";

// Drawn from the torso bone's base upwards, with x pointing forward. The upper edge follows T,
// while the lower points are fixed, so a longer torso stretches only the top of the outline.
void paintTorso(Canvas& c, const Palette& p) {
    const double T = kind().size.torsoLength;
    Shape body = polygon({{-34, -6}, {30, -6}, {40, 30}, {42, 70}, {30, T + 2}, {-10, T + 12}, {-44, T - 10},
                          {-50, 60}, {-44, 20}});
    // The mane starts as the whole body so that one ink outline runs round both. The spines climb
    // the back and turn upright as they go: i = 0 sits at (-46, 30) at 160 degrees, i = 5 at (-16,
    // 120) at 100 degrees. Filling the body afterwards hides the spine roots.
    Shape mane = body;
    for (int i = 0; i < 6; ++i) mane = unite(mane, spike({-46.0 + i * 6, 30.0 + i * 18}, 160 - i * 12, 26, 8));
    c.fill(mane, kInk, kLine);
    c.fill(mane, p.bristle);
    c.fill(body, p.hide);
    // Intersecting with the body keeps the shading inside the silhouette, so it can't paint over
    // the ink line or the bristles.
    c.fill(intersect(body, halfPlane({-1, 0}, 16)), p.shade);
    // Belly and a rope belt.
    c.fill(intersect(ellipse({22, 30}, 22, 34), body), p.hide.lighter(0.18));
    Shape belt = polygon({{-36, -8}, {32, -8}, {34, 10}, {-38, 10}});
    c.fill(belt, kInk, 2.5);
    c.fill(belt, p.cloth);
    if (p.armour) {
        Shape plate = roundedRect(-24, 34, 40, T - 8, 10);
        toned(c, plate, p.iron, p.iron.darker(0.3), -2);
        c.fill(capsule({-20, 62}, {38, 64}, 2, 2), p.trim);
        // The rivets sit 10 points in from the plate's corners. With T = 118 the plate spans y 34
        // to 110, which gives rivet rows at 44 and 100; move them with the plate.
        for (Vec r : {Vec{-14, 44}, Vec{30, 44}, Vec{-14, T - 18}, Vec{30, T - 18}}) c.fill(circle(r, 3), p.trim);
        Shape strap = polygon({{-30, 10}, {-20, 10}, {36, T - 6}, {26, T}});
        c.fill(strap, kInk, 2);
        c.fill(strap, p.wood.darker(0.2));
    } else {
        // The same polygon as in the armoured branch, where it must come after the plate to lie
        // across it. A change of shape belongs in both.
        Shape strap = polygon({{-30, 10}, {-20, 10}, {36, T - 6}, {26, T}});
        c.fill(strap, kInk, 2);
        c.fill(strap, p.wood);
    }
}

void paintPelvis(Canvas& c, const Palette& p) {
    Shape hip = polygon({{-34, 12}, {30, 12}, {36, -10}, {20, -26}, {-20, -26}, {-38, -10}});
    toned(c, hip, p.hide, p.shade, -8);
    Shape flap = polygon({{-6, 6}, {26, 6}, {22, -48}, {-2, -44}});
    toned(c, flap, p.cloth, p.cloth.darker(0.25), 4);
    if (p.armour) c.fill(capsule({-2, -20}, {22, -22}, 2.5, 2.5), p.trim);
}

// Painted back to front: one outline for skull, snout and ear together, then the details over it.
// The helm comes last because it has to cover the crown and most of the brow.
void paintHead(Canvas& c, const Palette& p) {
    // Neck origin; the snout points forward and a little down.
    Shape skull = ellipse({14, 30}, 36, 32, -10);
    Shape snout = capsule({30, 22}, {70, 12}, 20, 15);
    Shape ear = polygon({{-6, 50}, {-30, 74}, {-14, 40}});
    // Uniting the parts before inking avoids a line where the snout and ear join the skull. The
    // ear is then filled again in a darker tone to set it apart.
    Shape head = unite(unite(skull, snout), ear);
    c.fill(head, kInk, kLine);
    c.fill(head, p.hide);
    c.fill(intersect(head, halfPlane({-1, 0}, -4)), p.shade);
    c.fill(ear, p.shade.darker(0.1));
    // Bristle tuft on the crown.
    for (int i = 0; i < 4; ++i) {
        Shape tuft = spike({-4.0 + i * 10, 54.0 - i * 2}, 110 - i * 14, 22, 6);
        c.fill(tuft, kInk, 2.5);
        c.fill(tuft, p.bristle);
    }
    Shape disc = ellipse({82, 10}, 8, 14);
    c.fill(disc, kInk, 2.5);
    c.fill(disc, p.snout);
    c.fill(ellipse({83, 15}, 2.2, 3.5), kInk);
    c.fill(ellipse({83, 5}, 2.2, 3.5), kInk);
    // Tusks curving up from the jaw.
    for (Vec base : {Vec{58, 2}, Vec{44, 0}}) {
        // Two tapering pieces make the curve, and both are 3 wide where they meet, so no step
        // shows. For the base (58, 2) they run to (70, 14) and then to (68, 30).
        Shape tusk = unite(capsule(base, base + Vec{12, 12}, 5, 3), capsule(base + Vec{12, 12}, base + Vec{10, 28}, 3, 1));
        c.fill(tusk, kInk, 2.5);
        c.fill(tusk, p.tusk);
    }
    // A mean brow over a small eye.
    c.fill(circle({36, 38}, 6), kInk);
    c.fill(circle({37, 38}, 3.5), p.armour ? p.eye : Color::hex(0xfff0c0));
    // The glow goes over the finished eye and is translucent, so the pupil still shows through.
    // The brow is drawn after it and stays dark.
    if (p.armour) c.fill(circle({37, 38}, 9), p.eye.withAlpha(70));
    c.fill(capsule({24, 48}, {48, 42}, 3, 3), kInk);
    if (p.armour) {
        // The cut at y = 40 leaves the eye, centred at y = 38, mostly uncovered below the rim.
        // Lowering the cut would hide it.
        Shape helm = intersect(ellipse({10, 36}, 40, 36, -10), halfPlane({0, 1}, 40));
        toned(c, helm, p.iron, p.iron.darker(0.3), -6);
        c.fill(capsule({-28, 44}, {48, 46}, 2.5, 2.5), p.trim);
        for (double x : {-10.0, 26.0}) {
            // The sign of x picks the tilt: the horn at -10 leans back at 120 degrees and the one
            // at 26 leans forward at 70. A rear horn moved to zero or beyond would flip forward.
            Shape horn = spike({x, 64}, x < 0 ? 120 : 70, 40, 8);
            c.fill(horn, kInk, kLine);
            c.fill(horn, p.tusk.darker(0.1));
        }
    }
}

void paintWeapon(Canvas& c, const Palette& p) {
    // Stone axe: a handle forward from the fist with the head at its end.
    Shape handle = capsule({-24, 0}, {100, 0}, 5, 5);
    Shape head = polygon({{78, 4}, {92, 36}, {112, 42}, {118, 0}, {112, -40}, {92, -34}, {78, -4}});
    // Handle and head share one outline. The head is filled after the handle and hides the part of
    // it beyond x = 78, and the binding at x = 80 covers that seam.
    c.fill(unite(handle, head), kInk, kLine);
    c.fill(handle, p.wood);
    c.fill(head, p.stone);
    c.fill(intersect(head, halfPlane({1, 0}, 104)), p.stone.lighter(0.3));
    c.fill(capsule({80, 8}, {80, -8}, 4, 4), p.cloth.darker(0.2));
    if (p.armour)
        for (int i = 0; i < 3; ++i) {
            // The spikes step back and down along the upper blade, from (100, 30) to (80, 18).
            Shape s = spike({100.0 - i * 10, 30.0 - i * 6}, 100, 16, 5);
            c.fill(s, kInk, 2);
            c.fill(s, p.trim);
        }
}

// Spikes and pad are first filled together in trim, then the pad alone in iron, so gold remains
// only on the spikes that stick out. They fan at 120, 90 and 60 degrees.
void paintShoulder(Canvas& c, const Palette& p) {
    Shape pad = intersect(ellipse({0, -6}, 24, 24), halfPlane({0, 1}, -22));
    Shape all = pad;
    for (int i = 0; i < 3; ++i) all = unite(all, spike({-12.0 + i * 12, 12}, 120 - i * 30, 24, 6));
    c.fill(all, kInk, kLine);
    c.fill(all, p.trim);
    c.fill(pad, p.iron);
    c.fill(capsule({-20, -12}, {22, -12}, 2, 2), p.trim);
}

// Bones and slots are set up first, then each palette fills the same slot names under its own
// skin, and the hit boxes come last.
void buildRig(Figure& f) {
    Rig& rig = *f.rig;
    const Kind& k = kind();
    addBones(rig, k);
    addSlots(rig);

    // The vector from palettes() lives until this loop ends. Painters that hold p by reference are
    // therefore valid only while the loop runs.
    for (const Palette& p : palettes()) {
        auto add = [&](const std::string& slot, const Window& w, const Painter& paint) { skinPart(rig, p.skin, slot, w, paint); };
        add("torso", {-80, -20, 60, 170}, [&](Canvas& c) { paintTorso(c, p); });
        add("pelvis", {-50, -60, 50, 30}, [&](Canvas& c) { paintPelvis(c, p); });
        add("head", {-50, -20, 100, 120}, [&](Canvas& c) { paintHead(c, p); });
        add("weapon", {-35, -50, 125, 50}, [&](Canvas& c) { paintWeapon(c, p); });
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            // The far limbs are a quarter darker so that they read as behind the body. These
            // colours are locals of one pass, which is why the limb painters copy them with [=];
            // &p avoids copying the whole palette.
            const Color hide = isBack ? p.hide.darker(0.25) : p.hide, shade = isBack ? p.shade.darker(0.25) : p.shade;
            add("upper_arm_" + side, {-30, -80, 30, 25}, [=](Canvas& c) { limb(c, 62, 16, 13, hide, shade); });
            add("lower_arm_" + side, {-30, -70, 30, 20}, [=, &p](Canvas& c) {
                limb(c, 56, 13, 11, hide, shade);
                // Covers y -30 to -52 of the 56 point forearm, just above the wrist, and is
                // slightly wider than the arm so that it wraps round it.
                Shape wrap = capsule({0, -30}, {0, -52}, 13, 12);
                c.fill(wrap, kInk, 2.5);
                c.fill(wrap, p.armour ? p.iron : p.cloth.darker(0.1));
            });
            add("hand_" + side, {-25, -40, 25, 10}, [=](Canvas& c) { fist(c, 11, shade.darker(0.1)); });
            add("thigh_" + side, {-30, -90, 30, 25}, [=](Canvas& c) { limb(c, 70, 20, 15, hide, shade); });
            add("shin_" + side, {-30, -85, 30, 20}, [=, &p](Canvas& c) {
                limb(c, 70, 15, 11, hide, shade);
                if (p.armour) {
                    Shape greave = roundedRect(-14, -64, 14, -20, 6);
                    toned(c, greave, p.iron, p.iron.darker(0.3), 0);
                }
            });
            add("foot_" + side, {-25, -25, 45, 15}, [=, &p](Canvas& c) { foot(c, 16, 28, p.bristle.lighter(0.15), true); });
        }
        if (p.armour) skinPart(rig, p.skin, "shoulder", {-35, -35, 35, 45}, [&](Canvas& c) { paintShoulder(c, p); });
    }
    rig.worldBox("body_box", "body_box", -52, 0, 60, 330);
    // The attack boxes are fixed in the rig's space and don't follow the axe or the head. If a
    // pose reaches further, its box has to be changed by hand.
    rig.worldBox("attack_box", kHitChop, 40, 20, 330, 340);
    rig.worldBox("attack_box", kHitGore, 10, 40, 270, 260);
    rig.worldBox("attack_box", kHitRush, 10, 30, 300, 280);
}

// The base that the other poses copy. By plantLeg's geometry the front hip joint is at (10, 144)
// and the ankle at (40, 16), about 131.5 apart against a leg of 140, so the knee bends by about 40
// degrees. The head's 12 takes back part of the torso's -18 because the head hangs from the torso.
Body stance() {
    Body b;
    b.hips = {0, -10};
    b.torso = -18;
    b.head = 12;
    b.feet({40, 16}, {-36, 16});
    b.front(40, 60, -40).back(30, 50);
    return b;
}

// Poses are copies of the stance or of an earlier pose, so a field not set here keeps the copied
// value. Changing the stance or crouch therefore changes the attacks built on them.
void addAnimations(Figure& f) {
    const Kind& k = kind();
    const Body s = stance();
    Common common;
    common.stance = s;
    common.guard = Body(s).front(80, 90, -70).back(70, 80);
    common.guard.torso = -8;
    common.guard.hips.x = -10;
    common.stride = 40;
    common.walkTime = 0.7;
    common.fallSlideEnd = 0.73;
    addCommonAnimations(f, k, common);

    // Near: overhead axe chop.
    Body raise = Body(s).front(170, 30, -60).back(60, 40);
    raise.torso = -4;
    raise.hips = {-8, -4};
    Body chop = Body(s).front(10, 10, -10).back(-20, 30);
    chop.torso = -34;
    chop.head = 24;
    chop.hips = {24, -26};
    chop.feet({78, 16}, {-36, 16});
    // Giving chop two keys, at 0.44 and 0.7, holds the pose. The blow opens just before the axe
    // lands and closes well inside that hold.
    Anim(f, k, "attack").key(0, s).key(0.34, raise, Curve::easeOut()).key(0.44, chop, Curve::easeIn())
        .key(0.7, chop).key(0.95, s).blow(kHitChop, 0.42, 0.56);

    // Charge: head down, a short lunge that drives the tusks in.
    Body crouch = Body(s).at(-20, -36).front(-20, 60, -30).back(-30, 40);
    crouch.torso = -38;
    crouch.head = 30;
    crouch.feet({30, 16}, {-50, 16});
    Body gore = crouch;
    gore.hips = {90, -22};
    // The back foot has to follow the hips. Left at (-50, 16) it would be about 174 from its joint
    // at (80, 132), beyond the 140 point leg; at (10, 26) it is about 127 away. The raised ankle
    // and the 30 degree turn put it on its toes.
    gore.feet({130, 16}, {10, 26});
    gore.footBackTurn = 30;
    gore.torso = -50;
    gore.head = 10;
    Anim(f, k, "attack_charge").key(0, s).key(0.38, crouch).key(0.5, gore, Curve::easeOut()).key(0.72, gore)
        .key(1.05, s).blow(kHitGore, 0.47, 0.68);

    // Counter: backs off (the game slides it 0-0.33 s), paws the ground, then rushes
    // (slid forward 1.1-1.36 s) with the tusks low and the box up.
    Body paw = crouch;
    paw.feet({70, 40}, {-50, 16});
    paw.footFrontTurn = -20;
    Body paw2 = crouch;
    paw2.feet({40, 16}, {-50, 16});
    Body rush = gore;
    rush.hips = {60, -24};
    rush.feet({100, 16}, {-20, 30});
    // The box opens at 1.1, before the full rush pose at 1.18, because the slide has already begun
    // by then. It closes at 1.42, when the held pose ends.
    Anim(f, k, "attack_counter").key(0, s).key(0.3, crouch).key(0.5, paw).key(0.7, paw2).key(0.9, paw)
        .key(1.08, paw2).key(1.18, rush, Curve::easeOut()).key(1.42, rush).key(1.75, s).blow(kHitRush, 1.1, 1.42);

    // Entrance: drops in from above, lands in a crouch and roars.
    Body high = Body(s).at(0, 420).front(150, 20, 0).back(140, 20);
    high.feet({40, 380}, {-30, 370});
    Body land = crouch;
    // Deeper than the crouch's -36, so the following key lets the body rise a little after impact
    // before the roar.
    land.hips.y = -50;
    Body roar = Body(s).front(120, 30, -20).back(130, 30);
    roar.torso = 6;
    roar.head = 26;
    Anim(f, k, "appear").key(0, high).key(0.3, land, Curve::easeIn()).key(0.5, crouch).key(0.7, roar)
        .key(0.95, roar).key(1.2, s);
}

} // namespace

void addHog(Content& c) {
    Figure& fig = c.figure("hog", c.book("hog", "game"));
    fig.skins = {"normal", "upgraded"};
    buildRig(fig);
    fig.rig->author().bounds(-90, 0, 230, 380);
    addAnimations(fig);
    // The times are written out as text and don't follow the code. Update them together with the
    // blow and key times in addAnimations.
    fig.notes = {
        "Design: hunched boar warrior facing right, about 200 points tall in the game: bristled back, curved tusks, "
        "hoofed feet, a stone axe. upgraded: maroon-black war boar in riveted iron with a horned helm, spiked gold "
        "shoulder guard, spiked axe and glowing red eyes.",
        "Attacks: attack chops once (0.42-0.56 s); attack_charge lunges tusks-first (0.47-0.68 s); attack_counter "
        "steps back during the game's 0-0.33 s back slide, paws the ground and rushes with the box up from 1.1 to "
        "1.42 s, over the game's 1.1-1.36 s forward slide. appear drops in from above and roars (1.2 s).",
        "Falls stay down through the 0.1-0.73 s slide and stand up by 1.48 s.",
    };
}

} // namespace animgen
