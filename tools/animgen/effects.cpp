// Hit effects that ride on fighters: blood splashes, block sparks, the critical
// burst, the player's hurt flashes and the counter (substitution) puff. Each is a
// handful of particles flying, turning, growing and fading; nothing shows before an
// animation plays or after it ends.
#include <cmath>
#include <map>
#include <set>

#include "animgen/content.h"
#include "animgen/pose.h"

namespace animgen {
namespace {

using namespace artkit;

// Filled by position in the lists below, so the order of the fields matters: a new one in the
// middle would shift the values after it, often without a compile error. Trailing fields left out
// keep their defaults.
struct Particle {
    std::string image;     // part name in the effects atlas
    Vec from, to;          // points, relative to the effect node
    double scale0 = 1, scale1 = 1;
    double turn0 = 0, turn1 = 0; // degrees
    double t0 = 0, t1 = 0.4;     // visible from t0 to t1, fading over its last 40 %
    double alpha = 1;
};

// Registers one image painter per name; the effect rigs share the atlas.
using ImageSet = std::map<std::string, std::pair<Window, Painter>>;

// Builds the animations of one figure from a shared pool of slots p1, p2 and so on; particle i of
// every animation uses slot i + 1. The image set is held by reference and must outlive the
// builder.
class EffectBuilder {
public:
    EffectBuilder(Figure& fig, const ImageSet& images) : fig_(fig), images_(images) {
        fig_.rig->bone("root", "", 0, 0, 0);
    }
    void add(const std::string& animation, const std::vector<Particle>& ps) {
        // The pool grows to the largest animation so far. blood_01 has six particles and creates
        // p1 to p6; blood_02 has seven and adds just p7. Later slots are drawn on top, so the
        // order of the particles is also their layering.
        while (slots_ < ps.size()) {
            const std::string n = "p" + std::to_string(slots_ + 1);
            fig_.rig->bone(n, "root", 0, 0, 0);
            fig_.rig->slot(n, n);
            ++slots_;
        }
        auto& a = fig_.rig->author().animation(animation);
        for (size_t i = 0; i < ps.size(); ++i) {
            const Particle& p = ps[i];
            const std::string n = "p" + std::to_string(i + 1);
            // A slot may show different images in different animations, as p6 does with the five
            // costume bits of the counter effect. Each pair of slot and image is registered once,
            // however many animations use it.
            if (!used_.count({n, p.image})) {
                // at() throws for an image name that effectImages() does not define, so a misspelt
                // name stops the run.
                const auto& [window, painter] = images_.at(p.image);
                fig_.rig->part(n, p.image, "default", p.image, window, painter);
                used_.insert({n, p.image});
            }
            // For a particle visible from 0.02 to 0.3 the fade starts at 0.188.
            const double fade = p.t0 + (p.t1 - p.t0) * 0.6;
            a.translate(n, p.t0, p.from.x, p.from.y).translate(n, p.t1, p.to.x, p.to.y);
            a.scale(n, p.t0, p.scale0, p.scale0, Curve::easeOut()).scale(n, p.t1, p.scale1, p.scale1);
            // Equal but non-zero angles still need keys, since the particle has to be held at that
            // tilt. Without any turn the bone keeps its rest rotation.
            if (p.turn0 != 0 || p.turn1 != 0) a.rotate(n, p.t0, p.turn0).rotate(n, p.t1, p.turn1);
            a.alpha(n, p.t0, p.alpha).alpha(n, fade, p.alpha).alpha(n, p.t1, 0);
            a.show(n, p.image, p.t0, p.t1);
        }
    }

private:
    Figure& fig_;
    const ImageSet& images_;
    size_t slots_ = 0;
    std::set<std::pair<std::string, std::string>> used_;
};

Shape star(Vec c, int points, double outer, double inner, double turn = 0) {
    std::vector<Vec> v;
    // Outer and inner corners alternate, starting with an outer one straight up when turn is 0.
    // Eight points give 16 corners, 22.5 degrees apart.
    for (int i = 0; i < points * 2; ++i)
        v.push_back(c + rotated({0, i % 2 ? inner : outer}, turn + i * 180.0 / points));
    return polygon(v);
}

// The painters run after this function has returned, so they capture colours by value. Each window
// has to hold the shape plus its widest outline or glow; the critical burst reaches 92 + 4 in a
// window of 100.
ImageSet effectImages() {
    ImageSet m;
    const Color blood = Color::hex(0xc0101e), bloodDark = Color::hex(0x7a0612);
    m["blood/drop"] = {{-20, -20, 20, 20}, [=](Canvas& c) {
        // The tip points along +x, so turning the particle by its flight direction makes the drop
        // point where it goes.
        Shape s = unite(circle({-2, 0}, 8), polygon({{-6, 6}, {-6, -6}, {16, 0}}));
        c.fill(s, bloodDark, 2.5);
        c.fill(s, blood);
        c.fill(circle({-4, 3}, 2.5), Color::hex(0xff8080));
    }};
    m["blood/splat"] = {{-40, -40, 40, 40}, [=](Canvas& c) {
        Shape s = circle({0, 0}, 16);
        // Seven blobs 51 degrees apart nearly close the circle. Their distance cycles through 17,
        // 22 and 27; at 27 a blob no longer touches the core of radius 16 and reads as a loose
        // droplet.
        for (int i = 0; i < 7; ++i) s = unite(s, circle(rotated({0, 17.0 + (i % 3) * 5}, i * 51.0), 6.0 + (i % 2) * 3));
        c.fill(s, bloodDark, 3);
        c.fill(s, blood);
        c.fill(circle({-5, 6}, 5), Color::hex(0xe84050));
    }};
    m["blood/streak"] = {{-40, -12, 40, 12}, [=](Canvas& c) {
        Shape s = capsule({-30, 0}, {30, 0}, 2, 7);
        c.fill(s, bloodDark, 2.5);
        c.fill(s, blood);
    }};
    m["spark/star"] = {{-50, -50, 50, 50}, [](Canvas& c) {
        Shape s = star({0, 0}, 8, 44, 12);
        c.fill(s, Color::hex(0xffb020, 160), 6);
        c.fill(s, Color::hex(0xfff4b0));
        c.fill(circle({0, 0}, 10), Color::hex(0xffffff));
    }};
    m["spark/streak"] = {{-30, -8, 30, 8}, [](Canvas& c) {
        Shape s = capsule({-24, 0}, {24, 0}, 1.5, 4.5);
        c.fill(s, Color::hex(0xffa020, 170), 3);
        c.fill(s, Color::hex(0xfffad0));
    }};
    m["spark/ring"] = {{-60, -60, 60, 60}, [](Canvas& c) {
        Shape s = subtract(circle({0, 0}, 50), circle({0, 0}, 40));
        c.fill(s, Color::hex(0xff9010, 180), 3);
        c.fill(s, Color::hex(0xfff0a0));
    }};
    m["critical/burst"] = {{-100, -100, 100, 100}, [](Canvas& c) {
        Shape s = star({0, 0}, 12, 92, 40, 7);
        c.fill(s, kInk, 4);
        c.fill(s, Color::hex(0xff6a10));
        // Same point count and turn as the larger star, so the tips line up and an even orange
        // border remains.
        c.fill(star({0, 0}, 12, 70, 30, 7), Color::hex(0xffc030));
        c.fill(circle({0, 0}, 26), Color::hex(0xfff6d0));
    }};
    m["critical/slash"] = {{-110, -20, 110, 20}, [](Canvas& c) {
        Shape s = polygon({{-100, 0}, {0, 12}, {100, 0}, {0, -6}});
        c.fill(s, Color::hex(0xff5010, 200), 4);
        c.fill(s, Color::hex(0xfffbe8));
    }};
    m["hurt/slash"] = {{-90, -20, 90, 20}, [](Canvas& c) {
        Shape s = polygon({{-80, -4}, {0, 9}, {80, 4}, {0, -5}});
        c.fill(s, Color::hex(0xff2030, 170), 5);
        c.fill(s, Color::hex(0xffe0e0));
    }};
    m["hurt/flash"] = {{-70, -70, 70, 70}, [](Canvas& c) {
        // The translucent discs overlap, which makes the flash denser towards its middle.
        c.fill(circle({0, 0}, 60), Color::hex(0xff3040, 90));
        c.fill(circle({0, 0}, 40), Color::hex(0xff5060, 120));
        c.fill(star({0, 0}, 6, 36, 12), Color::hex(0xfff0f0, 220));
    }};
    m["counter/log"] = {{-40, -80, 40, 80}, [](Canvas& c) {
        Shape log = roundedRect(-18, -68, 18, 68, 14);
        c.fill(log, kInk, 3.5);
        c.fill(log, Color::hex(0x9a6236));
        c.fill(intersect(log, halfPlane({-1, 0}, 6)), Color::hex(0x6e4222));
        Shape end = ellipse({0, 60}, 17, 8);
        c.fill(end, kInk, 2);
        c.fill(end, Color::hex(0xe0b880));
        c.fill(ellipse({0, 60}, 9, 4), Color::hex(0xc09060));
        for (double y : {-40.0, -10.0, 22.0}) c.fill(capsule({-12, y}, {6, y + 6}, 1.2, 1.2), Color::hex(0x5a341a));
    }};
    // Makes a smoke painter for a given colour, so the grey and violet puffs share one shape. The
    // circles are united before inking, which keeps outlines from crossing the inside of the
    // cloud.
    auto puff = [](Color base) {
        return Painter([base](Canvas& c) {
            Shape s = unite(unite(circle({-16, -4}, 22), circle({14, -6}, 20)), unite(circle({0, 14}, 24), circle({-2, -14}, 18)));
            c.fill(s, kInk, 3);
            c.fill(s, base);
            c.fill(intersect(s, halfPlane({0, -1}, 4)), base.darker(0.15));
            c.fill(circle({-8, 18}, 8), base.lighter(0.5));
        });
    };
    m["counter/puff"] = {{-50, -50, 50, 50}, puff(Color::hex(0xe6e4ee))};
    // Costume accents for the counter effect: sparks, wisps, petals and embers.
    const std::pair<std::string, Color> bits[] = {{"counter/leaf", Color::hex(0x5aa040)},
                                                   {"counter/gold", Color::hex(0xf0c040)},
                                                   {"counter/wisp", Color::hex(0xa060ff)},
                                                   {"counter/petal", Color::hex(0xffa8c8)},
                                                   {"counter/ember", Color::hex(0xff7020)}};
    for (const auto& [name, colour] : bits) {
        m[name] = {{-20, -20, 20, 20}, [colour](Canvas& c) {
            Shape s = ellipse({0, 0}, 12, 6, 30);
            c.fill(s, kInk, 2.5);
            c.fill(s, colour);
            // The vein runs at about 27 degrees, close to the 30-degree tilt of the ellipse.
            c.fill(capsule({-8, -4}, {8, 4}, 0.8, 0.8), colour.darker(0.35));
        }};
    }
    m["counter/puff_violet"] = {{-50, -50, 50, 50}, puff(Color::hex(0x6a5080))};
    return m;
}

// A deterministic spread of n directions (degrees) starting at `first`, `spread` wide.
double dirOf(int i, int n, double first, double spread) { return first + spread * (n > 1 ? double(i) / (n - 1) : 0.5); }

// A negative length gives the point on the opposite side, which the hurt slashes use.
Vec polar(double len, double degrees) { return rotated({len, 0}, degrees); }

void addBlood(Content& c, const ImageSet& images) {
    Figure& fig = c.figure("effect-blood", c.book("effects", "game"));
    fig.notes = {"Node at the character's feet; the splash is at chest height (190 authoring points) and sprays "
                 "backwards, away from the blow."};
    EffectBuilder b(fig, images);
    // Splashes at chest height of an average enemy, spraying away from the blow (to the back).
    const Vec centre{0, 190};
    // First spray direction of each variant. The drops fan out over 100 degrees from it: five
    // drops starting at 110 fly at 110, 135, 160, 185 and 210, mostly towards negative x.
    const double firsts[] = {110, 130, 150, 95};
    for (int k = 0; k < 4; ++k) {
        std::vector<Particle> ps;
        // The splat drifts 18 points and grows a little larger with each variant, and its start
        // angle moves on by 40 degrees, so the four splashes look different.
        ps.push_back({"blood/splat", centre, centre + polar(18, firsts[k] + 40), 0.4, 1.8 + 0.1 * k, k * 40.0, k * 40.0 + 30,
                      0, 0.42});
        const int drops = 5 + k % 2;
        for (int i = 0; i < drops; ++i) {
            const double d = dirOf(i, drops, firsts[k], 100);
            // Drops alternate with streaks and start 0.02 s apart. The travel distance cycles
            // through 120, 150 and 180 points, and the farther ones live longer. Six drops end by
            // 0.44 s at the latest.
            ps.push_back({i % 2 ? "blood/streak" : "blood/drop", centre + polar(10, d), centre + polar(120 + 30 * (i % 3), d - 20),
                          0.9, 1.4, d, d - 30, 0.02 * i, 0.38 + 0.03 * (i % 3)});
        }
        b.add("blood_0" + std::to_string(k + 1), ps);
    }
}

void addBlock(Content& c, const ImageSet& images) {
    Figure& fig = c.figure("effect-block", c.book("effects", "game"));
    EffectBuilder b(fig, images);
    const Vec at{50, 200}; // in front of the defender's guard
    for (int k = 0; k < 2; ++k) {
        std::vector<Particle> ps;
        ps.push_back({"spark/star", at, at, 0.4, 1.1, 0, k ? 40.0 : -30.0, 0, 0.3});
        ps.push_back({"spark/ring", at, at, 0.3, 1.3, 0, 0, 0.02, 0.3});
        for (int i = 0; i < 5; ++i) {
            // Five streaks 35 degrees apart: from -20 to 120 in def_01, and from -60 to 80 in
            // def_02.
            const double d = dirOf(i, 5, k ? -60 : -20, 140) ;
            ps.push_back({"spark/streak", at + polar(14, d), at + polar(100, d), 0.8, 0.4, d, d, 0.0, 0.26});
        }
        b.add("def_0" + std::to_string(k + 1), ps);
    }
}

void addCritical(Content& c, const ImageSet& images) {
    Figure& fig = c.figure("effect-critical", c.book("effects", "game"));
    EffectBuilder b(fig, images);
    const Vec at{0, 200};
    // Listed from back to front: the burst lies under two slashes that cross at 35 and -30
    // degrees, with the ring on top. The second slash starts 0.04 s after the first, so they read
    // as two cuts.
    b.add("critical", {{"critical/burst", at, at, 0.2, 1.3, 0, 25, 0, 0.55},
                       {"critical/slash", at, at, 0.4, 1.4, 35, 35, 0.02, 0.4},
                       {"critical/slash", at, at, 0.4, 1.2, -30, -30, 0.06, 0.45},
                       {"spark/ring", at, at, 0.5, 2.0, 0, 0, 0.05, 0.5}});
}

void addPlayerHurt(Content& c, const ImageSet& images) {
    // The game keeps this node at the centre of the player's body box.
    Figure& fig = c.figure("effect-player", c.book("effects", "game"));
    fig.notes = {"The game keeps this node at the centre of the player's body box, so the flashes are centred on 0, 0."};
    EffectBuilder b(fig, images);
    const double angles[] = {30, -35, 70};
    for (int k = 0; k < 3; ++k) {
        const double a = angles[k];
        // Each slash slides through the centre along its own angle, from 30 points on one side to
        // 30 on the other.
        std::vector<Particle> ps{{"hurt/flash", {0, 0}, {0, 0}, 0.5, 1.2, 0, 20, 0, 0.3, 0.9},
                                 {"hurt/slash", polar(-30, a), polar(30, a), 0.5, 1.1, a, a, 0, 0.24}};
        // The third variant adds a mirrored slash 0.06 s later, making a cross.
        if (k == 2) ps.push_back({"hurt/slash", polar(-30, -a), polar(30, -a), 0.5, 1.1, -a, -a, 0.06, 0.3});
        b.add("hurt0" + std::to_string(k + 1), ps);
    }
}

void addCounter(Content& c, const ImageSet& images) {
    // Played where she stood: a log left behind in a puff of smoke, with costume-coloured bits.
    Figure& fig = c.figure("effect-counter", c.book("effects", "game"));
    fig.notes = {"A log left behind in a puff of smoke where Kunoichi stood; counter_attack_costumeNN adds "
                 "that costume's colour (gold sparks, violet wisps and smoke, sakura petals, embers)."};
    EffectBuilder b(fig, images);
    const std::pair<std::string, std::string> variants[] = {{"counter_attack", "counter/leaf"},
                                                            {"counter_attack_costume01", "counter/gold"},
                                                            {"counter_attack_costume02", "counter/wisp"},
                                                            {"counter_attack_costume03", "counter/petal"},
                                                            {"counter_attack_costume04", "counter/ember"}};
    for (const auto& [name, bit] : variants) {
        // The wisp variant is the one that also changes the smoke; the others keep the grey puff.
        const std::string puff = bit == "counter/wisp" ? "counter/puff_violet" : "counter/puff";
        std::vector<Particle> ps;
        // The log drops from 150 to 70. Being 68 points from centre to end, it finishes with its
        // lower end roughly at the node's height. It comes first in the list, so the smoke covers
        // it.
        ps.push_back({"counter/log", {0, 150}, {0, 70}, 1.0, 1.0, 0, 12, 0.05, 0.7});
        for (int i = 0; i < 4; ++i) {
            // Puffs start at x = -40, -13, 14 and 41, alternating between heights 120 and 150.
            // They drift outwards by -30, -10, 10 and 30 points while rising 50.
            const Vec at{-40.0 + 27 * i, 120.0 + 30 * (i % 2)};
            ps.push_back({puff, at, at + Vec{(i - 1.5) * 20, 50}, 0.4, 1.5, 0, 0, 0.02 * i, 0.55});
        }
        for (int i = 0; i < 6; ++i) {
            // Six bits leave at 20 to 160 degrees in steps of 28. The extra -40 in their end point
            // pulls the fan down, as if they were falling.
            const double d = dirOf(i, 6, 20, 140);
            ps.push_back({bit, Vec{0, 150} + polar(20, d), Vec{0, 150} + polar(130, d) + Vec{0, -40}, 1.0, 0.8, 0, 240, 0.04,
                          0.7});
        }
        b.add(name, ps);
    }
}

} // namespace

void addEffects(Content& c) {
    // Lives until the last builder below is done, as each of them keeps a reference to it. The
    // five figures ask for the same "effects" book, so their images share one atlas.
    const ImageSet images = effectImages();
    addBlood(c, images);
    addBlock(c, images);
    addCritical(c, images);
    addPlayerHurt(c, images);
    addCounter(c, images);
}

} // namespace animgen
