// The goblin: small, quick and big-eared, with a dagger and a round shield it blocks
// with. It pounces to strike, so its reach comes from the leap, not the blade.
// Upgraded: dark teal skin, iron spiked shield and helmet, glowing yellow eyes.
#include <string>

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

const HumanoidSize kGoblin{96, 64, 40, 36, 44, 44, 12, 6, 4, -6, 8, 2};
constexpr double kHeadZoom = 1.25; // the head is most of the silhouette

struct Palette {
    std::string skin;
    Color flesh, shade, vest, cloth, eye, blade, shield, rim;
    bool armour = false;
};

Palette palette(bool up) {
    if (!up)
        return {"normal", Color::hex(0x78b83c), Color::hex(0x508a28), Color::hex(0x8a5a30), Color::hex(0x6a4a8a),
                Color::hex(0xf0e040), Color::hex(0xd0d6de), Color::hex(0x9a6a38), Color::hex(0x6a4420)};
    Palette p{"upgraded", Color::hex(0x2f8a80), Color::hex(0x1e625a), Color::hex(0x3a3a44), Color::hex(0xa02828),
              Color::hex(0xffd020), Color::hex(0xe8eef8), Color::hex(0x7a828e), Color::hex(0x3e444e)};
    p.armour = true;
    return p;
}

void paintHead(Canvas& c, const Palette& p) {
    c.setZoom(kHeadZoom);
    Shape neck = capsule({0, -2}, {2, 10}, 6, 6);
    Shape face = unite(ellipse({6, 26}, 20, 19), polygon({{14, 26}, {40, 16}, {22, 12}})); // long pointed nose
    Shape earF = polygon({{-4, 34}, {-44, 56}, {-10, 22}});
    Shape all = unite(unite(neck, face), earF);
    c.fill(all, kInk, kLine);
    c.fill(earF, p.shade);
    c.fill(polygon({{-8, 32}, {-36, 50}, {-10, 26}}), p.flesh.mix(Color::hex(0xe08080), 0.3));
    c.fill(neck, p.shade);
    c.fill(face, p.flesh);
    c.fill(intersect(face, halfPlane({-1, 0}, 4)), p.shade);
    // Big yellow eye with a slit, a wide toothy grin.
    if (p.armour) foe::glow(c, {16, 30}, 6, p.eye);
    c.fill(ellipse({16, 30}, 7, 7.5), kInk, 1.6);
    c.fill(ellipse({16, 30}, 7, 7.5), p.eye);
    c.fill(ellipse({18, 30}, 1.8, 5), kInk);
    c.fill(capsule({8, 39}, {26, 36}, 2, 2), kInk);
    Shape grin = polygon({{6, 14}, {30, 12}, {26, 6}, {10, 8}});
    c.fill(grin, Color::hex(0x401818));
    c.fill(polygon({{12, 13}, {15, 8}, {18, 13}}), Color::hex(0xf4f0d8));
    c.fill(polygon({{22, 12.5}, {25, 7}, {27, 12}}), Color::hex(0xf4f0d8));
    if (p.armour) {
        Shape helm = intersect(ellipse({6, 30}, 22, 22), halfPlane({0, 1}, 34));
        toned(c, helm, p.shield, p.shield.darker(0.35), -4);
        foe::spikes(c, {-10, 46}, {20, 46}, {0, 1}, 3, 8, p.shield.lighter(0.2));
    } else {
        // A scrap of cloth tied round the head.
        Shape cap = intersect(ellipse({6, 28}, 21, 21), halfPlane({0, 1}, 38));
        toned(c, cap, p.cloth, p.cloth.darker(0.3), -4);
    }
}

void paintTorso(Canvas& c, const Palette& p, double length) {
    Shape body = polygon({{-16, -6}, {16, -6}, {20, length * 0.5}, {16, length}, {-14, length + 2}, {-20, length * 0.5}});
    toned(c, body, p.flesh, p.shade, -6);
    c.fill(ellipse({8, length * 0.25}, 14, 14), p.flesh.lighter(0.08)); // pot belly
    Shape vest = polygon({{-18, length * 0.3}, {2, length * 0.35}, {4, length + 2}, {-16, length + 3}, {-21, length * 0.6}});
    toned(c, vest, p.vest, p.vest.darker(0.3), -14);
    Shape belt = polygon({{-18, -4}, {18, -4}, {19, 8}, {-18, 7}});
    c.fill(belt, kInk, 2.5);
    c.fill(belt, Color::hex(0x3a2418));
    c.fill(roundedRect(4, -3, 12, 7, 1.5), Color::hex(0xc8a040));
    if (p.armour) foe::spikes(c, {-14, length}, {14, length + 2}, {0, 1}, 3, 7, p.shield.lighter(0.2));
}

void paintDagger(Canvas& c, const Palette& p) {
    Shape grip = capsule({-8, 0}, {6, 0}, 3.5, 3.5);
    Shape guard = ellipse({8, 0}, 3, 8);
    Shape blade = polygon({{10, -4}, {44, -2}, {58, 1}, {44, 4}, {10, 4}});
    c.fill(unite(unite(grip, guard), blade), kInk, 3);
    c.fill(grip, Color::hex(0x4a2a1a));
    c.fill(guard, Color::hex(0x5a5048));
    c.fill(blade, p.blade);
    c.fill(intersect(blade, halfPlane({0, 1}, 1)), p.blade.lighter(0.4));
}

void paintShield(Canvas& c, const Palette& p) {
    // Back hand origin; a round shield held out on the far side, drawn over the body.
    const Vec at{10, -10};
    Shape disc = circle(at, 34);
    c.fill(disc, kInk, kLine);
    c.fill(disc, p.shield);
    c.fill(subtract(disc, circle(at, 28)), p.rim);
    if (p.armour) {
        for (int i = 0; i < 8; ++i) {
            const Vec d = rotated({1, 0}, i * 45.0);
            foe::spikes(c, at + d * 34 + rotated(d, 90) * 4, at + d * 34 - rotated(d, 90) * 4, d, 1, 8, p.shield.lighter(0.25));
        }
    } else {
        for (double x : {-12.0, 0.0, 12.0}) c.fill(capsule(at + Vec{x, -28}, at + Vec{x, 28}, 1, 1), p.rim);
    }
    c.fill(circle(at, 9), kInk, 2);
    c.fill(circle(at, 9), p.armour ? p.eye : Color::hex(0xb0a090));
}

void paintTrail(Canvas& c, const Shape& s, Color rim) {
    c.fill(s, rim.withAlpha(90), 5);
    c.fill(s, rim.withAlpha(190), 2);
    c.fill(s, Color::hex(0xffffff, 220));
}

void buildRig(Rig& rig) {
    const HumanoidSize& s = kGoblin;
    foe::addBones(rig, s);
    foe::addSlots(rig, {.afterTorso = {{"shield", handBack}}});
    for (bool up : {false, true}) {
        const Palette p = palette(up);
        for (bool isBack : {false, true}) {
            const std::string side = isBack ? "back" : "front";
            const Color f = isBack ? p.flesh.darker(0.25) : p.flesh, sh = isBack ? p.shade.darker(0.25) : p.shade;
            foe::part(rig, "upper_arm_" + side, p.skin, {-30, -70, 30, 20}, [&](Canvas& c) { limb(c, s.upperArm, 7, 6, f, sh); });
            foe::part(rig, "lower_arm_" + side, p.skin, {-30, -65, 30, 20}, [&](Canvas& c) {
                limb(c, s.lowerArm, 6, 5, f, sh);
                if (p.armour) foe::spikes(c, {-6, -8}, {-6, -28}, {-1, 0}, 2, 6, p.shield.lighter(0.2));
            });
            foe::part(rig, "hand_" + side, p.skin, {-25, -30, 25, 10}, [&](Canvas& c) {
                Shape fist = unite(circle({1, -7}, 7), ellipse({4, -11}, 6, 5));
                c.fill(fist, kInk, kLine);
                c.fill(fist, f);
            });
            foe::part(rig, "thigh_" + side, p.skin, {-35, -70, 35, 25}, [&](Canvas& c) {
                limb(c, s.thigh, 11, 8, isBack ? p.cloth.darker(0.3) : p.cloth, p.cloth.darker(isBack ? 0.5 : 0.25));
            });
            foe::part(rig, "shin_" + side, p.skin, {-30, -70, 30, 20}, [&](Canvas& c) { limb(c, s.shin, 7, 6, f, sh); });
            foe::part(rig, "foot_" + side, p.skin, {-20, -20, 40, 15}, [&](Canvas& c) {
                // Long bare toes.
                const double sole = -s.ankleY + kLine;
                Shape foot = polygon({{-8, 6}, {-10, sole + 3}, {-6, sole}, {30, sole}, {34, sole + 6}, {12, 6}});
                c.fill(foot, kInk, kLine);
                c.fill(foot, sh);
            });
        }
        foe::part(rig, "torso", p.skin, {-40, -20, 40, 90}, [&](Canvas& c) { paintTorso(c, p, s.torsoLength); });
        foe::part(rig, "pelvis", p.skin, {-30, -40, 30, 20}, [&](Canvas& c) {
            Shape loin = polygon({{-18, 8}, {18, 8}, {20, -10}, {10, -28}, {2, -16}, {-8, -30}, {-20, -10}});
            toned(c, loin, p.cloth, p.cloth.darker(0.3), -6);
        });
        foe::part(rig, "head", p.skin, {-70, -20, 60, 90}, [&](Canvas& c) { paintHead(c, p); });
        foe::part(rig, "shield", p.skin, {-40, -60, 60, 40}, [&](Canvas& c) { paintShield(c, p); });
        foe::part(rig, "weapon", p.skin, {-20, -15, 70, 15}, [&](Canvas& c) { paintDagger(c, p); });
        const Color rim = up ? Color::hex(0xffd040) : Color::hex(0xc8f080);
        foe::part(rig, "trail", p.skin, {100, -140, 480, 120}, [&](Canvas& c) {
            paintTrail(c, subtract(circle({300, -20}, 120), circle({274, -14}, 112)), rim);
        }, "slash");
        foe::part(rig, "trail", p.skin, {100, -140, 480, 150}, [&](Canvas& c) {
            paintTrail(c, subtract(circle({310, 0}, 130), circle({326, -20}, 122)), rim);
        }, "slash_back");
    }
    rig.worldBox("body_box", "body_box", -36, 0, 42, 240);
    rig.worldBox("attack_box", "hit_pounce", -40, 0, 230, 260);
    rig.worldBox("attack_box", "hit_counter", -150, 0, 250, 260);
}

foe::Style style() {
    foe::Style st;
    Body& b = st.stance;
    b.hips = {0, -10};
    b.torso = -14; b.head = 8;
    b.footFront = {26, 12}; b.footBack = {-24, 12};
    b.uaF = 40; b.laF = 50; b.hF = -60;
    b.uaB = 70; b.laB = 30;
    st.guard = backArm(b, 95, 0);
    st.guard.hips = {-4, -20};
    st.guard.torso = -6;
    st.walkPeriod = 0.5; st.stride = 26; st.bob = 8; st.armSwing = 20; st.walkLean = -10;
    st.fallSlideFrom = 0.1; st.fallSlideTo = 0.7;
    st.bodyHeight = 240;
    return st;
}

// A leap of `far` points forward to land the blow, then a hop back home.
Body leapt(const Body& b, double x, double y) {
    Body a = b;
    a.inAir = true;
    a.hips = {x, y};
    a.footFront = {20, -60};
    a.footBack = {-16, -70};
    a.footFrontTurn = -20; a.footBackTurn = -30;
    return a;
}

void attacks(Figure& f, const foe::Style& st) {
    const HumanoidSize& s = kGoblin;
    const Body b = st.stance;
    constexpr double kLeap = 230; // the near zone starts well beyond the dagger's reach
    Body crouch = at(b, -10, -30);
    crouch.torso = -30;
    Body landed = arms(at(b, kLeap, -24), 90, 0, -90);
    landed.torso = -30;
    landed.footFront = {kLeap + 34, 12}; landed.footBack = {kLeap - 30, 12};
    Body hopBack = leapt(b, kLeap * 0.5, 40);
    auto pounce = [&](Anim& a) {
        a.key(0, b).key(0.16, crouch, Curve::easeIn()).key(0.3, arms(leapt(b, kLeap * 0.6, 60), 160, 20, -20))
            .key(0.4, landed, Curve::easeOut());
    };
    {
        Anim a(f, s, "attack");
        pounce(a);
        a.key(0.55, arms(landed, 40, 0, -90)).key(0.7, hopBack).key(0.85, b).blow("hit_pounce", 0.38, 0.52, "slash");
    }
    {
        // Upgraded: the same pounce with a return cut before hopping home.
        Anim a(f, s, "attack02");
        pounce(a);
        a.key(0.5, arms(landed, 40, 0, -90)).key(0.6, arms(landed, 170, 20, -30)).key(0.7, arms(landed, 80, 0, -90))
            .key(0.85, hopBack).key(1.0, b)
            .blow("hit_pounce", 0.38, 0.5, "slash").blow("hit_pounce", 0.62, 0.74, "slash_back");
    }
    {
        // attack_charge: a tumbling dive, heels over head, that knocks the target down.
        Anim a(f, s, "attack_charge");
        a.key(0, b).key(0.22, at(crouch, -16, -36), Curve::easeIn());
        Body spin = arms(leapt(b, kLeap * 0.4, 90), 90, 0, -90);
        spin.hipsTurn = -180;
        a.key(0.36, spin, Curve::linear());
        spin.hipsTurn = -360;
        spin.hips = {kLeap * 0.85, 30};
        a.key(0.5, spin, Curve::linear()).key(0.58, landed, Curve::easeOut()).key(0.75, landed).key(0.9, hopBack)
            .key(1.05, b).blow("hit_pounce", 0.5, 0.68, "slash");
    }
    {
        // attack_counter: a shield shove and a darting stab on the way out.
        Body shove = backArm(at(b, 30, -14), 100, -10);
        Anim a(f, s, "attack_counter");
        a.key(0, b).key(0.08, shove, Curve::easeOut()).key(0.24, arms(at(landed, kLeap * 0.8, -24), 90, 0, -90))
            .key(0.4, arms(at(landed, kLeap * 0.8, -24), 50, 0, -90)).key(0.55, hopBack).key(0.7, b)
            .blow("hit_counter", 0.08, 0.34, "slash");
    }
    {
        // appear: drops in from above and lands in a crouch.
        Anim a(f, s, "appear");
        Body high = leapt(b, 0, 520);
        a.key(0, high).key(0.35, leapt(b, 0, 120), Curve::easeIn()).key(0.45, at(crouch, 0, -40))
            .key(0.7, at(b, 0, -16)).key(0.95, b);
    }
}

} // namespace

void addGoblin(Content& c) {
    Figure& fig = c.figure("goblin", c.book("goblin", "game"));
    fig.skins = {"normal", "upgraded"};
    buildRig(*fig.rig);
    fig.rig->author().bounds(-90, 0, 560, 260);
    const foe::Style st = style();
    foe::addLocomotion(fig, kGoblin, st);
    foe::addReactions(fig, kGoblin, st);
    attacks(fig, st);
    fig.notes = {
        "Design: small quick goblin, about 135 points tall, big pointed ear, long nose, toothy grin, leather vest, "
        "loincloth, a dagger in the front hand and a round wooden shield held over the body. Upgraded: dark teal "
        "skin, red cloth, iron spiked shield, spiked helmet and arm spikes, glowing yellow eye.",
        "Attacks: attack pounces 230 points forward and stabs (box 0.38-0.52 s), hopping back home by the end; "
        "attack02 (upgraded) adds a return cut (0.38-0.50 and 0.62-0.74 s); attack_charge is a tumbling dive "
        "(0.50-0.68 s); attack_counter a shield shove and a darting stab (0.08-0.34 s). appear drops in from above. "
        "Falls slide in 0.1-0.7 s.",
    };
}

} // namespace animgen
