// The two zombie pirates. ZombiePirate01: a shambling, hunched deck hand with
// grey-green skin, a torn striped shirt and a cutlass. ZombiePirate02: a bloated
// captain, half a head taller and twice as wide, in a long coat and tricorn hat,
// with a hook for a back hand and a ship's anchor for a club. Their upgraded
// variants wear rusted armour with spikes and have glowing eyes.
#include <string>
#include <vector>

#include "animgen/wave_foe.h"

namespace animgen {
namespace {

using namespace artkit;
using namespace bones;
using foe::Anim;
using foe::Body;
using foe::kLine;
using foe::limb;
using foe::toned;

// The palettes are filled by position from brace lists and the ten colours share one type, so
// reordering the fields would swap colours without a compile error. The skin string is also the
// skin name handed to foe::part, and armour stays false unless a palette function sets it.
struct Palette {
    std::string skin;
    Color flesh, fleshShade, shirt, stripe, pants, boot, eye, metal, coat, trim;
    bool armour = false;
};

// Must hold the same names as the skin strings in deckhand() and captain(), because the parts are
// registered under those while the figure is given these.
const std::vector<std::string> kSkins = {"normal", "upgraded"};

// ---- ZombiePirate01 ----------------------------------------------------------

const HumanoidSize kDeckhand{170, 100, 60, 58, 76, 76, 16, 8, 6, -8, 12, 4};

Palette deckhand(bool up) {
    if (!up)
        return {"normal", Color::hex(0x95ad84), Color::hex(0x6c8660), Color::hex(0xe8e2cc), Color::hex(0x3a4e8c),
                Color::hex(0x6a5038), Color::hex(0x3a2a22), Color::hex(0xf4e04a), Color::hex(0xc8ccd4),
                Color::hex(0x3a4e8c), Color::hex(0xb02a2a)};
    Palette p{"upgraded", Color::hex(0x8a82a8), Color::hex(0x625a80), Color::hex(0x2a2430), Color::hex(0xb8202a),
              Color::hex(0x302838), Color::hex(0x1c1820), Color::hex(0xff3a2a), Color::hex(0x9aa0ac),
              Color::hex(0x7a4a2a), Color::hex(0xd89a30)};
    p.armour = true;
    return p;
}

// The width is a half width measured from the torso bone, and the hunched back reaches 1.15 times
// that behind it. Shirt, stripes, tears, sash and armour go down in that order, and later layers
// hide what lies under them.
void paintShirt(Canvas& c, const Palette& p, double length, double width) {
    // Torso bone origin at the waist; a hunched back and a ragged hem.
    Shape body = polygon({{-width, -8}, {width * 0.9, -8}, {width, length * 0.55}, {width * 0.8, length}, {-width * 0.7, length + 4},
                          {-width * 1.15, length * 0.6}});
    toned(c, body, p.shirt, p.shirt.darker(0.25), -width * 0.35);
    // Slanted bands start 18 apart and are 8 tall. They run from -60 to 60, wider than the shirt,
    // and are cut to its outline; a half width of 26 reaches back 29.9.
    for (double y = 4; y < length; y += 18)
        c.fill(intersect(body, polygon({{-60, y}, {60, y + 6}, {60, y + 14}, {-60, y + 8}})), p.stripe);
    // Tears showing the rotten skin beneath.
    c.fill(polygon({{6, 40}, {18, 52}, {10, 62}, {2, 50}}), p.fleshShade);
    c.fill(polygon({{-22, 16}, {-10, 24}, {-16, 34}}), p.fleshShade);
    // Sash.
    Shape sash = polygon({{-width - 1, -6}, {width + 1, -6}, {width + 2, 12}, {-width - 2, 10}});
    c.fill(sash, kInk, 2.5);
    c.fill(sash, p.trim);
    if (p.armour) {
        Shape plate = polygon({{-width * 0.6, 24}, {width * 1.05, 30}, {width * 0.95, length * 0.85}, {-width * 0.5, length * 0.9}});
        toned(c, plate, p.metal, p.metal.darker(0.3), 0);
        c.fill(capsule({-width * 0.4, 48}, {width * 0.9, 52}, 1.5, 1.5), p.metal.darker(0.5));
        for (Vec r : {Vec{-width * 0.3, 34}, Vec{width * 0.7, 38}, Vec{0, length * 0.78}}) c.fill(circle(r, 2.5), p.trim);
        foe::spikes(c, {-width * 0.9, length * 0.7}, {-width * 0.6, length + 4}, {-1, 0.3}, 3, 9, p.metal);
    }
}

void paintDeckhandHead(Canvas& c, const Palette& p) {
    // Head bone origin at the neck; a long jaw pushed forward, one ear torn off.
    Shape neck = capsule({0, -4}, {4, 16}, 9, 9);
    Shape skull = unite(ellipse({6, 40}, 25, 28), polygon({{4, 20}, {36, 16}, {34, 34}, {12, 40}}));
    // Neck and skull get their ink as one joined shape. Inking them one after the other would draw
    // a line across the throat.
    c.fill(unite(neck, skull), kInk, kLine);
    c.fill(neck, p.fleshShade);
    c.fill(skull, p.flesh);
    c.fill(intersect(skull, halfPlane({-1, 0}, 8)), p.fleshShade);
    // Sunken eye with a bright pupil, a brow scar, and stitched teeth.
    c.fill(ellipse({22, 44}, 8, 7), kInk);
    // The glow has to go between the black socket and the pupil, or it would tint the pupil.
    if (p.armour) foe::glow(c, {23, 44}, 5, p.eye);
    c.fill(circle({23, 44}, 3.6), p.eye);
    c.fill(capsule({12, 55}, {32, 52}, 2.2, 2.2), kInk);
    Shape mouth = polygon({{14, 22}, {36, 19}, {34, 28}, {16, 30}});
    c.fill(mouth, Color::hex(0x3a1a1a));
    for (double x = 18; x < 34; x += 5) c.fill(roundedRect(x, 24, x + 3, 29, 1), Color::hex(0xe8e0b0));
    // Bandana with knotted tails behind.
    Shape band = intersect(ellipse({6, 44}, 27, 31), halfPlane({0, 1}, 52));
    c.fill(band, kInk, kLine);
    c.fill(band, p.trim);
    c.fill(intersect(band, halfPlane({-1, 0}, 4)), p.trim.darker(0.25));
    for (Vec d : {Vec{-34, 40}, Vec{-30, 30}}) {
        Shape tail = capsule({-18, 54}, d, 5, 3);
        c.fill(tail, kInk, 2.5);
        c.fill(tail, p.trim.darker(0.15));
    }
    if (p.armour) {
        // Rusted half-helm with a row of spikes.
        Shape helm = intersect(ellipse({6, 46}, 29, 33), halfPlane({0, 1}, 58));
        // The helm is a little larger than the bandana and starts at y = 58, which leaves a strip
        // of cloth visible from 52 to 58.
        toned(c, helm, p.metal, p.metal.darker(0.35), -6);
        foe::spikes(c, {-18, 70}, {26, 72}, {0, 1}, 4, 9, p.metal);
    }
}

// Scale stretches the blade and its nicks along x; the blade's thickness, the grip and the guard
// keep their size, so the fist still fits.
void paintCutlass(Canvas& c, const Palette& p, double scale) {
    // Weapon bone origin in the fist, the blade curving forward (+x).
    Shape grip = capsule({-12, 0}, {8, 0}, 4, 4);
    Shape guard = unite(ellipse({10, 0}, 4, 10), capsule({8, -8}, {-8, -12}, 2, 2));
    Shape blade = polygon({{12, -4}, {50 * scale, -6}, {90 * scale, 2}, {96 * scale, 12}, {78 * scale, 8}, {40 * scale, 6}, {12, 5}});
    c.fill(unite(unite(grip, guard), blade), kInk, 3);
    c.fill(grip, Color::hex(0x4a2a1a));
    c.fill(guard, p.trim.mix(Color::hex(0xc09030), 0.7));
    c.fill(blade, p.metal);
    c.fill(intersect(blade, halfPlane({0, 1}, 3)), p.metal.lighter(0.3));
    // Nicks in the edge.
    for (double x : {34.0, 62.0}) c.fill(circle({x * scale, -6}, 2.5), Color::hex(0, 0));
}

// The sole sits one outline width above the ground, which is ankleY below the bone. With ankleY 16
// it lies at -12.5, and the 3.5 of ink reaches down to -16. The length moves the toe and leaves
// the heel where it is.
void paintFoot(Canvas& c, Color boot, double ankleY, double length) {
    const double sole = -ankleY + kLine;
    Shape foot = polygon({{-10, 8}, {-13, sole + 5}, {-10, sole}, {length, sole}, {length + 4, sole + 6}, {length - 6, sole + 12}, {10, 6}});
    c.fill(foot, kInk, kLine);
    c.fill(foot, boot);
    c.fill(polygon({{-12, sole + 4}, {length + 3, sole + 4}, {length + 2, sole}, {-11, sole}}), boot.lighter(0.25));
}

void paintPauldron(Canvas& c, const Palette& p) {
    // Upper front arm origin at the shoulder: a spiked, riveted plate.
    Shape plate = intersect(ellipse({2, -6}, 22, 24), halfPlane({0, 1}, -22));
    toned(c, plate, p.metal, p.metal.darker(0.35), -6);
    foe::spikes(c, {-16, 6}, {18, 8}, {0.2, 1}, 3, 10, p.metal.lighter(0.15));
    c.fill(circle({4, -8}, 3), p.trim);
}

// Goes from wide and faint to narrow and bright: the rim colour grown by 5, then a stronger one
// grown by 2, then a nearly opaque white core. In the reverse order the halos would wash over the
// core.
void paintTrail(Canvas& c, const Shape& s, Color rim) {
    c.fill(s, rim.withAlpha(90), 5);
    c.fill(s, rim.withAlpha(190), 2);
    c.fill(s, Color::hex(0xffffff, 220));
}

// The cut is an offset from the centre, not a point. The crescent is thickest opposite the cut, by
// r - r2 plus the length of the offset: radii 120 and 112 with an offset of (-28, 6) give about
// 36.6 on the front side and nothing at the back.
Shape crescent(Vec centre, double r, Vec cut, double r2) { return subtract(circle(centre, r), circle(centre + cut, r2)); }

// Parts every zombie shares: limbs in rotten skin and rags, feet, pauldron.
void addLimbs(Rig& rig, const HumanoidSize& s, const Palette& p, double armR, double legR, Color sleeve,
              bool hookHand = false) {
    for (bool isBack : {false, true}) {
        const std::string side = isBack ? "back" : "front";
        const double k = isBack ? 0.25 : 0;
        const Color flesh = p.flesh.darker(k), shade = p.fleshShade.darker(k);
        foe::part(rig, "upper_arm_" + side, p.skin, {-40, -s.upperArm - 30, 40, 30}, [&, isBack](Canvas& c) {
            limb(c, s.upperArm, armR, armR * 0.85, flesh, shade);
            // Ragged short sleeve.
            Shape cuff = polygon({{-armR - 3, 8}, {armR + 3, 8}, {armR + 2, -s.upperArm * 0.5}, {armR * 0.2, -s.upperArm * 0.38},
                                  {-armR * 0.4, -s.upperArm * 0.55}, {-armR - 2, -s.upperArm * 0.4}});
            toned(c, cuff, sleeve.darker(isBack ? 0.25 : 0), sleeve.darker(isBack ? 0.45 : 0.2), -armR * 0.3);
        });
        // Starts at the radius where the upper arm ends, so the elbow has no step. An arm radius
        // of 9 tapers to 7.65 at the elbow and 6.3 at the wrist; thigh and shin meet the same way.
        foe::part(rig, "lower_arm_" + side, p.skin, {-40, -s.lowerArm - 30, 40, 30},
                  [&](Canvas& c) { limb(c, s.lowerArm, armR * 0.85, armR * 0.7, flesh, shade); });
        // With hookHand set no back hand is registered here, yet addSlots still makes that slot
        // show the key hand_back. The caller must supply the part itself, as buildCaptain does.
        if (!(isBack && hookHand)) foe::part(rig, "hand_" + side, p.skin, {-30, -40, 30, 15}, [&](Canvas& c) {
            Shape fist = unite(circle({1, -9}, armR * 0.95), ellipse({5, -15}, armR * 0.8, 6));
            c.fill(fist, kInk, kLine);
            c.fill(fist, flesh);
            c.fill(capsule({-3, -13}, {9, -13}, 0.9, 0.9), shade);
        });
        foe::part(rig, "thigh_" + side, p.skin, {-45, -s.thigh - 30, 45, 30}, [&, isBack](Canvas& c) {
            limb(c, s.thigh, legR, legR * 0.8, p.pants.darker(isBack ? 0.25 : 0), p.pants.darker(isBack ? 0.45 : 0.2));
        });
        foe::part(rig, "shin_" + side, p.skin, {-45, -s.shin - 30, 45, 30}, [&, isBack](Canvas& c) {
            limb(c, s.shin, legR * 0.8, legR * 0.6, flesh, shade);
            // Torn trouser leg ending below the knee.
            Shape rag = polygon({{-legR - 2, 10}, {legR + 2, 10}, {legR, -s.shin * 0.35}, {2, -s.shin * 0.25},
                                 {-legR * 0.5, -s.shin * 0.42}, {-legR - 1, -s.shin * 0.3}});
            toned(c, rag, p.pants.darker(isBack ? 0.25 : 0), p.pants.darker(isBack ? 0.45 : 0.2), -legR * 0.3);
        });
        foe::part(rig, "foot_" + side, p.skin, {-25, -s.ankleY - 8, 50, 20},
                  [&](Canvas& c) { paintFoot(c, p.boot.darker(k), s.ankleY, 30); });
    }
    // The slot exists for both skins, but the picture is made for the armoured one alone, so the
    // normal pirates wear no plate.
    if (p.armour) foe::part(rig, "pauldron", p.skin, {-35, -40, 35, 30}, [&](Canvas& c) { paintPauldron(c, p); });
}

// Bones come before the slots that name them, then the parts for both skins, then the boxes. The
// sizes come from kDeckhand, which the attacks and addZombiePirates must use as well.
void buildDeckhand(Rig& rig) {
    const HumanoidSize& s = kDeckhand;
    foe::addBones(rig, s);
    foe::addSlots(rig, {.front = {{"pauldron", upperArmFront}}});
    for (bool up : {false, true}) {
        const Palette p = deckhand(up);
        addLimbs(rig, s, p, 9, 13, p.shirt);
        foe::part(rig, "torso", p.skin, {-50, -20, 50, 130}, [&](Canvas& c) { paintShirt(c, p, s.torsoLength, 26); });
        foe::part(rig, "pelvis", p.skin, {-40, -50, 40, 30}, [&](Canvas& c) {
            Shape hip = polygon({{-25, 12}, {24, 12}, {27, -10}, {14, -24}, {-14, -24}, {-28, -10}});
            toned(c, hip, p.pants, p.pants.darker(0.2), -6);
            c.fill(polygon({{8, 6}, {20, 4}, {24, -30}, {12, -24}}), p.trim.darker(0.1));
        });
        foe::part(rig, "head", p.skin, {-50, -20, 55, 105}, [&](Canvas& c) { paintDeckhandHead(c, p); });
        foe::part(rig, "weapon", p.skin, {-25, -20, 110, 25}, [&](Canvas& c) { paintCutlass(c, p, 1.0); });
        const Color rim = up ? Color::hex(0xff5040) : Color::hex(0xd8f0b0);
        foe::part(rig, "trail", p.skin, {-40, -140, 260, 180},
                  [&](Canvas& c) { paintTrail(c, crescent({90, 10}, 120, {-28, 6}, 112), rim); }, "slash");
        // A second picture in the same slot under another key, and Anim::blow picks between them
        // by that key. This one belongs to the counter cut, so its circle is larger and centred
        // nearer the body.
        foe::part(rig, "trail", p.skin, {-200, -140, 260, 200},
                  [&](Canvas& c) { paintTrail(c, crescent({40, 20}, 150, {-14, 10}, 144), rim); }, "slash_round");
    }
    // Boxes are given as left, bottom, right and top around the figure in its setup pose. The body
    // box hangs on the hips and turns with them; the attack boxes hang on the box origin, which
    // moves without turning. With the hips at (40, -22) in the chop, hit_near covers x 95 to 385
    // and y 38 to 278.
    rig.worldBox("body_box", "body_box", -40, 0, 44, 340);
    rig.worldBox("attack_box", "hit_near", 55, 60, 345, 300);
    rig.worldBox("attack_box", "hit_charge", 40, 40, 380, 300);
    rig.worldBox("attack_box", "hit_counter", -120, 40, 340, 300);
}

foe::Style deckhandStyle() {
    foe::Style st;
    // A reference into st, so the lines below fill the stance in place. They must come before the
    // guard, which is copied from it.
    Body& b = st.stance;
    b.hips = {0, -8};
    // The head turns back up by 12 against a forward lean of 16, so the face is nearly level while
    // the back stays hunched.
    b.torso = -16; b.head = 12;
    b.footFront = {30, 16}; b.footBack = {-26, 16};
    b.uaF = 30; b.laF = 50; b.hF = -40;
    b.uaB = 75; b.laB = 15; b.hB = 10;
    st.guard = arms(b, 70, 80, -60); // cutlass held crosswise in front of the face
    st.guard.torso = -4;
    st.walkPeriod = 1.1; st.stride = 34; st.bob = 6; st.armSwing = 8; st.walkLean = -6;
    // With this window addReactions lands the body at 0.56 s, the time quoted in the notes in
    // addZombiePirates.
    st.fallSlideFrom = 0.3; st.fallSlideTo = 0.6;
    return st;
}

// The three attacks start and end on the stance, so they join the idle without a jump. The times
// given to blow() are separate numbers from the key times, so when a strike key moves, its box has
// to be moved with it.
void deckhandAttacks(Figure& f, const foe::Style& st) {
    const HumanoidSize& s = kDeckhand;
    const Body b = st.stance;
    // attack: a slow, telegraphed overhead chop with a lurching step.
    Body wind = arms(at(b, -12, -4), 200, 30, 0);
    wind.torso = 4;
    Body chop = arms(at(b, 40, -22), 80, -10, -30);
    chop.torso = -34;
    // The foot is a world target, so it does not follow the hips by itself. It steps from 30 to 92
    // while the hips end 40 ahead of the stance.
    chop.footFront = {92, 16};
    // The wind-up takes 0.3 s and the fall of the blade 0.12 s. The box is open from 0.40 to 0.54
    // around the chop key at 0.42, and the trail clears at 0.60.
    Anim(f, s, "attack").key(0, b).key(0.3, wind, Curve::easeIn()).key(0.42, chop, Curve::easeOut())
        .key(0.56, arms(chop, 40, -10, -80)).key(0.9, b).blow("hit_near", 0.4, 0.54, "slash");
    // attack_charge: a lunging thrust that bowls the target over.
    Body crouch = arms(at(b, -22, -30), 150, 30, 0);
    crouch.torso = -8;
    crouch.uaB = 100;
    Body lunge = arms(at(b, 72, -30), 95, 0, -90);
    lunge.torso = -42;
    lunge.footFront = {132, 16}; lunge.footBack = {-16, 16};
    lunge.footBackTurn = 20;
    lunge.uaB = 110;
    Anim(f, s, "attack_charge").key(0, b).key(0.35, crouch, Curve::easeIn()).key(0.5, lunge, Curve::easeOut())
        .key(0.72, at(lunge, 66, -28)).key(1.1, b).blow("hit_charge", 0.48, 0.64, "slash");
    // attack_counter: a quick backhand spin cut covering both sides.
    Body across = arms(at(b, -4, -12), -30, 100, 40);
    Body sweep = arms(at(b, 24, -18), 100, 0, -90);
    sweep.torso = -24;
    Anim(f, s, "attack_counter").key(0, b).key(0.08, across, Curve::easeIn()).key(0.2, sweep, Curve::easeOut())
        .key(0.32, arms(sweep, 120, 0, -80)).key(0.65, b).blow("hit_counter", 0.1, 0.26, "slash_round");
}

// ---- ZombiePirate02 ----------------------------------------------------------

const HumanoidSize kCaptain{178, 128, 70, 64, 80, 80, 16, 14, 10, -14, 16, 4};

// Uses the same field order as deckhand(). Here the shirt colour serves for the waistcoat, and the
// coat colour also for the sleeves, the hat and the hook's cuff.
Palette captain(bool up) {
    if (!up)
        return {"normal", Color::hex(0x9fb48c), Color::hex(0x748a66), Color::hex(0xd8cfb0), Color::hex(0x8c2a2a),
                Color::hex(0x4a3a30), Color::hex(0x2a1e18), Color::hex(0xe8f060), Color::hex(0x7c848e),
                Color::hex(0x8c2430), Color::hex(0xd8b048)};
    Palette p{"upgraded", Color::hex(0x7fa0a8), Color::hex(0x5a7a84), Color::hex(0x3a3440), Color::hex(0x1e1a24),
              Color::hex(0x24202a), Color::hex(0x141018), Color::hex(0x50f0ff), Color::hex(0x9aa2ae),
              Color::hex(0x1e2230), Color::hex(0xf0c040)};
    p.armour = true;
    return p;
}

// Painted from the back forwards: coat, belly, lapel, buttons, belt, then the armour. The rear
// coat panel hangs 70 below the waist, which is why this part's window goes down to -80 in
// buildCaptain.
void paintCoat(Canvas& c, const Palette& p, double length) {
    // A bloated belly pushing the waistcoat out, a long coat behind.
    Shape coatBack = polygon({{-44, -70}, {-10, -70}, {-6, length}, {-40, length - 4}, {-52, length * 0.5}});
    toned(c, coatBack, p.coat.darker(0.15), p.coat.darker(0.4), -30);
    Shape belly = unite(ellipse({8, length * 0.4}, 46, 56), polygon({{-36, length * 0.5}, {30, length * 0.55}, {30, length + 4},
                                                                     {-34, length + 6}}));
    toned(c, belly, p.shirt, p.shirt.darker(0.25), -18);
    c.fill(intersect(belly, ellipse({30, length * 0.42}, 14, 20)), p.fleshShade); // burst seam
    Shape lapel = polygon({{-30, length + 4}, {-4, length + 2}, {-12, length * 0.3}, {-30, length * 0.2}});
    toned(c, lapel, p.coat, p.coat.darker(0.3), -22);
    for (double y = length * 0.25; y < length; y += 22) {
        c.fill(circle({-8, y}, 4.5), kInk);
        c.fill(circle({-8, y}, 3), p.trim);
    }
    Shape belt = polygon({{-46, -4}, {50, 0}, {52, 16}, {-46, 12}});
    c.fill(belt, kInk, 2.5);
    c.fill(belt, Color::hex(0x2a1a14));
    c.fill(roundedRect(16, -2, 32, 16, 2), kInk, 2);
    c.fill(roundedRect(16, -2, 32, 16, 2), p.trim);
    if (p.armour) {
        Shape plate = intersect(ellipse({10, length * 0.45}, 44, 52), halfPlane({1, 0}, -2));
        // The plate is cut off at x = -2, so it covers the front of the belly and leaves the lapel
        // and buttons showing.
        toned(c, plate, p.metal, p.metal.darker(0.3), 0);
        foe::spikes(c, {34, length * 0.2}, {40, length * 0.75}, {1, 0}, 3, 11, p.metal.lighter(0.1));
        c.fill(circle({22, length * 0.5}, 5), p.eye.withAlpha(200));
    }
}

void paintCaptainHead(Canvas& c, const Palette& p) {
    Shape neck = capsule({0, -6}, {4, 14}, 14, 14);
    Shape face = unite(ellipse({8, 36}, 30, 30), ellipse({14, 18}, 24, 16)); // heavy jowls
    c.fill(unite(neck, face), kInk, kLine);
    c.fill(neck, p.fleshShade);
    c.fill(face, p.flesh);
    c.fill(intersect(face, halfPlane({-1, 0}, 6)), p.fleshShade);
    // Eye patch over one eye, the other glowing; a grey beard.
    c.fill(ellipse({28, 42}, 7, 6.5), kInk);
    if (p.armour) foe::glow(c, {29, 42}, 5, p.eye);
    c.fill(circle({29, 42}, 3.5), p.eye);
    c.fill(capsule({-20, 56}, {36, 34}, 2, 2), kInk);
    Shape beard = polygon({{0, 22}, {40, 24}, {38, 8}, {26, -6}, {8, -2}});
    c.fill(beard, kInk, 2.5);
    c.fill(beard, Color::hex(0x8a8a80));
    // The mouth goes over the beard, which itself covers the jowls, so this has to stay the last
    // step.
    c.fill(capsule({18, 18}, {38, 20}, 2.5, 2.5), Color::hex(0x3a1a1a));
}

// The hat is a part of its own but is drawn in head coordinates, because its slot hangs on the
// head bone. It therefore turns with the head and needs no keys.
void paintTricorn(Canvas& c, const Palette& p) {
    // Head bone origin; the hat sits on the crown.
    Shape crown = polygon({{-26, 58}, {30, 58}, {24, 92}, {-20, 94}});
    Shape brim = polygon({{-50, 52}, {-20, 66}, {4, 60}, {30, 66}, {58, 50}, {36, 78}, {0, 72}, {-34, 80}});
    Shape hat = unite(crown, brim);
    toned(c, hat, p.coat.darker(0.2), p.coat.darker(0.45), -10);
    c.fill(intersect(brim, halfPlane({0, -1}, -62)), p.trim);
    // Skull emblem.
    c.fill(circle({4, 80}, 7), kInk, 2);
    c.fill(circle({4, 80}, 7), Color::hex(0xeee8d8));
    c.fill(circle({1, 81}, 1.8), kInk);
    c.fill(circle({7, 81}, 1.8), kInk);
    if (p.armour) foe::spikes(c, {-18, 94}, {22, 92}, {0, 1}, 3, 12, p.metal);
}

void paintAnchor(Canvas& c, const Palette& p) {
    // Weapon bone origin in the fist; the shaft runs forward and ends in the flukes.
    const Color iron = p.armour ? p.metal : Color::hex(0x5c626c);
    Shape ring = subtract(circle({-22, 0}, 11), circle({-22, 0}, 6));
    Shape shaft = capsule({-12, 0}, {170, 0}, 7, 8);
    Shape stock = capsule({30, -26}, {30, 26}, 5, 5);
    // The two circles cross near x = 132, so what is left is a crescent opening backwards, 22
    // thick at its front where it spans 170 to 192.
    Shape flukes = unite(subtract(circle({150, 0}, 42), circle({132, 0}, 38)), polygon({{150, -44}, {176, -46}, {158, -30}}));
    Shape tips = unite(polygon({{146, 36}, {170, 50}, {162, 30}}), polygon({{146, -36}, {170, -50}, {162, -30}}));
    Shape all = unite(unite(ring, shaft), unite(stock, unite(intersect(flukes, halfPlane({1, 0}, 130)), tips)));
    c.fill(all, kInk, kLine);
    c.fill(all, iron);
    c.fill(intersect(all, halfPlane({0, -1}, 2)), iron.darker(0.25));
    c.fill(capsule({0, 3}, {160, 3}, 1.2, 1.2), iron.lighter(0.35));
    c.fill(capsule({-12, 0}, {10, 0}, 6, 6), Color::hex(0x4a2a1a));
    if (p.armour) foe::spikes(c, {40, 8}, {120, 8}, {0, 1}, 4, 10, p.metal.lighter(0.2));
}

void paintHook(Canvas& c, const Palette& p) {
    // Back hand: a cuff and an iron hook curling forward.
    Shape cuff = roundedRect(-11, -14, 11, 4, 3);
    // The inner circle sits 4 higher than the outer one, so the ring is 9 thick at the bottom and
    // 1 at the top.
    Shape hook = unite(capsule({0, -14}, {0, -30}, 3.5, 3.5), subtract(circle({12, -34}, 13), circle({12, -30}, 8)));
    // Keeps what lies below y = -28 or behind x = 4. That opens the ring at its upper front and
    // turns it into a hook, while the shank, 3.5 to each side of x = 0, survives whole.
    hook = intersect(hook, unite(halfPlane({0, -1}, 28), halfPlane({-1, 0}, -4)));
    c.fill(unite(cuff, hook), kInk, kLine);
    c.fill(cuff, p.coat);
    c.fill(hook, p.metal);
}

void buildCaptain(Rig& rig) {
    const HumanoidSize& s = kCaptain;
    foe::addBones(rig, s);
    // The hat goes over the head but under the front arm, so an arm raised past the face covers
    // it.
    foe::addSlots(rig, {.afterHead = {{"hat", head}}, .front = {{"pauldron", upperArmFront}}});
    for (bool up : {false, true}) {
        const Palette p = captain(up);
        addLimbs(rig, s, p, 12, 18, p.coat, true);
        // The hook replaces the back hand.
        foe::part(rig, "hand_back", p.skin, {-30, -55, 35, 15}, [&](Canvas& c) { paintHook(c, p); });
        foe::part(rig, "torso", p.skin, {-70, -80, 70, 150}, [&](Canvas& c) { paintCoat(c, p, s.torsoLength); });
        foe::part(rig, "pelvis", p.skin, {-50, -60, 50, 30}, [&](Canvas& c) {
            Shape hip = polygon({{-34, 14}, {34, 14}, {38, -12}, {20, -28}, {-20, -28}, {-38, -12}});
            toned(c, hip, p.pants, p.pants.darker(0.2), -8);
            // The coat tail is repeated on the pelvis, so part of the coat follows the hips when
            // the torso bends away from them.
            Shape tail = polygon({{-40, 10}, {-14, 10}, {-18, -60}, {-46, -50}});
            toned(c, tail, p.coat.darker(0.1), p.coat.darker(0.35), -30);
        });
        foe::part(rig, "head", p.skin, {-55, -30, 60, 80}, [&](Canvas& c) { paintCaptainHead(c, p); });
        foe::part(rig, "hat", p.skin, {-60, 40, 70, 120}, [&](Canvas& c) { paintTricorn(c, p); });
        foe::part(rig, "weapon", p.skin, {-40, -60, 190, 60}, [&](Canvas& c) { paintAnchor(c, p); });
        const Color rim = up ? Color::hex(0x60f0ff) : Color::hex(0xe8e0a0);
        // Shock of the anchor hitting the deck, and a wide sweep.
        foe::part(rig, "trail", p.skin, {80, -200, 500, 0}, [&](Canvas& c) {
            // Trail coordinates start at the box origin at hip height, so y = -170 places the base
            // of the shock down by the deck, with its points bursting upwards.
            Shape shock = unite(ellipse({290, -170}, 180, 22), polygon({{160, -170}, {220, -90}, {260, -160}, {320, -60}, {360, -160},
                                                                         {420, -100}, {440, -170}}));
            paintTrail(c, shock, rim);
        }, "shock");
        foe::part(rig, "trail", p.skin, {-220, -180, 480, 200},
                  [&](Canvas& c) { paintTrail(c, crescent({120, 0}, 170, {-30, 6}, 160), rim); }, "sweep");
    }
    rig.worldBox("body_box", "body_box", -56, 0, 62, 410);
    rig.worldBox("attack_box", "hit_slam", 90, 0, 470, 290);
    rig.worldBox("attack_box", "hit_charge", 60, 20, 460, 300);
    rig.worldBox("attack_box", "hit_counter", -150, 40, 450, 310);
}

foe::Style captainStyle() {
    foe::Style st;
    Body& b = st.stance;
    b.hips = {0, -6};
    b.torso = -4; b.head = 4;
    b.footFront = {34, 16}; b.footBack = {-34, 16};
    b.uaF = 30; b.laF = 40; b.hF = 44; // anchor resting on the shoulder
    b.uaB = 40; b.laB = 40;
    st.guard = arms(b, 80, 60, -20); // anchor shaft held across the body
    st.guard.uaB = 90; st.guard.laB = 40;
    // The lean of 4 cancels the stance's torso turn of -4, so the captain walks upright, while the
    // deckhand goes from -16 to -22.
    st.walkPeriod = 1.2; st.stride = 30; st.bob = 5; st.armSwing = 6; st.walkLean = 4;
    st.fallSlideFrom = 0.16; st.fallSlideTo = 0.46;
    st.bodyHeight = 410;
    return st;
}

void captainAttacks(Figure& f, const foe::Style& st) {
    const HumanoidSize& s = kCaptain;
    const Body b = st.stance;
    // attack: the anchor heaved overhead and slammed into the deck, sending a shock forward.
    Body wind = arms(at(b, -14, -6), 200, 20, 10);
    wind.torso = 12;
    Body slam = arms(at(b, 50, -30), 90, 0, -90);
    slam.torso = -30;
    slam.footFront = {112, 16};
    Anim(f, s, "attack").key(0, b).key(0.45, wind, Curve::easeIn()).key(0.62, slam, Curve::easeOut())
        .key(0.82, at(slam, 48, -34)).key(1.2, b).blow("hit_slam", 0.6, 0.76, "shock");
    // attack_charge: a belly barge that ends in a low anchor sweep.
    Body gather = arms(at(b, -24, -26), 160, 10, 10);
    gather.torso = 6;
    Body barge = arms(at(b, 90, -20), 70, 0, -60);
    barge.torso = -20;
    barge.footFront = {150, 16}; barge.footBack = {10, 16};
    barge.uaB = 90; barge.laB = 0;
    Anim(f, s, "attack_charge").key(0, b).key(0.4, gather, Curve::easeIn()).key(0.6, barge, Curve::easeOut())
        .key(0.8, arms(barge, 40, 0, -70)).key(1.25, b).blow("hit_charge", 0.56, 0.74, "sweep");
    // attack_counter: the hook jabs, then the anchor shoves everyone away.
    Body jab = backArm(at(b, 24, -10), 100, -10);
    jab.torso = -16;
    // Copied from jab, so the hook stays stretched out and the hips stay forward while just the
    // front arm changes.
    Body shove = arms(jab, 90, 0, -90);
    // One box and one trail span both strikes: the box opens with the jab at 0.10 and closes at
    // 0.30, after the shove is reached at 0.22.
    Anim(f, s, "attack_counter").key(0, b).key(0.1, jab, Curve::easeOut()).key(0.22, shove, Curve::easeOut())
        .key(0.36, shove).key(0.7, b).blow("hit_counter", 0.1, 0.3, "sweep");
}

// Builds the rig first, since the animations are written to it, then adds locomotion, reactions
// and attacks from one style. The three functions must belong to the same kind as s: build and
// attacks read their own size constant, while the shared animations use s.
void addKind(Content& c, const std::string& name, void (*build)(Rig&), foe::Style (*style)(),
             void (*attacks)(Figure&, const foe::Style&), const HumanoidSize& s, std::vector<std::string> notes) {
    Figure& fig = c.figure(name, c.book(name, "game"));
    fig.skins = kSkins;
    build(*fig.rig);
    fig.rig->author().bounds(-120, 0, 500, s.hipY * 2.4);
    const foe::Style st = style();
    foe::addLocomotion(fig, s, st);
    foe::addReactions(fig, s, st);
    attacks(fig, st);
    fig.notes = std::move(notes);
}

} // namespace

// The notes repeat the blow and fall times as plain text, so they must be edited by hand whenever
// those times change in the attack or style functions.
void addZombiePirates(Content& c) {
    addKind(c, "zombie-pirate01", buildDeckhand, deckhandStyle, deckhandAttacks, kDeckhand,
            {"Design: hunched zombie deck hand facing right, about 195 points tall in the game; grey-green rotten skin, "
             "torn blue-and-white striped shirt, red bandana, ragged trousers, a nicked cutlass; a slow, telegraphed "
             "shamble. Upgraded: violet-grey skin, black-and-red shirt, rusted spiked half-helm, spiked pauldron and "
             "breastplate, glowing red eye.",
             "Attacks: attack is an overhead chop (box 0.40-0.54 s), attack_charge a lunging knock-down thrust "
             "(0.48-0.64 s), attack_counter a backhand spin cut that covers both sides (0.10-0.26 s). Falls slide "
             "in 0.3-0.6 s and are on the ground by 0.56 s."});
    addKind(c, "zombie-pirate02", buildCaptain, captainStyle, captainAttacks, kCaptain,
            {"Design: bloated zombie captain, about 240 points tall with the hat; long red coat, burst waistcoat, "
             "tricorn with a skull, eye patch, grey beard, an iron hook for the back hand and a ship's anchor as a club. "
             "Upgraded: blue-grey skin, black and gold coat, spiked plate over the belly, spiked hat and anchor, "
             "spiked pauldron, glowing cyan eye.",
             "Attacks: attack slams the anchor into the deck and the shock runs forward (box 0.60-0.76 s), "
             "attack_charge is a belly barge with a low sweep (0.56-0.74 s), attack_counter a hook jab and shove "
             "(0.10-0.30 s). Falls slide in 0.16-0.46 s."});
}

} // namespace animgen
