/*
 * Turns whole-body poses into keyframes and builds the bones, slots, painted parts and common
 * animations of a humanoid enemy. A rig needs its bones first, then its slots, then its parts; the
 * locomotion and reactions are then derived from the stance in a Style. A Body is passed and
 * altered as a copy, and goes through Anim::key and pose() into a Clip. The clip is written when
 * its Anim is destroyed, so an animation is finished at the end of its statement or block.
 */
#include "animgen/wave_foe.h"

#include <cmath>

namespace animgen::foe {

using namespace bones;

// Replaces the hip offset and nothing else. The feet are world targets, so moving the hips bends
// or stretches the legs while the feet stay planted, unless inAir is set.
Body at(Body b, double x, double y) {
    b.hips = {x, y};
    return b;
}
Body arms(Body b, double uaF, double laF, double hF) {
    b.uaF = uaF; b.laF = laF; b.hF = hF;
    return b;
}
Body backArm(Body b, double uaB, double laB, double hB) {
    b.uaB = uaB; b.laB = laB; b.hB = hB;
    return b;
}

Body lyingBack(const HumanoidSize& s, double x) {
    Body b;
    // The pelvis rests a little above the ground, the body stretched out behind it.
    b.hips = {x, s.hipHalfWidth * 2 + 30 - s.hipY};
    b.hipsTurn = 86;
    b.torso = 4;
    b.head = -10;
    const double legs = (s.thigh + s.shin) * 0.92;
    b.footFront = {x + legs, s.ankleY - 2};
    b.footBack = {x + legs - 18, s.ankleY - 4};
    b.footFrontTurn = 70; b.footBackTurn = 60;
    b.uaF = 150; b.laF = 20; b.hF = -20;
    b.uaB = 170; b.laB = 30;
    return b;
}

Body lyingFront(const HumanoidSize& s, double x) {
    Body b;
    b.hips = {x, s.hipHalfWidth * 2 + 28 - s.hipY};
    b.hipsTurn = -86;
    b.torso = -4;
    b.head = 20;
    const double legs = (s.thigh + s.shin) * 0.92;
    b.footFront = {x - legs, s.ankleY};
    b.footBack = {x - legs + 16, s.ankleY - 2};
    b.footFrontTurn = -80; b.footBackTurn = -70;
    b.uaF = -160; b.laF = -10; b.hF = 0;
    b.uaB = -150; b.laB = -20;
    return b;
}

namespace {

// Sets the same channels for every key, zeros included, so no turn is left out of a key by
// accident. Arm turns go in directly, while plantLeg works out the legs from the hips and ankle
// targets.
Pose pose(const HumanoidSize& s, const Body& b) {
    Pose p;
    p.t(hips, b.hips.x, b.hips.y).r(hips, b.hipsTurn).r(torso, b.torso).r(head, b.head);
    // The box origin hangs from the root, so the hip offset is added by hand. The hip turn is left
    // out, which keeps the attack boxes upright when the body tips.
    p.t(kBoxOrigin, b.hips.x + b.box.x, b.hips.y + b.box.y);
    p.t(kMissile, b.missile.x, b.missile.y).r(kMissile, b.missileTurn);
    // In the air the feet travel with the hips. Hips at (-30, 40) and a foot at (40, -0.55 hipY)
    // give a target at (10, 0.45 hipY + 40).
    const Vec lift = b.inAir ? b.hips + Vec{0, s.hipY} : Vec{};
    plantLeg(p, s, "front", b.hips, b.hipsTurn, b.footFront + lift, b.footFrontTurn);
    plantLeg(p, s, "back", b.hips, b.hipsTurn, b.footBack + lift, b.footBackTurn);
    p.r(upperArmFront, b.uaF).r(lowerArmFront, b.laF).r(handFront, b.hF).r(weapon, b.weapon);
    p.r(upperArmBack, b.uaB).r(lowerArmBack, b.laB).r(handBack, b.hB);
    return p;
}

} // namespace

void addBones(Rig& rig, const HumanoidSize& s, Vec missileAt) {
    addHumanoidBones(rig, s);
    rig.bone(kBoxOrigin, root, 0, s.hipY, 0);
    rig.bone(kMissile, root, missileAt.x, missileAt.y, 0);
}

void addSlots(Rig& rig, const ExtraSlots& extra) {
    auto add = [&](const std::vector<std::pair<std::string, std::string>>& list) {
        for (const auto& [slot, bone] : list) rig.slot(slot, bone).shows(slot);
    };
    auto limbs = [&](const std::vector<std::string>& names) {
        for (const auto& n : names) rig.slot(n, n).shows(n);
    };
    add(extra.behind);
    limbs({upperArmBack, lowerArmBack, handBack});
    add(extra.afterBackArm);
    limbs({thighBack, shinBack, footBack});
    rig.slot("torso", torso).shows("torso");
    add(extra.afterTorso);
    limbs({thighFront, shinFront, footFront});
    rig.slot("pelvis", hips).shows("pelvis");
    rig.slot("head", head).shows("head");
    add(extra.afterHead);
    rig.slot("trail", kBoxOrigin);
    limbs({upperArmFront, lowerArmFront});
    rig.slot("weapon", weapon).shows("weapon");
    limbs({handFront});
    add(extra.front);
    rig.slot("missile", kMissile);
    rig.slot("body_box", hips).shows("body_box");
    rig.slot("attack_box", kBoxOrigin);
}

// The path holds the skin and key but not the slot, so trail key "slash" in skin "normal" becomes
// normal/slash. Two slots using one key within a skin would share a path.
void part(Rig& rig, const std::string& slot, const std::string& skin, const Window& w, const Painter& p,
          const std::string& key) {
    const std::string k = key.empty() ? slot : key;
    const std::string path = skin + "/" + k;
    rig.part(slot, k, skin, path, w, p);
    if (skin == "normal") rig.part(slot, k, "default", path, w, p);
}

// The ink goes down first and wider, so the base colour leaves just a rim of it showing. The shade
// then covers the part with x below split, the rear side of a figure facing right.
void toned(Canvas& c, const artkit::Shape& s, Color base, Color shade, double split) {
    c.fill(s, artkit::kInk, kLine);
    c.fill(s, base);
    c.fill(artkit::intersect(s, artkit::halfPlane({-1, 0}, -split)), shade);
}

artkit::Shape limbShape(double length, double r0, double r1) { return artkit::capsule({0, 0}, {0, -length}, r0, r1); }

void limb(Canvas& c, double length, double r0, double r1, Color base, Color shade) {
    toned(c, limbShape(length, r0, r1), base, shade, -r0 * 0.35);
}

// Spikes stand in the middle of n equal stretches, so three sit at 1/6, 1/2 and 5/6 of the line.
// The length of out does not matter, and the 1e-9 floors avoid dividing by zero when out or the
// line has no length.
void spikes(Canvas& c, Vec a, Vec b, Vec out, int n, double size, Color metal) {
    const double len = std::max(artkit::length(out), 1e-9);
    const Vec o = out * (1.0 / len);
    const Vec along = b - a;
    const double l = std::max(artkit::length(along), 1e-9);
    const Vec side = along * (size * 0.5 / l);
    for (int i = 0; i < n; ++i) {
        const Vec base = a + along * ((i + 0.5) / n);
        const artkit::Shape spike = artkit::polygon({base - side, base + o * (size * 1.4), base + side});
        c.fill(spike, artkit::kInk, 2.5);
        c.fill(spike, metal);
        c.fill(artkit::polygon({base, base + o * (size * 1.4), base + side}), metal.darker(0.3));
    }
}

void glow(Canvas& c, Vec at, double r, Color col) {
    c.fill(artkit::circle(at, r * 2.2), col.withAlpha(50));
    c.fill(artkit::circle(at, r * 1.5), col.withAlpha(110));
}

// Members are initialised in declaration order, so def_ must stay declared before clip_, which is
// built on it.
Anim::Anim(Figure& f, const HumanoidSize& s, const std::string& name)
    : fig_(f), size_(s), name_(name), def_(f.rig->author().animation(name)), clip_(def_) {}

// Commits the collected keys. A chained temporary is written at its semicolon, a named one at the
// end of its block, as with the falls below.
Anim::~Anim() {
    clip_.write();
    if (clip_.blows() > 0) fig_.blows[name_] = clip_.blows();
}

Anim& Anim::key(double t, const Body& b, Curve c) {
    clip_.key(t, pose(size_, b), c);
    return *this;
}

// The trail outlives the box by 0.06 s and fades throughout: a box from 0.40 to 0.54 has a trail
// going from full at 0.40 to clear at 0.60.
Anim& Anim::blow(const std::string& box, double from, double to, const std::string& trail) {
    clip_.blow(box, from, to);
    if (!trail.empty()) {
        const double end = to + 0.06;
        def_.show("trail", trail, from, end);
        def_.alpha("trail", from, 1).alpha("trail", end, 0);
    }
    return *this;
}

void addLocomotion(Figure& f, const HumanoidSize& s, const Style& st) {
    const Body& b = st.stance;
    Body breathe = at(b, b.hips.x, b.hips.y - 6);
    breathe.torso -= 3;
    breathe.head += 3;
    breathe.uaF += 5; breathe.uaB -= 4;
    Anim(f, s, "idle").key(0, b).key(0.6, breathe).key(1.2, b);

    // Two steps per cycle: contact, passing, contact, passing.
    auto step = [&](double dir, double lift, bool frontLeads) {
        Body k = b;
        k.torso += st.walkLean;
        k.hips.y = b.hips.y + lift;
        const double reach = st.stride * dir;
        // Keeps 30% of the stance's foot offsets. With feet at 30 and -26 and a stride of 34, the
        // leading foot lands at 43 and the trailing one at -41.8, whichever leg leads.
        const Vec lead{b.footFront.x * 0.3 + reach, s.ankleY}, trail{b.footBack.x * 0.3 - reach, s.ankleY};
        k.footFront = frontLeads ? lead : trail;
        k.footBack = frontLeads ? trail : lead;
        k.uaF += (frontLeads ? -st.armSwing : st.armSwing) * dir;
        k.uaB += (frontLeads ? st.armSwing : -st.armSwing) * dir;
        return k;
    };
    auto passing = [&](double dir, bool frontUp) {
        Body k = step(dir, st.bob, true);
        k.uaF = b.uaF; k.uaB = b.uaB;
        const Vec up{0, s.ankleY + st.stride * 0.6}, planted{0, s.ankleY};
        k.footFront = frontUp ? up : planted;
        k.footBack = frontUp ? planted : up;
        k.footFrontTurn = frontUp ? -10 : 0;
        k.footBackTurn = frontUp ? 0 : -10;
        return k;
    };
    const double q = st.walkPeriod / 4;
    // The foot that trailed is lifted and then leads the next step. The fifth key repeats the
    // first at walkPeriod, which closes the loop.
    Anim(f, s, "move").key(0, step(1, 0, true)).key(q, passing(1, false)).key(2 * q, step(1, 0, false))
        .key(3 * q, passing(1, true)).key(4 * q, step(1, 0, true));
    // Stepping back: the same steps, slower and with the body turned towards the target.
    Body wary = b;
    wary.torso += 6;
    Anim(f, s, "back").key(0, step(-1, 0, true)).key(q * 1.2, passing(-1, true)).key(2.4 * q, step(-1, 0, false))
        .key(3.6 * q, passing(-1, false)).key(4.8 * q, step(-1, 0, true));
}

void addReactions(Figure& f, const HumanoidSize& s, const Style& st) {
    const Body& b = st.stance;
    // The thrown pose is copied from recoil and dropping from thrown, so a change here also
    // reaches the falls and deaths.
    Body recoil = at(b, b.hips.x - 14, b.hips.y - 8);
    recoil.torso = b.torso + 22;
    recoil.head = b.head + 18;
    recoil.uaF = b.uaF + 40; recoil.laF = b.laF - 20;
    recoil.uaB = b.uaB + 50;
    Anim(f, s, "attacked").key(0, b, Curve::easeOut()).key(0.08, recoil).key(0.22, at(recoil, b.hips.x - 8, b.hips.y - 4))
        .key(0.45, b);

    // Braced behind the guard while the game slides it back for 0.3 s.
    Body brace = st.guard;
    brace.hips.x -= 8;
    Anim(f, s, "block_attack").key(0, b, Curve::easeOut()).key(0.06, brace).key(0.32, st.guard).key(0.5, b);

    // Falls: thrown into the air before the slide ends, on the ground after it, then back up.
    const double t0 = st.fallSlideFrom, t1 = st.fallSlideTo;
    Body thrown = recoil;
    // From here the foot targets count from the moving hips. The lying poses start from a fresh
    // Body and so go back to ground targets.
    thrown.inAir = true;
    thrown.hips = {-30, 40};
    thrown.hipsTurn = 30;
    thrown.footFront = {40, -s.hipY * 0.55};
    thrown.footBack = {20, -s.hipY * 0.6};
    thrown.uaF = 150; thrown.uaB = 160;
    Body dropping = thrown;
    dropping.hips = {-50, -s.hipY * 0.3};
    dropping.hipsTurn = 65;
    const Body down = lyingBack(s, -60);
    Body bounce = down;
    bounce.hips.y += 12;
    Body sitUp = down;
    sitUp.hipsTurn = 40; sitUp.torso = -20;
    sitUp.hips = {-50, down.hips.y};
    sitUp.footFront = {0, s.ankleY};
    sitUp.footBack = {-20, s.ankleY};
    sitUp.footFrontTurn = sitUp.footBackTurn = 0;
    sitUp.uaF = 60; sitUp.uaB = -30;
    Body rising = at(b, -20, b.hips.y - s.hipY * 0.25);
    rising.torso = b.torso - 24;
    // Lands 0.04 s before the slide ends, but at least 0.2 s after it starts; a slide from 0.3 to
    // 0.6 lands at 0.56. The minimum also keeps the keys in order, with the thrown pose at 45% of
    // the gap ahead of the dropping pose 0.08 s before landing.
    const double land = std::max(t1 - 0.04, t0 + 0.2);
    auto getUp = [&](Anim& a, double from) {
        a.key(from, bounce).key(from + 0.1, down).key(from + 0.45, down).key(from + 0.7, sitUp)
            .key(from + 0.88, rising).key(from + 1.05, b);
    };
    {
        Anim a(f, s, "fall01");
        a.key(0, b, Curve::easeOut()).key(t0, recoil).key(t0 + (land - t0) * 0.45, thrown)
            .key(land - 0.08, dropping, Curve::easeIn()).key(land, down);
        getUp(a, land + 0.06);
    }
    {
        // Spun round by the blow before landing on the back.
        Body spun = thrown;
        spun.hipsTurn = -40;
        spun.torso = -30;
        spun.hips = {-20, 20};
        Anim a(f, s, "fall02");
        a.key(0, b, Curve::easeOut()).key(t0, at(recoil, -20, b.hips.y - 20))
            .key(t0 + (land - t0) * 0.4, spun).key(land - 0.08, dropping, Curve::easeIn()).key(land, down);
        getUp(a, land + 0.06);
    }
    // die01: thrown on the back and stays down (the blow-away effect may carry it off).
    Anim(f, s, "die01").key(0, b, Curve::easeOut()).key(0.1, recoil).key(0.3, thrown)
        .key(0.48, dropping, Curve::easeIn()).key(0.58, down).key(0.66, bounce).key(0.76, down).key(1.4, down);
    // die02: staggers, drops to the knees and topples forward.
    Body knees = at(b, 10, -s.hipY * 0.55);
    knees.torso = b.torso - 10; knees.head = b.head - 20;
    knees.footFront = {30, s.ankleY};
    knees.footBack = {-s.thigh * 0.9, s.ankleY};
    knees.footBackTurn = -60;
    knees.uaF = 10; knees.laF = 0; knees.uaB = 0; knees.laB = 0;
    Body slump = knees;
    slump.torso = -35; slump.head = -30;
    const Body flat = lyingFront(s, 40);
    // Ends on a held pose instead of the stance, because the body has to stay down. The key at
    // 1.25 lifts it by 8 for a small bounce.
    Anim(f, s, "die02").key(0, b, Curve::easeOut()).key(0.12, recoil).key(0.4, at(recoil, -24, b.hips.y - 14))
        .key(0.7, knees, Curve::easeIn()).key(0.95, slump).key(1.15, flat, Curve::easeIn())
        .key(1.25, at(flat, 40, flat.hips.y + 8)).key(1.35, flat).key(1.7, flat);
}

} // namespace animgen::foe
