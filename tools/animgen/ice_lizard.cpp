// IceLizard: a blue-scaled lizard man with a frosty crest, a long tail and an ice
// spear. It jabs up close, lunges with the spear at medium range (knocking the
// target down) and leaps in with a thrust from far away; the game slides it
// forward during the lunge and the leap. Upgraded: a deep-violet frost knight with
// ice-crystal armour, a glowing crest and a crystal-bladed spear.
#include "animgen/brutes.h"

namespace animgen {
namespace {

using namespace artkit;
using namespace bones;
using namespace brutes;

// One colour set per skin. crystal is set only for the armoured one, and the painters use it
// behind a test of armour.
struct Palette {
    std::string skin;
    Color scale, shade, belly, crest, shaft, ice, eye, cloth;
    bool armour = false;
    Color crystal{};
};

// Values are matched to fields by position, and nearly all are Color, so a reordered field
// compiles and silently swaps colours. The names equal those in fig.skins.
std::vector<Palette> palettes() {
    Palette n{"normal", Color::hex(0x3a7ab8), Color::hex(0x24507e), Color::hex(0xbfe0e8), Color::hex(0xd8f4ff),
              Color::hex(0x6a4a30), Color::hex(0xaee8ff), Color::hex(0xffd040), Color::hex(0x2a4060)};
    Palette u{"upgraded", Color::hex(0x4a3a8e), Color::hex(0x2c2260), Color::hex(0xb8b0e8), Color::hex(0x7ef0ff),
              Color::hex(0x2a2a3a), Color::hex(0x80ffff), Color::hex(0x60ffff), Color::hex(0x1a1a40)};
    u.armour = true;
    u.crystal = Color::hex(0x9ae8ff);
    return {n, u};
}

// Built once and then shared. extras names the two tail bones, which buildRig has to create itself
// after addBones; the poses set their turns through extra[0] and extra[1].
const Kind& kind() {
    static const Kind k = [] {
        Kind k;
        k.size.hipY = 176;
        k.size.torsoLength = 112;
        k.size.upperArm = 64;
        k.size.lowerArm = 58;
        k.size.thigh = 78;
        k.size.shin = 76;
        k.size.hipHalfWidth = 8;
        k.size.shoulderFrontX = 6;
        k.size.shoulderBackX = -8;
        k.size.shoulderDrop = 14;
        k.size.neckX = 10;
        k.extras = {"tail1", "tail2"};
        return k;
    }();
    return k;
}

// Shared by the boxes in buildRig and the blows in addAnimations, so that each attack finds its
// box under the same name.
const std::string kHitJab = "hit_jab", kHitLunge = "hit_lunge", kHitLeap = "hit_leap", kHitSweep = "hit_sweep";

// Inks and fills an ice piece, then lightens the part on one side of x = 0. That line belongs to
// the body part's own space, so where a shape sits decides how much of it is lit.
void frost(Canvas& c, const Shape& s, const Palette& p) {
    c.fill(s, kInk, 2.5);
    c.fill(s, p.crystal);
    c.fill(intersect(s, halfPlane({1, 0}, 0)), p.crystal.lighter(0.4));
}

void paintTorso(Canvas& c, const Palette& p) {
    const double T = kind().size.torsoLength;
    Shape body = polygon({{-22, -8}, {22, -8}, {26, 40}, {30, 80}, {20, T + 4}, {-18, T + 6}, {-30, 80}, {-26, 30}});
    toned(c, body, p.scale, p.shade, -6);
    // The belly strip is cut to the body so that its straight edges can't spill over the outline.
    c.fill(intersect(polygon({{4, -8}, {22, -8}, {28, 80}, {16, T}, {4, T}}), body), p.belly);
    // Steps of 16 from y = 10 give seven belly lines for T = 112, the last at 106. A longer torso
    // gets more lines, whereas the five scale dots below stay where they are.
    for (double y = 10; y < T; y += 16) c.fill(capsule({6, y}, {24, y + 2}, 1, 1), p.belly.darker(0.25));
    for (int i = 0; i < 5; ++i) c.fill(circle({-16.0 + (i % 2) * 8, 20.0 + i * 20}, 3), p.shade.darker(0.2));
    Shape belt = polygon({{-24, -10}, {24, -10}, {25, 8}, {-25, 8}});
    c.fill(belt, kInk, 2.5);
    c.fill(belt, p.cloth);
    if (p.armour) {
        Shape plate = polygon({{-20, 40}, {26, 44}, {22, T - 4}, {-18, T}});
        Shape all = plate;
        // The spines join the plate before frost is called, so plate and spines get one outline
        // and one highlight. Being last, the plate covers the belly lines and dots beneath it.
        for (int i = 0; i < 3; ++i) all = unite(all, spike({-20, 56.0 + i * 18}, 170, 22, 7));
        frost(c, all, p);
    }
}

void paintPelvis(Canvas& c, const Palette& p) {
    Shape hip = polygon({{-24, 10}, {22, 10}, {26, -8}, {14, -24}, {-14, -24}, {-28, -8}});
    toned(c, hip, p.cloth, p.cloth.darker(0.3), -6);
    Shape flap = polygon({{0, 4}, {22, 4}, {18, -44}, {4, -40}});
    toned(c, flap, p.cloth.lighter(0.15), p.cloth, 8);
}

// The zoom is set before any drawing so that all parts of the head share it; the coordinates below
// are the unzoomed ones.
void paintHead(Canvas& c, const Palette& p) {
    c.setZoom(1.1);
    // Long reptile snout forward; frosty crest of spines from brow to nape.
    Shape skull = ellipse({10, 30}, 26, 22);
    Shape snout = polygon({{20, 40}, {66, 26}, {70, 16}, {20, 10}});
    Shape head = unite(skull, snout);
    Shape crest = head;
    // Towards the nape the spines get shorter and lean further back: i = 0 is at (18, 46) at 100
    // degrees with size 30, i = 4 at (-22, 34) at 156 degrees with size 18. Starting from the head
    // shape gives both a common outline.
    for (int i = 0; i < 5; ++i) crest = unite(crest, spike({18.0 - i * 10, 46.0 - i * 3}, 100 + i * 14, 30 - i * 3, 6));
    c.fill(crest, kInk, kLine);
    c.fill(crest, p.crest);
    // The glow must come before the head's own fill, which then covers it everywhere except round
    // the spines.
    if (p.armour) c.fill(crest, p.crest.withAlpha(80), 6);
    c.fill(head, p.scale);
    c.fill(intersect(head, halfPlane({0, -1}, -20)), p.belly);
    c.fill(capsule({26, 18}, {64, 20}, 1.3, 1.3), kInk);
    c.fill(ellipse({26, 34}, 6, 5), kInk);
    c.fill(ellipse({27, 34}, 4, 3.5), p.eye);
    c.fill(capsule({27, 31}, {27, 37}, 0.9, 0.9), kInk);
    c.fill(circle({60, 30}, 1.5), kInk);
    if (p.armour) {
        // The cut at y = 36 runs just above the eye's centre at 34, so the eye still looks out
        // under the rim.
        Shape helm = intersect(ellipse({8, 32}, 28, 25), halfPlane({0, 1}, 36));
        frost(c, unite(helm, spike({12, 52}, 70, 28, 8)), p);
    }
}

void paintSpear(Canvas& c, const Palette& p) {
    // Held near its middle: a long shaft back, the ice head forward.
    Shape shaft = capsule({-110, 0}, {130, 0}, 4, 4);
    // The head starts at 124, inside the shaft's end at 130, so no gap can open between them. The
    // fill order shaft, barbs, head hides both joints under the ice.
    Shape head = polygon({{124, 0}, {136, 12}, {184, 0}, {136, -12}});
    Shape barbs = unite(spike({130, 8}, 150, 18, 4), spike({130, -8}, -150, 18, 4));
    c.fill(unite(unite(shaft, head), barbs), kInk, 3);
    c.fill(shaft, p.shaft);
    c.fill(barbs, p.ice.darker(0.1));
    c.fill(head, p.ice);
    c.fill(intersect(head, halfPlane({0, 1}, 0)), p.ice.lighter(0.5));
    if (p.armour) {
        c.fill(head, p.crystal.withAlpha(90), 8);
        c.fill(capsule({-110, 0}, {-96, 0}, 6, 6), p.crystal);
    }
    // The grip lies round the origin, where the hand holds the spear, and is painted last to stay
    // on top of the shaft.
    c.fill(capsule({-4, 0}, {10, 0}, 5.5, 5.5), p.cloth);
}

// Draws one tail segment from its joint, backwards and 20 degrees down. The radii run from r0 to
// r1, and the two calls meet at 11 so that the tail tapers evenly. The tip flag adds a spine about
// a third of the way along, not at the far end.
void paintTail(Canvas& c, const Palette& p, double len, double r0, double r1, bool tip) {
    Shape s = capsule({0, 0}, rotated({len, 0}, 200), r0, r1);
    Shape all = s;
    if (tip) all = unite(all, spike(rotated({len * 0.3, 0}, 200) + Vec{0, r0 * 0.8}, 140, 16, 5));
    toned(c, all, p.scale, p.shade, -4);
    c.fill(intersect(s, halfPlane({0, -1}, r1 * 0.4)), p.belly.darker(0.1));
}

void buildRig(Figure& f) {
    Rig& rig = *f.rig;
    const Kind& k = kind();
    addBones(rig, k);
    const double hy = k.size.hipY;
    rig.bone("tail1", hips, -14, hy - 10, 200, 70);
    // The second joint sits 66 along a 70 point segment, so the two pieces overlap by 4 and no gap
    // shows when the tail bends. With hipY = 176 it lands at about (-76, 143.4).
    const Vec t2 = Vec{-14, hy - 10} + rotated({66, 0}, 200);
    rig.bone("tail2", "tail1", t2.x, t2.y, 210, 70);
    // The tail slots are made ahead of the shared ones, outer segment first, so keep these lines
    // before addSlots.
    rig.slot("tail2", "tail2").shows("tail2");
    rig.slot("tail1", "tail1").shows("tail1");
    addSlots(rig);

    // Limb lengths are read from kind(), so the drawn limbs follow a change of size. The greave
    // further down has fixed coordinates and would need adjusting by hand.
    const HumanoidSize& z = k.size;
    // The palettes live as long as this loop, which limits how long a painter holding p by
    // reference may be used. The darker far-side colours are copied into their painters because
    // they end with each pass.
    for (const Palette& p : palettes()) {
        auto add = [&](const std::string& slot, const Window& w, const Painter& paint) { skinPart(rig, p.skin, slot, w, paint); };
        add("torso", {-60, -20, 50, 140}, [&](Canvas& c) { paintTorso(c, p); });
        add("pelvis", {-40, -55, 40, 25}, [&](Canvas& c) { paintPelvis(c, p); });
        add("head", {-45, -10, 90, 110}, [&](Canvas& c) { paintHead(c, p); });
        add("weapon", {-120, -30, 200, 30}, [&](Canvas& c) { paintSpear(c, p); });
        add("tail1", {-90, -50, 20, 30}, [&](Canvas& c) { paintTail(c, p, 70, 15, 11, true); });
        add("tail2", {-90, -50, 20, 30}, [&](Canvas& c) { paintTail(c, p, 72, 11, 2, false); });
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            const Color sc = isBack ? p.scale.darker(0.25) : p.scale, sh = isBack ? p.shade.darker(0.25) : p.shade;
            add("upper_arm_" + side, {-30, -85, 30, 25}, [=](Canvas& c) { limb(c, z.upperArm, 12, 10, sc, sh); });
            add("lower_arm_" + side, {-30, -75, 30, 20}, [=](Canvas& c) { limb(c, z.lowerArm, 10, 8, sc, sh); });
            add("hand_" + side, {-25, -35, 25, 10}, [=](Canvas& c) { fist(c, 9, sh, true); });
            add("thigh_" + side, {-30, -95, 30, 25}, [=](Canvas& c) { limb(c, z.thigh, 16, 12, sc, sh); });
            add("shin_" + side, {-30, -90, 30, 20}, [=, &p](Canvas& c) {
                limb(c, z.shin, 12, 8, sc, sh);
                if (p.armour) frost(c, polygon({{-12, -20}, {12, -16}, {10, -60}, {-10, -60}}), p);
            });
            add("foot_" + side, {-25, -25, 50, 15}, [=](Canvas& c) {
                foot(c, 16, 30, sh);
                for (int i = 0; i < 2; ++i) {
                    // Two claws, at x = 30 and x = 22, point slightly downwards. Their colour is
                    // fixed, so it is the same in both skins.
                    Shape claw = spike({30.0 - i * 8, -10}, -20, 12, 3);
                    c.fill(claw, kInk, 2);
                    c.fill(claw, Color::hex(0xf0f0e0));
                }
            });
        }
        if (p.armour)
            skinPart(rig, p.skin, "shoulder", {-35, -30, 35, 45}, [&](Canvas& c) {
                Shape pad = intersect(ellipse({0, -4}, 18, 18), halfPlane({0, 1}, -16));
                for (int i = 0; i < 3; ++i) pad = unite(pad, spike({-8.0 + i * 8, 10}, 120 - i * 30, 26, 5));
                frost(c, pad, p);
            });
    }
    rig.worldBox("body_box", "body_box", -40, 0, 50, 340);
    rig.worldBox("attack_box", kHitJab, 40, 120, 320, 280);
    // The lunge and leap boxes begin at 200 and 300, well ahead of the body, so these attacks
    // don't cover a target standing close. The jab and sweep boxes begin at 40 and 20 for that
    // range.
    rig.worldBox("attack_box", kHitLunge, 200, 80, 440, 260);
    rig.worldBox("attack_box", kHitLeap, 300, 40, 600, 260);
    rig.worldBox("attack_box", kHitSweep, 20, 40, 330, 280);
}

Body stance() {
    Body b;
    b.hips = {0, -14};
    b.torso = -8;
    b.head = 4;
    b.feet({40, 16}, {-36, 16});
    // The upper arm, lower arm and hand turns add up along the chain to the spear. Here 50 + 40 -
    // 90 is zero, which keeps it in line with its rest direction relative to the torso; change one
    // and another must make up for it.
    b.front(50, 40, -90).back(40, 60);
    b.extra[0] = 10;
    b.extra[1] = 14;
    return b;
}

// Each pose starts as a copy, so unset fields come from the stance or the pose it was copied from.
// Check the derived poses when one of those changes.
void addAnimations(Figure& f) {
    const Kind& k = kind();
    const Body s = stance();
    Common common;
    common.stance = s;
    common.guard = Body(s).front(100, 70, -160).back(60, 90);
    common.guard.hips.x = -10;
    common.stride = 44;
    common.walkTime = 0.75;
    common.fallSlideEnd = 0.73;
    addCommonAnimations(f, k, common);

    // Near: quick spear jab.
    Body draw = Body(s).at(-12, -18).front(20, 80, -100).back(60, 70);
    // The hips travel from -12 to 30 and the front foot steps out to 80, so the body's weight
    // carries the thrust. The arm turns again sum to zero, keeping the spear in line as the elbow
    // straightens.
    Body jab = Body(s).at(30, -24).front(80, 10, -90).back(20, 40);
    jab.torso = -18;
    jab.feet({80, 16}, {-36, 16});
    Anim(f, k, "attack").key(0, s).key(0.28, draw).key(0.36, jab, Curve::easeOut()).key(0.55, jab).key(0.8, s)
        .blow(kHitJab, 0.34, 0.5);

    // Medium: crouch, then a long lunging thrust (slid forward 0.83-1.16 s); knocks down.
    Body coil = Body(s).at(-24, -40).front(10, 90, -100).back(50, 60);
    coil.torso = -20;
    coil.feet({30, 16}, {-70, 16});
    coil.extra[0] = 30;
    Body lunge = Body(s).at(50, -40).front(88, 4, -92).back(-30, 20);
    lunge.torso = -30;
    lunge.head = 18;
    // The back ankle is about 146.5 from its hip joint and the leg is 154 long, so there is little
    // slack. Moving the hips much further forward would pull that foot off its mark.
    lunge.feet({130, 16}, {-50, 16});
    lunge.footBackTurn = 20;
    lunge.extra[0] = -10;
    // The long wind-up to 0.7 is followed by a 0.22 s thrust. The blow lies within the held lunge,
    // from 0.92 to 1.25.
    Anim(f, k, "attack_medium").key(0, s).key(0.7, coil).key(0.92, lunge, Curve::easeOut()).key(1.25, lunge)
        .key(1.6, s).blow(kHitLunge, 0.95, 1.2);

    // Far: a leap forward (slid 1.0-1.23 s) landing in a downward thrust.
    Body crouch = coil;
    crouch.hips = {-10, -50};
    Body air = Body(s).at(40, 120).front(150, 30, -150).back(140, 20);
    // The feet rise with the hips. Left at ground height they would be far beyond the leg's 154
    // points and both legs would go straight.
    air.feet({70, 160}, {0, 150});
    air.footFrontTurn = -30;
    air.footBackTurn = -40;
    air.extra[0] = -20;
    air.extra[1] = -20;
    Body land = lunge;
    land.hips = {70, -44};
    land.feet({150, 16}, {-30, 16});
    // The turns sum to -10 instead of zero, which dips the spear for the landing. Head, back foot
    // turn and tail come from lunge.
    land.front(70, 0, -80);
    // The blow opens on the landing key itself, 1.08, so the box is not up while the figure is
    // still in the air.
    Anim(f, k, "attack_far").key(0, s).key(0.6, crouch).key(0.85, air, Curve::easeOut()).key(1.08, land, Curve::easeIn())
        .key(1.4, land).key(1.75, s).blow(kHitLeap, 1.08, 1.36);

    // Charge: a spinning spear sweep.
    Body spinA = Body(s).front(-60, 20, -60).back(90, 40);
    spinA.torso = 10;
    Body spinB = Body(s).at(20, -26).front(100, 0, -60).back(-40, 30);
    spinB.torso = -24;
    spinB.feet({80, 16}, {-40, 16});
    Anim(f, k, "attack_charge").key(0, s).key(0.4, spinA).key(0.55, spinB, Curve::easeOut()).key(0.8, spinB)
        .key(1.1, s).blow(kHitSweep, 0.52, 0.72);
}

} // namespace

// The rig is built before the animations that move it. The left bound of -150 leaves room for the
// tail, whose end reaches about x = -146 at rest. The times in the notes are plain text and must
// be kept in step with the blows above.
void addIceLizard(Content& c) {
    Figure& fig = c.figure("ice-lizard", c.book("ice-lizard", "game"));
    fig.skins = {"normal", "upgraded"};
    buildRig(fig);
    fig.rig->author().bounds(-150, 0, 330, 380);
    addAnimations(fig);
    fig.notes = {
        "Design: blue-scaled lizard man facing right, about 200 points tall in the game: frosty spined crest, long "
        "tail, clawed hands and feet, an ice-tipped spear. upgraded: deep-violet frost knight with ice-crystal chest "
        "plate, helm, greaves and pauldron, a glowing cyan crest and crystal spear.",
        "Attacks: attack jabs (0.34-0.5 s); attack_medium coils and lunges (0.95-1.2 s, over the game's 0.83-1.16 s "
        "forward slide; knocks down); attack_far leaps in and thrusts on landing (1.08-1.36 s, over the 1.0-1.23 s "
        "slide); attack_charge sweeps the spear round (0.52-0.72 s).",
        "Falls stay down through the 0.1-0.73 s slide and stand up by 1.48 s.",
    };
}

} // namespace animgen
