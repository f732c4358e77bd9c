/*
 * Turns compact descriptions of a body into keyed animation clips, and paints and assembles the
 * parts of the figures. A Body of joint angles and ankle targets goes through pose() into a clip,
 * and the clip is written when its Anim is destroyed. The shared states are built by copying the
 * stance and adjusting it, so a change of stance carries over into walking, recoiling, falling and
 * dying. The painting helpers draw around the bone origin, with y pointing up, and the bones and
 * slots set up at the end carry those parts and the boxes.
 */
#include "animgen/brutes.h"

#include <algorithm>
#include <cmath>

namespace animgen::brutes {

using namespace bones;
using namespace artkit;

// Legs come as ankle targets, not angles, so plantLeg also needs where the hips are and how far
// they turn. Arms, torso and head are plain rotations.
Pose pose(const Kind& k, const Body& b) {
    Pose p;
    p.t(hips, b.hips.x, b.hips.y).r(hips, b.hipsTurn).r(torso, b.torso).r(head, b.head);
    p.t(kBoxOrigin, b.hips.x, b.hips.y);
    if (!k.hovers) {
        plantLeg(p, k.size, "front", b.hips, b.hipsTurn, b.footFront, b.footFrontTurn);
        plantLeg(p, k.size, "back", b.hips, b.hipsTurn, b.footBack, b.footBackTurn);
    }
    p.r(upperArmFront, b.uaF).r(lowerArmFront, b.laF).r(handFront, b.hF);
    p.r(upperArmBack, b.uaB).r(lowerArmBack, b.laB).r(handBack, b.hB);
    // Body::extra holds three values, so names after the third in k.extras get no rotation.
    for (size_t i = 0; i < k.extras.size() && i < 3; ++i) p.r(k.extras[i], b.extra[i]);
    return p;
}

Anim::Anim(Figure& f, const Kind& k, const std::string& name)
    : fig_(f), kind_(k), clip_(f.rig->author().animation(name)), name_(name) {}

// Writing happens here, so a temporary Anim is complete at the end of its statement. Scale keys
// are written if at least one differs from 1, and then all of them: growing from 0.2 to 1 needs
// the final 1 too. Animations without blows leave no entry in fig_.blows.
Anim::~Anim() {
    clip_.write();
    if (std::any_of(scales_.begin(), scales_.end(), [](const auto& s) { return s.second != 1; }))
        for (const auto& [t, s] : scales_) raw().scale("root", t, s, s, Curve::easeInOut());
    if (clip_.blows() > 0) fig_.blows[name_] = clip_.blows();
}

// The curve shapes the pose only; the scale is kept aside and later written with easeInOut.
Anim& Anim::key(double t, const Body& b, Curve c) {
    clip_.key(t, pose(kind_, b), c);
    scales_.push_back({t, b.rootScale});
    return *this;
}

Anim& Anim::blow(const std::string& boxKey, double from, double to) {
    clip_.blow(boxKey, from, to);
    return *this;
}

namespace {

Body lean(Body b, double torsoTurn, double headTurn) {
    b.torso += torsoTurn;
    b.head += headTurn;
    return b;
}

// Flat on the back (head towards x < 0), or on the face when faceDown.
Body lying(const Kind& k, const Body& s, double x, bool faceDown) {
    const double h = k.size.hipY;
    Body b = s;
    b.hipsTurn = faceDown ? -86 : 86;
    // An offset from the standing hip height: with hipY 100, -74 leaves the hips 26 points above
    // the root.
    b.hips = {x, -h * 0.74};
    b.torso = faceDown ? -6 : 4;
    b.head = faceDown ? 10 : -8;
    // The feet lie on the side away from the head. With hipY 100 on the back, the ankles land 86
    // and about 74 points to the right of x.
    const double reach = faceDown ? -0.86 : 0.86;
    b.footFront = {x + h * reach, 14};
    b.footBack = {x + h * reach * 0.86, 12};
    b.footFrontTurn = faceDown ? -70 : 70;
    b.footBackTurn = faceDown ? -60 : 60;
    b.front(faceDown ? -160 : 150, 20, -20).back(faceDown ? -150 : 170, 30);
    for (double& e : b.extra) e *= 0.3;
    return b;
}

Body kneel(const Kind& k, const Body& s) {
    const double h = k.size.hipY;
    Body b = s;
    b.hips = {s.hips.x, -h * 0.42};
    b.torso = s.torso - 22;
    b.head = s.head + 14;
    b.footFront = {h * 0.35, 16};
    b.footBack = {-h * 0.3, 26};
    b.footBackTurn = 40;
    b.front(30, 40, 0).back(50, 30);
    return b;
}

} // namespace

void addCommonAnimations(Figure& f, const Kind& k, const Common& c) {
    const Body s = c.stance;
    const double h = k.size.hipY;

    Body breathe = s;
    breathe.hips.y -= 6;
    breathe.torso -= 3;
    breathe.head += 3;
    breathe.uaF += 4; breathe.uaB -= 4;
    // Harmless for kinds with fewer extra bones, since pose() reads no more values than k.extras
    // has names.
    breathe.extra[0] += 6; breathe.extra[1] -= 6; breathe.extra[2] += 5;
    Anim(f, k, "idle").key(0, s).key(0.6, breathe).key(1.2, s);

    // Walk cycle: contact, passing, contact, passing; arms swing against the legs.
    auto walkKey = [&](double dir, double phase) {
        Body b = s;
        const double sx = c.stride * std::cos(phase), lift = std::max(0.0, std::sin(phase));
        // The hips sink 8 points at the contact keys, where the cosine is 1 or -1, and return to
        // stance height at the passing keys.
        b.hips.y = s.hips.y - 8 * std::abs(std::cos(phase));
        b.hips.x = s.hips.x + 4 * dir;
        b.footFront = {s.footFront.x * 0.5 + sx, 16 + 30 * lift};
        b.footBack = {s.footBack.x * 0.5 - sx, 16 + 30 * std::max(0.0, -std::sin(phase))};
        b.uaF += -18 * std::cos(phase) * dir;
        b.uaB += 18 * std::cos(phase) * dir;
        b.torso += dir > 0 ? -6 : 6;
        b.extra[0] += 8 * std::sin(phase); b.extra[1] += 8 * std::cos(phase); b.extra[2] += 6 * std::sin(phase);
        if (k.hovers) {
            b.hips.y = s.hips.y + 10 * std::sin(phase * 2);
            b.hips.x = s.hips.x;
            b.torso = s.torso + (dir > 0 ? -10 : 8);
        }
        return b;
    };
    for (auto [name, dir, time] : {std::tuple{"move", 1.0, c.walkTime}, {"back", -1.0, c.walkTime * 1.1}}) {
        Anim a(f, k, name);
        // Five keys a quarter cycle apart; the last repeats the first pose, so the loop closes
        // without a jump. For "back" the phase runs negative and the cycle takes 10 % longer, 0.88
        // s by default. Linear curves avoid easing to a stop at each key.
        for (int i = 0; i <= 4; ++i) {
            const double phase = (dir > 0 ? 1 : -1) * i * std::numbers::pi / 2;
            a.key(time * i / 4, walkKey(dir, phase), Curve::linear());
        }
    }

    Body recoil = lean(s, 20, 16);
    recoil.hips.x -= 14;
    recoil.hips.y -= 6;
    recoil.front(s.uaF + 30, s.laF - 20, s.hF).back(s.uaB + 40, s.laB - 10);
    Anim(f, k, "attacked").key(0, s).key(0.08, recoil, Curve::easeOut()).key(0.45, s);

    Anim(f, k, "block_attack").key(0, s).key(0.06, c.guard, Curve::easeOut()).key(0.3, lean(c.guard, 4, 0))
        .key(0.5, s);

    // Falls: thrown back, down before the slide ends, up again. fall02 spins and lands on the face.
    const double end = c.fallSlideEnd, up = end + 0.45;
    Body thrown = lean(s, 30, 20);
    thrown.hips = {-30, -h * 0.1 + 40};
    thrown.hipsTurn = 30;
    thrown.footFront = {60, 70};
    thrown.footBack = {20, 40};
    thrown.front(150, 20, 0).back(130, 10);
    // With fallSlideEnd at 0.73 the figure lands at 0.58, lies still until 0.83, kneels at 1.18
    // and stands at 1.48. A slide end of 0.27 or less would put the landing key at or before the
    // thrown key.
    Anim(f, k, "fall01").key(0, s).key(0.12, thrown, Curve::easeOut()).key(end - 0.15, lying(k, s, -60, false), Curve::easeIn())
        .key(end + 0.1, lying(k, s, -60, false)).key(up, kneel(k, s)).key(up + 0.3, s);
    Body spun = thrown;
    spun.hipsTurn = -40;
    spun.torso = -30;
    spun.head = -10;
    spun.front(-60, 20, 0).back(-80, 20);
    Anim(f, k, "fall02").key(0, s).key(0.14, spun, Curve::easeOut()).key(end - 0.12, lying(k, s, 40, true), Curve::easeIn())
        .key(end + 0.1, lying(k, s, 40, true)).key(up, kneel(k, s)).key(up + 0.3, s);

    // Both deaths end on a repeated lying key, so the body rests instead of returning to the
    // stance.
    Anim(f, k, "die01").key(0, s).key(0.14, thrown, Curve::easeOut()).key(0.55, lying(k, s, -70, false), Curve::easeIn())
        .key(0.75, lying(k, s, -75, false)).key(1.1, lying(k, s, -75, false));
    Body sag = kneel(k, s);
    sag.head -= 30;
    sag.front(-10, 10, 0).back(-10, 10);
    Anim(f, k, "die02").key(0, s).key(0.3, lean(s, 14, -10)).key(0.6, sag, Curve::easeIn())
        .key(1.0, lying(k, s, 50, true), Curve::easeIn()).key(1.4, lying(k, s, 50, true));
}

void toned(Canvas& c, const Shape& s, Color base, Color shade, double split) {
    // The ink goes down first and the base covers its middle, leaving a rim. Intersecting the
    // shade with the shape keeps it inside that rim; the tone changes at x = split.
    c.fill(s, kInk, kLine);
    c.fill(s, base);
    c.fill(intersect(s, halfPlane({-1, 0}, -split)), shade);
}

void limb(Canvas& c, double length, double r0, double r1, Color base, Color shade) {
    toned(c, capsule({0, 0}, {0, -length}, r0, r1), base, shade, -r0 * 0.35);
}

void fist(Canvas& c, double r, Color base, bool claws) {
    Shape s = unite(circle({1, -r}, r), ellipse({4, -r * 1.6}, r * 0.85, r * 0.65));
    // Claws join the shape before it is inked, so hand and claws share one outline.
    if (claws)
        for (int i = 0; i < 3; ++i) s = unite(s, spike({-2.0 + i * r * 0.45, -r * 2.0}, -80 + i * 8, r * 0.9, r * 0.22));
    c.fill(s, kInk, kLine);
    c.fill(s, base);
    c.fill(intersect(s, halfPlane({-1, 0}, r * 0.2)), base.darker(0.2));
}

void foot(Canvas& c, double ankleY, double length, Color base, bool hoof) {
    // Raised by the outline width so that the ink, not the fill, ends on the ground line: an ankle
    // height of 16 gives -12.5.
    const double sole = -ankleY + kLine;
    Shape s = hoof ? polygon({{-12, 8}, {-14, sole}, {length * 0.8, sole}, {length * 0.7, sole + 12}, {8, 6}})
                   : polygon({{-12, 8}, {-15, sole + 5}, {-12, sole}, {length, sole}, {length + 6, sole + 6},
                              {length, sole + 14}, {12, 4}});
    c.fill(s, kInk, kLine);
    c.fill(s, base);
    c.fill(polygon({{-14, sole + 4}, {length + 4, sole + 4}, {length + 4, sole}, {-14, sole}}), base.darker(0.3));
    if (hoof) c.fill(capsule({length * 0.35, sole}, {length * 0.35, sole + 10}, 1.2, 1.2), kInk);
}

Shape star(Vec centre, int points, double outer, double inner, double turn) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) v.push_back(centre + rotated({0, i % 2 ? inner : outer}, turn + i * 180.0 / points));
    return polygon(v);
}

Shape spike(Vec at, double degrees, double length, double halfWidth) {
    const Vec d = rotated({1, 0}, degrees), n = rotated(d, 90);
    return polygon({at + n * halfWidth, at + d * length, at - n * halfWidth});
}

void skinPart(Rig& rig, const std::string& skin, const std::string& slot, const Window& w, const Painter& p,
              const std::string& key) {
    const std::string k = key.empty() ? slot : key;
    const std::string path = skin + "/" + k;
    // The path contains the skin name, so two skins can have different art under the same key.
    rig.part(slot, k, skin, path, w, p);
    if (skin == "normal") rig.part(slot, k, "default", path, w, p);
}

void addBones(Rig& rig, const Kind& k) {
    addHumanoidBones(rig, k.size);
    // Hanging from the root keeps it free of hipsTurn, and starting at hip height lets pose() give
    // it the same offset as the hips.
    rig.bone(kBoxOrigin, bones::root, 0, k.size.hipY, 0);
}

void addSlots(Rig& rig) {
    using namespace bones;
    for (const char* s : {"upper_arm_back", "lower_arm_back", "hand_back", "thigh_back", "shin_back", "foot_back"})
        rig.slot(s, std::string(s)).shows(s);
    rig.slot("torso", torso).shows("torso");
    for (const char* s : {"thigh_front", "shin_front", "foot_front"}) rig.slot(s, std::string(s)).shows(s);
    rig.slot("pelvis", hips).shows("pelvis");
    rig.slot("head", head).shows("head");
    rig.slot("upper_arm_front", upperArmFront).shows("upper_arm_front");
    rig.slot("lower_arm_front", lowerArmFront).shows("lower_arm_front");
    rig.slot("weapon", weapon).shows("weapon");
    rig.slot("hand_front", handFront).shows("hand_front");
    // Moves with the upper arm but is drawn after the whole arm, so it covers the joint.
    rig.slot("shoulder", upperArmFront).shows("shoulder");
    rig.slot("body_box", hips).shows("body_box");
    // No shows() here, unlike the slots above: a clip's blows put the attack boxes up.
    rig.slot("attack_box", kBoxOrigin);
}

} // namespace animgen::brutes
