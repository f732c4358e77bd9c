// Kunoichi's animations. Times are seconds; the player's states depend on a few of
// them: fall slides run 0.06-0.53 s, jump attacks may start 0.12-0.55 s into "jump",
// "special_attack01" is steerable 1.56-4.33 s, and "skill04" deals timed blows from
// 1.0 to 1.85 s while its attack box stays up.
#include <cmath>

#include "animgen/kunoichi.h"

namespace animgen::kunoichi {
namespace {

using namespace bones;

// A whole-body pose in the terms an animator thinks in. Feet are ankle targets in
// world points (or relative to the hips bone's position when inAir); arms are turns from hanging.
struct Body {
    Vec hips{0, 0};
    double hipsTurn = 0, torso = 0, head = 0;
    Vec footFront{6, 16}, footBack{-6, 16};
    double footFrontTurn = 0, footBackTurn = 0;
    bool inAir = false;
    double uaF = 0, laF = 0, hF = 0, uaB = 0, laB = 0, hB = 0;
    double scarf1 = 0, scarf2 = 0, pony = 0;
};

Pose pose(const Body& b) {
    Pose p;
    p.t(hips, b.hips.x, b.hips.y).r(hips, b.hipsTurn).r(torso, b.torso).r(head, b.head);
    p.t(kBoxOrigin, b.hips.x, b.hips.y); // attack boxes follow the body but never turn with it
    const Vec lift = b.inAir ? b.hips + Vec{0, kSize.hipY} : Vec{};
    plantLeg(p, kSize, "front", b.hips, b.hipsTurn, b.footFront + lift, b.footFrontTurn);
    plantLeg(p, kSize, "back", b.hips, b.hipsTurn, b.footBack + lift, b.footBackTurn);
    p.r(upperArmFront, b.uaF).r(lowerArmFront, b.laF).r(handFront, b.hF);
    p.r(upperArmBack, b.uaB).r(lowerArmBack, b.laB).r(handBack, b.hB);
    p.r(kScarf1, b.scarf1).r(kScarf2, b.scarf2).r(kPonytail, b.pony);
    return p;
}

// Fighting stance: knees bent, blade up in front, the free hand guarding the chest.
Body stance() {
    Body b;
    b.hips = {0, -12};
    b.torso = -8;
    b.head = 6;
    b.footFront = {38, 16};
    b.footBack = {-34, 16};
    b.uaF = 35; b.laF = 70; b.hF = -50;
    b.uaB = 60; b.laB = 95;
    b.scarf1 = 26; b.scarf2 = 14; b.pony = 24;
    return b;
}

// Lunging step used by most ground attacks: front foot forward, weight over it.
Body lunge(double reach = 30) {
    Body b = stance();
    b.hips = {reach, -22};
    b.torso = -18;
    b.head = 12;
    b.footFront = {reach + 52, 16};
    b.footBack = {-36, 16};
    b.footBackTurn = 14;
    b.scarf1 = -4; b.scarf2 = -6; b.pony = 10;
    return b;
}

Body arms(Body b, double uaF, double laF, double hF) {
    b.uaF = uaF; b.laF = laF; b.hF = hF;
    return b;
}
Body backArm(Body b, double uaB, double laB) {
    b.uaB = uaB; b.laB = laB;
    return b;
}
Body at(Body b, double x, double y) {
    b.hips = {x, y};
    return b;
}
Body scarf(Body b, double s1, double s2) {
    b.scarf1 = s1; b.scarf2 = s2;
    return b;
}
// Legs tucked under the body in the air (ankles relative to the hips).
Body tucked(Body b, double hipsX, double hipsY) {
    b.inAir = true;
    b.hips = {hipsX, hipsY};
    b.footFront = {34, -70};
    b.footBack = {-22, -92};
    b.footFrontTurn = -20;
    b.footBackTurn = -30;
    return b;
}
// Lying on her back, head towards x < 0.
Body lying(double x) {
    Body b;
    b.hips = {x, -128};
    b.hipsTurn = 88;
    b.torso = 4;
    b.head = -8;
    b.footFront = {x + 150, 14};
    b.footBack = {x + 130, 12};
    b.footFrontTurn = 70;
    b.footBackTurn = 60;
    b.uaF = 150; b.laF = 20; b.hF = -20;
    b.uaB = 170; b.laB = 30;
    b.scarf1 = 40; b.scarf2 = 10; b.pony = 30;
    return b;
}

struct Anim {
    Figure& fig;
    Clip clip;
    std::string name;

    Anim(Figure& f, const std::string& n) : fig(f), clip(f.rig->author().animation(n)), name(n) {}
    Anim& key(double t, const Body& b, Curve c = Curve::easeInOut()) { clip.key(t, pose(b), c); return *this; }
    // One blow: the attack box from `from` to `to`, with the matching slash trail fading out.
    Anim& blow(const std::string& box, double from, double to) {
        clip.blow(box, from, to);
        const std::string trail = box == kHitLong ? kSlashThrust : box == kHitAround || box == kHitField ? kSlashRound
                                  : box == kHitHigh ? kSlashRise : box == kHitDown ? kSlashDown
                                  : box == kHitWave ? kSlashWave : kSlashArc;
        auto& a = fig.rig->author().animation(name);
        const double end = to + 0.06;
        a.show("slash", trail, from, end);
        a.alpha("slash", from, 1).alpha("slash", end, 0);
        return *this;
    }
    ~Anim() {
        clip.write();
        if (clip.blows() > 0) fig.blows[name] = clip.blows();
    }
};

void idleAndMoves(Figure& f) {
    const Body s = stance();
    Body breathe = at(s, 0, -15);
    breathe.torso = -10;
    breathe.uaF = 38; breathe.laF = 66;
    breathe.scarf1 = 32; breathe.scarf2 = 22; breathe.pony = 28;
    Anim(f, "idle").key(0, s).key(0.6, breathe).key(1.2, s);

    // Run: arms trailing behind, scarf streaming, four contact/passing keys.
    Body run;
    run.torso = -24; run.head = 16;
    run.uaF = -55; run.laF = -15; run.hF = 30;
    run.uaB = -40; run.laB = -20;
    run.scarf1 = -12; run.scarf2 = -10; run.pony = -4;
    auto runKey = [&](double dy, Vec front, Vec back, double ffTurn, double fbTurn, double wave) {
        Body b = run;
        b.hips = {10, dy};
        b.footFront = front;
        b.footBack = back;
        b.footFrontTurn = ffTurn;
        b.footBackTurn = fbTurn;
        b.scarf1 += wave;
        b.scarf2 -= wave * 1.5;
        b.uaF += wave; b.uaB -= wave;
        return b;
    };
    const Body r0 = runKey(-14, {70, 16}, {-54, 34}, 0, 40, 6);
    const Body r1 = runKey(-4, {14, 16}, {-4, 64}, 0, -10, -6);
    const Body r2 = runKey(-14, {-54, 34}, {70, 16}, 40, 0, 6);
    const Body r3 = runKey(-4, {-4, 64}, {14, 16}, -10, 0, -6);
    Anim(f, "move").key(0, r0, Curve::linear()).key(0.15, r1, Curve::linear()).key(0.3, r2, Curve::linear())
        .key(0.45, r3, Curve::linear()).key(0.6, r0);
    Anim(f, "idle_to_move").key(0, s).key(0.15, r0);
    Anim(f, "move_to_idle").key(0, r2).key(0.1, at(lunge(10), 6, -22)).key(0.2, s);

    // Jump: crouch, spring, tuck, land. Jump attacks may start 0.12-0.55 s in.
    Body crouch = at(s, 0, -34);
    crouch.torso = -20;
    crouch.uaF = -20; crouch.laF = 40; crouch.uaB = -30;
    Body spring = tucked(s, 0, 80);
    spring.footFront = {10, -150};
    spring.footBack = {-12, -146};
    spring.footFrontTurn = -50; spring.footBackTurn = -50;
    spring.uaF = 150; spring.laF = 20; spring.uaB = 140;
    spring.scarf1 = 30; spring.scarf2 = 10; spring.pony = 20;
    Body top = tucked(s, 0, 190);
    top.torso = -6;
    top.scarf1 = 10; top.scarf2 = 12;
    Body descend = tucked(s, 0, 120);
    descend.footFront = {24, -132};
    descend.footBack = {-16, -128};
    descend.uaF = 100; descend.laF = 20; descend.uaB = 110;
    descend.scarf1 = 44; descend.scarf2 = 20; descend.pony = 30;
    Body land = at(crouch, 0, -30);
    land.uaF = 70; land.laF = 50;
    land.scarf1 = 30;
    // Off the ground quickly, so a jump attack started early does not pop into the air.
    Anim(f, "jump").key(0, s).key(0.05, crouch, Curve::easeIn()).key(0.14, at(spring, 0, 100), Curve::easeOut())
        .key(0.36, top).key(0.6, descend, Curve::easeIn()).key(0.74, land, Curve::easeOut()).key(0.9, s);
}

void fallsAndDeath(Figure& f) {
    const Body s = stance();
    // Knocked back: thrown up and back, lands on her back, rolls up. The game slides
    // her away from the attacker from 0.06 to 0.53 s.
    Body hit = at(s, -10, -6);
    hit.torso = 22; hit.head = 20; hit.hipsTurn = 8;
    hit.uaF = 120; hit.laF = 40; hit.uaB = 140; hit.laB = 30;
    hit.scarf1 = 30; hit.scarf2 = 20; hit.pony = 30;
    Body flying = tucked(hit, -40, 40);
    flying.hipsTurn = 40;
    flying.footFront = {60, -100};
    flying.footBack = {40, -110};
    flying.uaF = 160; flying.uaB = 170;
    Body dropping = tucked(flying, -60, -50);
    dropping.hipsTurn = 70;
    dropping.footFront = {90, -60};
    dropping.footBack = {70, -76};
    const Body down = lying(-64);
    Body bounce = down;
    bounce.hips.y += 14;
    bounce.hipsTurn = 80;
    Body sitUp = down;
    sitUp.hipsTurn = 40;
    sitUp.torso = -20;
    sitUp.hips = {-50, -128};
    sitUp.footFront = {20, 16};
    sitUp.footBack = {0, 16};
    sitUp.footFrontTurn = 0; sitUp.footBackTurn = 0;
    sitUp.uaF = 60; sitUp.laF = 60; sitUp.uaB = -30;
    Body rising = at(s, -20, -46);
    rising.torso = -26;
    rising.footFront = {20, 16};
    rising.footBack = {-50, 16};
    rising.uaB = -20;
    auto getUp = [&](Anim& a, double t0) {
        a.key(t0, bounce).key(t0 + 0.1, down).key(t0 + 0.5, down).key(t0 + 0.72, sitUp).key(t0 + 0.9, rising)
            .key(t0 + 1.05, s);
    };
    {
        Anim a(f, "fall01");
        a.key(0, s, Curve::easeOut()).key(0.06, hit).key(0.22, flying).key(0.4, dropping, Curve::easeIn()).key(0.52, down);
        getUp(a, 0.6);
    }
    {
        // Knocked out of the air: starts high, as in a jump.
        Body air = tucked(hit, 0, 150);
        air.hipsTurn = 20;
        Anim a(f, "fall02");
        a.key(0, air, Curve::easeOut()).key(0.1, at(flying, -30, 110)).key(0.3, dropping, Curve::easeIn()).key(0.52, down);
        getUp(a, 0.6);
    }
    {
        Body stagger = at(hit, -16, -20);
        stagger.torso = 18; stagger.head = 24;
        stagger.uaF = 20; stagger.laF = 10;
        Body knees = at(s, -20, -96);
        knees.torso = 10; knees.head = 20; knees.hipsTurn = -6;
        knees.footFront = {30, 16};
        knees.footBack = {-60, 16};
        knees.uaF = 10; knees.laF = 0; knees.hF = -40; knees.uaB = 0; knees.laB = 0;
        knees.scarf1 = 20;
        Body topple = knees;
        topple.hips = {-40, -120};
        topple.hipsTurn = 40; topple.torso = 10;
        topple.footFront = {40, 14}; topple.footBack = {10, 14};
        Body dead = lying(-60);
        dead.uaF = 120; dead.laF = 10; dead.hF = 40; dead.head = -16;
        dead.scarf1 = 60; dead.scarf2 = 30;
        Anim(f, "die").key(0, s, Curve::easeOut()).key(0.12, hit).key(0.35, stagger).key(0.7, knees, Curve::easeIn())
            .key(0.95, topple, Curve::easeIn()).key(1.12, dead).key(1.2, at(dead, -60, -136)).key(1.3, dead)
            .key(1.7, dead);
    }
}

void comboAttacks(Figure& f) {
    const Body s = stance();
    const Body l = lunge();
    // right_attack: forehand slash from high behind to low in front.
    Anim(f, "right_attack")
        .key(0, s).key(0.1, backArm(arms(at(s, -6, -16), 200, 40, 0), 80, 60), Curve::easeIn())
        .key(0.18, arms(l, 70, -10, -100), Curve::easeOut()).key(0.3, arms(l, 60, 0, -110)).key(0.45, s)
        .blow(kHitNear, 0.12, 0.22);
    // right_attack02: straight thrust with a deep lunge.
    Anim(f, "right_attack02")
        .key(0, s).key(0.12, arms(at(s, -14, -18), 40, 130, -170), Curve::easeIn())
        .key(0.2, backArm(arms(lunge(44), 92, 0, -92), -40, 10), Curve::easeOut())
        .key(0.34, arms(lunge(40), 88, 4, -92)).key(0.5, s)
        .blow(kHitLong, 0.15, 0.26);
    // left_attack: backhand sweep, blade from across the chest out and up.
    Anim(f, "left_attack")
        .key(0, s).key(0.1, arms(at(s, -4, -14), 40, 130, 60), Curve::easeIn())
        .key(0.19, backArm(arms(l, 120, -20, -30), -30, 20), Curve::easeOut()).key(0.3, arms(l, 130, -10, -30))
        .key(0.45, s)
        .blow(kHitNear, 0.12, 0.22);
    // left_attack02: quick double cut, down then up.
    Anim(f, "left_attack02")
        .key(0, s).key(0.08, arms(s, 170, 30, 0), Curve::easeIn()).key(0.16, arms(l, 60, -10, -90))
        .key(0.24, arms(lunge(24), 40, 40, -30)).key(0.32, arms(lunge(34), 130, 0, -60)).key(0.52, s)
        .blow(kHitNear, 0.1, 0.17).blow(kHitNear, 0.25, 0.33);
    // attack03: rising slash that lifts her onto her toes.
    Body rise = lunge(24);
    rise.hips = {24, -2};
    rise.torso = 6;
    rise.footBackTurn = 30;
    Anim(f, "attack03")
        .key(0, s).key(0.12, arms(at(s, -6, -34), -30, 0, -60), Curve::easeIn())
        .key(0.22, scarf(arms(rise, 170, 10, -40), 20, 10), Curve::easeOut())
        .key(0.36, arms(rise, 175, 10, -30)).key(0.55, s)
        .blow(kHitHigh, 0.15, 0.27);
    // attack04: two fast stabs.
    Anim(f, "attack04")
        .key(0, s).key(0.08, arms(at(s, -8, -16), 40, 130, -170)).key(0.15, arms(lunge(30), 92, 0, -92))
        .key(0.24, arms(lunge(26), 50, 110, -160)).key(0.32, arms(lunge(48), 90, 0, -90)).key(0.42, arms(lunge(44), 86, 4, -90))
        .key(0.6, s)
        .blow(kHitLong, 0.12, 0.19).blow(kHitLong, 0.28, 0.36);
    // attack05: hop and overhead chop that ends the combo.
    Body hop = tucked(s, 10, 60);
    hop.torso = 10;
    Body chop = lunge(50);
    chop.hips = {50, -40};
    chop.torso = -30;
    Anim(f, "attack05")
        .key(0, s).key(0.1, arms(at(s, 0, -30), 100, 40, 0), Curve::easeOut())
        .key(0.24, backArm(arms(hop, 200, 40, 10), 180, 10), Curve::easeOut())
        .key(0.36, arms(chop, 60, 0, -100), Curve::easeOut()).key(0.52, arms(chop, 55, 0, -105)).key(0.75, s)
        .blow(kHitNear, 0.3, 0.42);
}

void chargeAttacks(Figure& f) {
    const Body s = stance();
    // charge_attack01: dash cut, a pass forward then a return slash.
    Body dash = lunge(90);
    dash.torso = -30;
    dash.scarf1 = -40; dash.scarf2 = -20;
    Anim(f, "charge_attack01")
        .key(0, s).key(0.12, arms(at(s, -20, -36), -40, 20, 0), Curve::easeIn())
        .key(0.24, arms(dash, 90, 0, -90), Curve::easeOut()).key(0.36, arms(lunge(80), 190, 30, -20))
        .key(0.48, arms(lunge(70), 50, 0, -110), Curve::easeOut()).key(0.6, arms(lunge(60), 45, 0, -110)).key(0.75, s)
        .blow(kHitLong, 0.16, 0.28).blow(kHitNear, 0.4, 0.5);
    // charge_attack02: three whirling cuts with a forward flip of the whole body.
    {
        Anim a(f, "charge_attack02");
        a.key(0, s).key(0.1, arms(at(s, 0, -34), 150, 30, 0));
        const double turns[] = {-120, -240, -360};
        for (int i = 0; i < 3; ++i) {
            Body spin = tucked(s, 30 + i * 15.0, 90 - i * 10.0);
            spin.hipsTurn = turns[i];
            spin.uaF = 100; spin.laF = 0; spin.hF = -90;
            spin.scarf1 = 30; spin.scarf2 = 20;
            a.key(0.22 + i * 0.14, spin, Curve::linear());
            a.blow(kHitAround, 0.18 + i * 0.14, 0.27 + i * 0.14);
        }
        Body landing = lunge(70);
        landing.hips.y = -36;
        a.key(0.64, arms(landing, 60, 0, -100)).key(0.8, s);
    }
    // charge_attack03: launcher, a rising cut that carries her up.
    Body launch = tucked(s, 30, 130);
    launch.torso = 10;
    launch.footFront = {10, -140};
    launch.footBack = {-14, -130};
    Anim(f, "charge_attack03")
        .key(0, s).key(0.14, arms(at(s, -8, -40), -40, 0, -50), Curve::easeIn())
        .key(0.3, scarf(arms(launch, 175, 10, -30), 40, 20), Curve::easeOut())
        .key(0.46, arms(at(launch, 30, 150), 180, 10, -20), Curve::easeIn())
        .key(0.66, arms(at(lunge(30), 30, -30), 80, 0, -100)).key(0.85, s)
        .blow(kHitHigh, 0.18, 0.38);
    // charge_attack04 (also skill 2): flurry of four stabs.
    {
        Anim a(f, "charge_attack04");
        a.key(0, s).key(0.1, arms(at(s, -10, -20), 40, 130, -170));
        for (int i = 0; i < 4; ++i) {
            const double t = 0.16 + i * 0.14;
            a.key(t, arms(lunge(40 + i * 8.0), 92 + (i % 2) * 12.0, 0, -92), Curve::easeOut());
            a.key(t + 0.07, arms(lunge(36 + i * 8.0), 50, 110, -160));
            a.blow(kHitLong, t - 0.02, t + 0.06);
        }
        a.key(0.9, s);
    }
    // charge_attack05: leap, spin and dive onto the ground: a long cut, then a slam.
    Body leap = tucked(s, 40, 170);
    leap.hipsTurn = -180;
    leap.uaF = 100; leap.hF = -90;
    Body dive = tucked(s, 90, 80);
    dive.hipsTurn = -360;
    dive.uaF = 40; dive.laF = 0; dive.hF = -110;
    Body slam = lunge(100);
    slam.hips = {100, -50};
    slam.torso = -34;
    Anim(f, "charge_attack05")
        .key(0, s).key(0.14, arms(at(s, 0, -40), -30, 20, 0), Curve::easeIn())
        .key(0.36, leap, Curve::linear()).key(0.54, dive, Curve::easeIn())
        .key(0.64, arms(slam, 50, 0, -110), Curve::easeOut()).key(0.8, arms(slam, 48, 0, -110)).key(1.0, s)
        .blow(kHitAround, 0.26, 0.44).blow(kHitDown, 0.58, 0.7);
}

void jumpAttacks(Figure& f) {
    const Body s = stance();
    // Both start in the air (the jump is cut into them) and land at the origin.
    Body air = tucked(s, 0, 170);
    Body land = at(lunge(10), 10, -34);
    Anim(f, "jump_attack01")
        .key(0, arms(air, 190, 40, 0)).key(0.12, arms(at(air, 10, 150), 200, 40, 10), Curve::easeIn())
        .key(0.24, arms(at(air, 30, 100), 40, 0, -110), Curve::easeIn())
        .key(0.42, arms(land, 40, 0, -110), Curve::easeOut()).key(0.6, s)
        .blow(kHitDown, 0.16, 0.3);
    Body spin1 = air;
    spin1.hipsTurn = -180;
    spin1.uaF = 100; spin1.hF = -90;
    Body spin2 = at(air, 20, 110);
    spin2.hipsTurn = -360;
    spin2.uaF = 100; spin2.hF = -90;
    Anim(f, "jump_attack02")
        .key(0, arms(air, 150, 30, 0)).key(0.18, spin1, Curve::linear()).key(0.36, spin2, Curve::easeIn())
        .key(0.54, arms(land, 50, 0, -110), Curve::easeOut()).key(0.75, s)
        .blow(kHitAround, 0.06, 0.16).blow(kHitDown, 0.24, 0.36);
}

void specialAndSkills(Figure& f) {
    const Body s = stance();
    // special_attack01 (4.9 s): gathers power, then a dance of cuts while the player
    // steers her (1.56-4.33 s), then one wide finishing slash.
    {
        Anim a(f, "special_attack01");
        Body gather = at(s, 0, -30);
        gather.torso = -4;
        gather.uaF = 180; gather.laF = 0; gather.hF = -90;
        gather.uaB = 170;
        gather.scarf1 = 50; gather.scarf2 = 30; gather.pony = 30;
        Body gather2 = gather;
        gather2.scarf1 = 20; gather2.scarf2 = -10;
        a.key(0, s).key(0.4, gather).key(0.8, gather2).key(1.2, gather).key(1.5, arms(at(s, -10, -36), 210, 40, 0));
        for (int i = 0; i < 11; ++i) {
            const double t = 1.6 + i * 0.25;
            const bool high = i % 2 == 0;
            Body cut = lunge(20);
            cut.hips = {20, high ? -16.0 : -30.0};
            cut = arms(cut, high ? 70 : 160, high ? -10 : 0, high ? -100 : -40);
            cut = backArm(cut, high ? -30 : 90, high ? 20 : 60);
            cut.scarf1 = high ? -40 : -20;
            Body back = arms(at(lunge(10), 10, -20), high ? 170 : 40, high ? 30 : 110, high ? 0 : -170);
            a.key(t, cut, Curve::easeOut()).key(t + 0.14, back);
            a.blow(i % 3 == 2 ? kHitAround : kHitNear, t - 0.04, t + 0.08);
        }
        Body wind = arms(at(s, -20, -30), 220, 40, 0);
        wind.torso = 10;
        Body finish = lunge(60);
        finish.torso = -32;
        finish = arms(finish, 60, 0, -110);
        finish.scarf1 = -50;
        a.key(4.3, wind, Curve::easeIn()).key(4.46, finish, Curve::easeOut()).key(4.7, finish).key(4.9, s);
        a.blow(kHitWave, 4.38, 4.56);
    }
    // counter_attack (skill 1): she reappears ahead of her old spot in a low cut.
    Body low = lunge(20);
    low.hips = {20, -52};
    low.torso = -34;
    Anim(f, "counter_attack")
        .key(0, arms(at(low, -20, -60), 200, 30, 0)).key(0.12, arms(low, 60, 0, -110), Curve::easeOut())
        .key(0.3, arms(low, 55, 0, -110)).key(0.5, arms(at(s, 0, -20), 80, 40, -80)).key(0.7, s)
        .blow(kHitLong, 0.04, 0.16);
    // skill03: three flying cuts thrown forward as waves.
    {
        Anim a(f, "skill03");
        a.key(0, s);
        for (int i = 0; i < 3; ++i) {
            const double t = 0.2 + i * 0.24;
            a.key(t - 0.1, arms(at(s, -10, -20), i == 1 ? -30 : 200, 30, 0), Curve::easeIn());
            a.key(t, arms(lunge(20), i == 1 ? 170 : 60, 0, i == 1 ? -40 : -110), Curve::easeOut());
            a.blow(kHitWave, t - 0.04, t + 0.1);
        }
        a.key(0.9, arms(lunge(10), 60, 0, -110)).key(1.05, s);
    }
    // skill04: blade storm. The box stays up 0.95-1.9 s; the game counts the blows by time.
    {
        Anim a(f, "skill04");
        Body crouch = arms(at(s, 0, -40), -40, 20, 0);
        crouch.torso = -24;
        a.key(0, s).key(0.5, crouch).key(0.85, backArm(arms(crouch, 200, 40, 0), 160, 20));
        for (int i = 0; i < 8; ++i) {
            const double t = 0.95 + i * 0.125;
            Body spin = tucked(s, 10, 60 + (i % 2) * 14.0);
            spin.hipsTurn = -90.0 * (i + 1);
            spin.uaF = 100; spin.laF = 0; spin.hF = -90;
            spin.uaB = 90;
            spin.scarf1 = 40; spin.scarf2 = 30;
            a.key(t, spin, Curve::linear());
        }
        a.key(2.0, arms(at(lunge(20), 20, -36), 60, 0, -110), Curve::easeOut()).key(2.3, s);
        a.blow(kHitAround, 0.92, 1.95);
    }
}

void victories(Figure& f) {
    const Body s = stance();
    // win01: blade twirl, then a high salute.
    Body upright;
    upright.hips = {0, -2};
    upright.footFront = {20, 16};
    upright.footBack = {-22, 16};
    upright.head = 6;
    upright.uaF = 170; upright.laF = 10; upright.hF = -90;
    upright.uaB = 20; upright.laB = 10;
    upright.scarf1 = -20; upright.scarf2 = 10;
    Body wave = upright;
    wave.scarf1 = -34; wave.scarf2 = -10; wave.pony = -10;
    Anim(f, "win01")
        .key(0, s).key(0.2, arms(at(s, 0, -20), 100, 90, 0)).key(0.35, arms(at(s, 0, -20), 100, 90, -180))
        .key(0.5, arms(at(s, 0, -20), 100, 90, -360)).key(0.8, upright, Curve::easeOut()).key(1.2, wave)
        .key(1.6, upright);
    // win02: sheathes the blade behind her back and bows her head, arms folded.
    Body calm = upright;
    calm.uaF = -30; calm.laF = 60; calm.hF = 0;
    calm.uaB = 30; calm.laB = 110;
    calm.head = -14;
    calm.torso = 4;
    Body calm2 = calm;
    calm2.scarf1 = -30; calm2.scarf2 = -16; calm2.pony = -8;
    Anim(f, "win02").key(0, s).key(0.35, arms(upright, 120, 120, -90)).key(0.7, calm, Curve::easeOut())
        .key(1.15, calm2).key(1.6, calm);
}

} // namespace

void addAnimations(Figure& fig) {
    idleAndMoves(fig);
    fallsAndDeath(fig);
    comboAttacks(fig);
    chargeAttacks(fig);
    jumpAttacks(fig);
    specialAndSkills(fig);
    victories(fig);
}

} // namespace animgen::kunoichi

namespace animgen {

void addKunoichi(Content& c) {
    Figure& fig = c.figure("kunoichi", c.book("kunoichi", "menu"));
    fig.skins = {"costume00", "costume01", "costume02", "costume03", "costume04"};
    kunoichi::buildRig(*fig.rig);
    fig.rig->author().bounds(-60, 0, 160, 370);
    kunoichi::addAnimations(fig);
    fig.notes = {
        "Design: slim ninja woman facing right, about 200 points tall in the game (authored at 1/0.56 size), "
        "masked face, headband with a steel plate, high ponytail, long scarf, leg wraps, a tanto in the front hand. "
        "The default skin holds the first costume's parts and the two box slots.",
        "Costumes: costume00 Kunoichi (navy suit, red scarf); costume01 Crimson Wind (crimson and gold, cream scarf, "
        "gold shoulder guard and hair pin); costume02 Night Shade (violet-black, hood, glowing violet blade); "
        "costume03 Sakura Dancer (pink and white, flower in the hair, big bow at the back); costume04 Oni Hunter "
        "(green and bronze, horned crest, bronze shoulder guard). Slash trails take each costume's colour.",
        "Blows: the Blows column is the number of hit indices each attack deals through its attack box; the attack "
        "table's numHits/hits should follow it. skill04 shows one long box (up from 0.92 to 1.95 s) because the game "
        "numbers its seven blows by time (1.0 to 1.85 s).",
        "Timing: special_attack01 gathers power for 1.5 s, deals eleven cuts while it can be steered (1.56-4.33 s) "
        "and ends with a wide wave at 4.38 s. fall01/fall02 throw her back during the 0.06-0.53 s slide and end "
        "back in stance at the origin. jump is airborne from about 0.08 to 0.7 s, covering the jump-attack window; "
        "both jump attacks begin in the air and land by their end.",
        "Attack-box keys (slot attack_box, on box_origin, which follows the hips without turning): hit_near, "
        "hit_long, hit_around, hit_high, hit_down, hit_wave, hit_field.",
    };
}

} // namespace animgen
