// The skeleton archer: a bony bowman who keeps his distance. Every shot looses an
// arrow that flies out across his whole near zone with the attack box riding on it,
// so a target anywhere in that zone is hit as the arrow passes. Upgraded: blackened
// bones, a spiked iron helm and shoulder plate, a green-glowing bow and eyes.
#include <string>

#include "animgen/wave_foe.h"

namespace animgen {
namespace {

using namespace artkit;
using namespace bones;
using foe::Anim;
using foe::Body;
using foe::kLine;
using foe::toned;

const HumanoidSize kArcher{176, 96, 62, 58, 78, 78, 16, 6, 4, -6, 12, 2};
const Vec kArrowAt{70, 268};          // setup place of the nocked arrow, world points
constexpr double kArrowFlight = 840;  // points the arrow travels, past the far edge of the near zone
constexpr double kArrowTime = 0.2;    // s in flight

struct Palette {
    std::string skin;
    Color bone, boneShade, cloth, bow, string, eye, metal;
    bool armour = false;
};

Palette palette(bool up) {
    if (!up)
        return {"normal", Color::hex(0xeee6cc), Color::hex(0xbcb294), Color::hex(0x5a3a2a), Color::hex(0x8a5a2a),
                Color::hex(0xe0d8c0), Color::hex(0xff7a2a), Color::hex(0x8a8a90)};
    Palette p{"upgraded", Color::hex(0x6a6478), Color::hex(0x48425a), Color::hex(0x2a4a2a), Color::hex(0x2a2a34),
              Color::hex(0x80ff90), Color::hex(0x60ff70), Color::hex(0x9aa2ae)};
    p.armour = true;
    return p;
}

void boneLimb(Canvas& c, double length, double r, const Palette& p, bool isBack) {
    const Color b = isBack ? p.bone.darker(0.25) : p.bone, sh = isBack ? p.boneShade.darker(0.25) : p.boneShade;
    Shape shaft = capsule({0, 0}, {0, -length}, r * 0.55, r * 0.5);
    Shape knobs = unite(circle({0, 0}, r), circle({0, -length}, r * 0.85));
    toned(c, unite(shaft, knobs), b, sh, -r * 0.2);
}

void paintRibs(Canvas& c, const Palette& p, double length) {
    // Spine, ribcage and a tattered sash.
    Shape spine = capsule({-6, -4}, {-6, length}, 5, 5);
    toned(c, spine, p.bone, p.boneShade, -8);
    for (int i = 0; i < 4; ++i) {
        const double y = length * 0.42 + i * 13;
        Shape rib = subtract(ellipse({6, y}, 24, 8), ellipse({8, y + 2}, 19, 5));
        rib = intersect(rib, halfPlane({1, 0}, -6));
        c.fill(rib, kInk, 2.5);
        c.fill(rib, p.bone);
    }
    Shape pelvisTop = polygon({{-18, -6}, {20, -6}, {16, 14}, {-16, 12}});
    toned(c, pelvisTop, p.cloth, p.cloth.darker(0.3), -6);
    if (p.armour) {
        Shape plate = intersect(ellipse({4, length * 0.62}, 28, 30), halfPlane({1, 0}, -12));
        toned(c, plate, p.metal, p.metal.darker(0.35), 0);
        foe::spikes(c, {-10, length * 0.85}, {24, length * 0.8}, {0.3, 1}, 3, 8, p.metal.lighter(0.2));
    }
}

void paintSkull(Canvas& c, const Palette& p) {
    c.setZoom(1.15);
    Shape neck = capsule({0, -4}, {2, 14}, 4, 4);
    Shape skull = unite(circle({6, 38}, 24), roundedRect(6, 14, 30, 30, 5));
    c.fill(unite(neck, skull), kInk, kLine);
    c.fill(neck, p.boneShade);
    c.fill(skull, p.bone);
    c.fill(intersect(skull, halfPlane({-1, 0}, 2)), p.boneShade);
    c.fill(ellipse({20, 38}, 7, 8), kInk);
    foe::glow(c, {21, 38}, 3, p.eye);
    c.fill(circle({21, 38}, 2.6), p.eye);
    c.fill(polygon({{30, 30}, {26, 26}, {32, 24}}), kInk); // nose hole
    for (double x = 12; x < 30; x += 5) c.fill(roundedRect(x, 14, x + 3.5, 22, 1), kInk, 0.8);
    if (p.armour) {
        Shape helm = intersect(circle({6, 40}, 27), halfPlane({0, 1}, 44));
        toned(c, helm, p.metal, p.metal.darker(0.35), -6);
        foe::spikes(c, {-16, 54}, {22, 60}, {0, 1}, 3, 10, p.metal.lighter(0.15));
    } else {
        // Tattered hood.
        Shape hood = subtract(intersect(circle({2, 40}, 29), halfPlane({-0.3, 1}, 30)), circle({10, 38}, 22));
        toned(c, hood, p.cloth, p.cloth.darker(0.3), -6);
    }
}

void paintBow(Canvas& c, const Palette& p) {
    // Weapon bone origin in the fist; the bow runs along the bone (vertical when the arm points forward).
    // Drawn lying along the bone, belly at the fist and string on the far side.
    Shape limbs = subtract(ellipse({0, 20}, 92, 26), ellipse({0, 28}, 86, 22));
    limbs = intersect(limbs, halfPlane({0, -1}, -22));
    if (p.armour) c.fill(limbs, p.string.withAlpha(80), 8);
    c.fill(capsule({-88, 20}, {88, 20}, 1.2, 1.2), p.string);
    c.fill(limbs, kInk, kLine);
    c.fill(limbs, p.bow);
    c.fill(roundedRect(-9, -10, 9, 2, 3), kInk, 2);
    c.fill(roundedRect(-9, -10, 9, 2, 3), p.cloth);
    if (p.armour) foe::spikes(c, {60, 4}, {80, 10}, {0.2, -1}, 2, 8, p.metal);
}

void paintArrow(Canvas& c, const Palette& p, bool charged) {
    // Missile bone origin at the nock, pointing forward.
    if (charged) c.fill(capsule({0, 0}, {86, 0}, 6, 6), p.eye.withAlpha(120), 8);
    Shape shaft = capsule({0, 0}, {80, 0}, 2, 2);
    Shape head = polygon({{76, -7}, {96, 0}, {76, 7}});
    Shape fletch = unite(polygon({{0, 0}, {-8, 8}, {14, 2}}), polygon({{0, 0}, {-8, -8}, {14, -2}}));
    c.fill(unite(unite(shaft, head), fletch), kInk, 2.5);
    c.fill(shaft, Color::hex(0x9a6a3a));
    c.fill(head, p.metal.lighter(0.2));
    c.fill(fletch, charged ? p.eye : Color::hex(0xd04030));
}

void paintQuiver(Canvas& c, const Palette& p) {
    // Torso origin; strapped across the back with fletchings showing.
    Shape q = polygon({{-30, 30}, {-16, 24}, {-4, 104}, {-18, 110}});
    toned(c, q, p.cloth.lighter(0.1), p.cloth.darker(0.2), -18);
    for (double d : {0.0, 6.0, 12.0}) c.fill(polygon({{-16 + d * 0.3, 108 + d}, {-10 + d, 124 + d}, {-4 + d * 0.3, 106 + d}}), Color::hex(0xd04030));
}

void buildRig(Rig& rig) {
    const HumanoidSize& s = kArcher;
    foe::addBones(rig, s, kArrowAt);
    foe::addSlots(rig, {.behind = {{"quiver", torso}}, .front = {{"pauldron", upperArmFront}}});
    for (bool up : {false, true}) {
        const Palette p = palette(up);
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            foe::part(rig, "upper_arm_" + side, p.skin, {-25, -80, 25, 20}, [&](Canvas& c) { boneLimb(c, s.upperArm, 7, p, isBack); });
            foe::part(rig, "lower_arm_" + side, p.skin, {-25, -75, 25, 20}, [&](Canvas& c) { boneLimb(c, s.lowerArm, 6, p, isBack); });
            foe::part(rig, "hand_" + side, p.skin, {-25, -30, 25, 10}, [&](Canvas& c) {
                Shape h = unite(circle({1, -7}, 6), polygon({{-2, -10}, {10, -18}, {8, -8}}));
                toned(c, h, isBack ? p.bone.darker(0.25) : p.bone, p.boneShade, -2);
            });
            foe::part(rig, "thigh_" + side, p.skin, {-25, -100, 25, 20}, [&](Canvas& c) { boneLimb(c, s.thigh, 8, p, isBack); });
            foe::part(rig, "shin_" + side, p.skin, {-25, -95, 25, 20}, [&](Canvas& c) { boneLimb(c, s.shin, 7, p, isBack); });
            foe::part(rig, "foot_" + side, p.skin, {-20, -22, 45, 15}, [&](Canvas& c) {
                const double sole = -s.ankleY + kLine;
                Shape foot = polygon({{-6, 6}, {-9, sole + 3}, {-5, sole}, {28, sole}, {30, sole + 5}, {8, 4}});
                toned(c, foot, isBack ? p.bone.darker(0.25) : p.bone, p.boneShade, -4);
            });
        }
        foe::part(rig, "torso", p.skin, {-45, -20, 45, 120}, [&](Canvas& c) { paintRibs(c, p, s.torsoLength); });
        foe::part(rig, "quiver", p.skin, {-45, 10, 20, 140}, [&](Canvas& c) { paintQuiver(c, p); });
        foe::part(rig, "pelvis", p.skin, {-35, -45, 35, 20}, [&](Canvas& c) {
            Shape rag = polygon({{-20, 8}, {20, 8}, {22, -14}, {12, -36}, {4, -22}, {-6, -40}, {-22, -16}});
            toned(c, rag, p.cloth, p.cloth.darker(0.3), -6);
        });
        foe::part(rig, "head", p.skin, {-45, -15, 50, 85}, [&](Canvas& c) { paintSkull(c, p); });
        foe::part(rig, "weapon", p.skin, {-100, -30, 100, 50}, [&](Canvas& c) { paintBow(c, p); });
        foe::part(rig, "missile", p.skin, {-15, -15, 100, 15}, [&](Canvas& c) { paintArrow(c, p, false); }, "arrow");
        foe::part(rig, "missile", p.skin, {-25, -25, 110, 25}, [&](Canvas& c) { paintArrow(c, p, true); }, "arrow_charged");
        if (p.armour)
            foe::part(rig, "pauldron", p.skin, {-30, -35, 30, 30}, [&](Canvas& c) {
                Shape plate = intersect(ellipse({2, -4}, 17, 19), halfPlane({0, 1}, -18));
                toned(c, plate, p.metal, p.metal.darker(0.35), -6);
                foe::spikes(c, {-12, 6}, {14, 8}, {0.2, 1}, 2, 9, p.metal.lighter(0.15));
            });
    }
    rig.worldBox("body_box", "body_box", -34, 0, 38, 350);
    // Rides with the arrow: the box origin is moved along with the missile bone.
    rig.worldBox("attack_box", "hit_arrow", kArrowAt.x - 20, kArrowAt.y - 60, kArrowAt.x + 100, kArrowAt.y + 30);
}

foe::Style style() {
    foe::Style st;
    Body& b = st.stance;
    b.hips = {0, -8};
    b.torso = -4; b.head = 4;
    b.footFront = {30, 16}; b.footBack = {-30, 16};
    b.uaF = 30; b.laF = 20; b.hF = -10; // bow held low
    b.uaB = 20; b.laB = 30;
    st.guard = arms(b, 100, 40, -20); // bow raised across the face
    st.walkPeriod = 0.9; st.stride = 36; st.bob = 6; st.armSwing = 14;
    st.fallSlideFrom = 0.1; st.fallSlideTo = 0.83;
    return st;
}

// A draw-and-loose: bow up, string pulled, the arrow flies out over kArrowTime.
void shoot(Anim& a, const Body& b, double drawAt, double release, const std::string& arrowKey) {
    Body aim = arms(b, 90, 0, 0); // bow arm straight forward, bow upright
    aim.torso = 2;
    Body drawn = backArm(aim, 80, 150, 0);
    Body loosed = backArm(aim, 60, 120, 0);
    Body flying = loosed;
    flying.missile = {kArrowFlight, 0};
    flying.box = {kArrowFlight - aim.hips.x, 0};
    a.key(drawAt, drawn, Curve::easeOut()).key(release, drawn, Curve::stepped()).key(release + 0.001, loosed, Curve::linear())
        .key(release + kArrowTime, flying, Curve::stepped()).key(release + kArrowTime + 0.001, loosed);
    a.def().show("missile", arrowKey, release, release + kArrowTime);
    a.blow("hit_arrow", release, release + kArrowTime);
}

void attacks(Figure& f, const foe::Style& st) {
    const HumanoidSize& s = kArcher;
    const Body b = st.stance;
    {
        Anim a(f, s, "attack");
        a.key(0, b);
        shoot(a, b, 0.35, 0.55, "arrow");
        a.key(1.0, b);
    }
    {
        // Upgraded: two arrows in quick succession.
        Anim a(f, s, "attack02");
        a.key(0, b);
        shoot(a, b, 0.3, 0.45, "arrow");
        shoot(a, b, 0.8, 0.95, "arrow");
        a.key(1.4, b);
    }
    {
        // attack_charge: a long, glowing draw; the charged arrow knocks the target down.
        Anim a(f, s, "attack_charge");
        Body lean = at(b, -14, -12);
        lean.torso = 8;
        a.key(0, b).key(0.3, lean);
        shoot(a, lean, 0.6, 0.85, "arrow_charged");
        a.key(1.3, b);
    }
    {
        // attack_counter: a snap shot from the hip.
        Anim a(f, s, "attack_counter");
        a.key(0, b);
        shoot(a, b, 0.1, 0.2, "arrow");
        a.key(0.65, b);
    }
    {
        // appear: climbs out of a heap of bones on the ground.
        const Body heap = foe::lyingFront(s, 20);
        Body kneel = at(b, 10, -s.hipY * 0.5);
        kneel.torso = -30;
        kneel.footFront = {40, 16}; kneel.footBack = {-60, 16};
        kneel.footBackTurn = -50;
        Anim(f, s, "appear").key(0, heap).key(0.35, heap).key(0.7, kneel, Curve::easeOut()).key(1.0, at(b, 0, -20)).key(1.2, b);
    }
}

} // namespace

void addSkeletonArcher(Content& c) {
    Figure& fig = c.figure("skeleton-archer", c.book("skeleton-archer", "game"));
    fig.skins = {"normal", "upgraded"};
    buildRig(*fig.rig);
    fig.rig->author().bounds(-90, 0, 1000, 380);
    const foe::Style st = style();
    foe::addLocomotion(fig, kArcher, st);
    foe::addReactions(fig, kArcher, st);
    attacks(fig, st);
    fig.notes = {
        "Design: skeleton bowman, about 200 points tall: skull in a tattered hood, ribcage, knobbed bones, rag "
        "loincloth, quiver on the back, a recurve bow in the front hand. Upgraded: blackened bones, spiked iron "
        "helm, chest plate and pauldron, green-glowing eyes, bow string and charged arrow.",
        "Attacks: every shot looses an arrow that flies 840 points in 0.2 s with the attack box riding on it, "
        "covering the whole near zone. attack (0.55 s), attack02 (upgraded, 0.45 and 0.95 s), attack_charge "
        "(glowing arrow, 0.85 s), attack_counter (snap shot, 0.2 s). appear climbs out of a heap of bones. "
        "Falls slide in 0.1-0.83 s.",
    };
}

} // namespace animgen
