// Round portraits for the fight's top bar: one avatar per costume (the frame names
// "costumes.plist" gives) and one per boss, drawn as heads in a medallion.
#include "uigen/fight_style.h"

namespace uigen::fight {
namespace {

using artkit::capsule;
using artkit::circle;
using artkit::ellipse;
using artkit::halfPlane;
using artkit::intersect;
using artkit::polygon;
using artkit::subtract;
using artkit::unite;

constexpr Color kSkin = Color::hex(0xf4c9a0);

struct Costume {
    const char* frame;
    Color hood, scarf, band, ring;
};

// The medallion behind every head: coloured ring, dark disc; returns its radius.
double medallion(Canvas& c, Vec mid, double r, Color ring, Color back) {
    c.fill(circle(mid, r), kInk.withAlpha(100), 3);
    c.outlined(circle(mid, r), ring, kInk, 4);
    c.outlined(circle(mid, r - 8), artkit::verticalGradient(mid.y - r, back.darker(0.35), mid.y + r, back.lighter(0.15)),
               kInk, 3);
    return r - 8;
}

// Everything the head paints is clipped to the medallion window, so hair and
// shoulders never spill over the ring.
struct Clipped {
    Canvas& c;
    Shape window;
    void outlined(const Shape& s, Color fill, double w = 3) {
        c.fill(intersect(s, window), kInk, w);
        c.fill(intersect(s, window), fill);
    }
    void fill(const Shape& s, Color fill) { c.fill(intersect(s, window), fill); }
};

Image kunoichi(const Costume& k, int size) {
    Canvas c(0, 0, size, size);
    const double s = size / 128.0;
    const Vec m{size / 2.0, size / 2.0};
    const double inner = medallion(c, m, size / 2.0 - 3, k.ring, k.hood.lighter(0.35));
    Clipped p{c, circle(m, inner)};
    auto at = [&](double x, double y) { return Vec{m.x + x * s, m.y + y * s}; };
    // shoulders and the scarf's flying tails
    p.outlined(ellipse(at(0, -62), 50 * s, 26 * s), k.hood.darker(0.2));
    p.outlined(polygon({at(18, -30), at(58, -18), at(50, -36), at(26, -44)}), k.scarf);
    p.outlined(ellipse(at(0, -36), 30 * s, 10 * s), k.scarf);
    // hood: a round head cloth with a ponytail tuft
    p.outlined(capsule(at(22, 26), at(48, 40), 10 * s, 5 * s), k.hood.darker(0.1));
    p.outlined(circle(at(0, 6), 36 * s), k.hood);
    // the face window and the mask over mouth and nose
    p.outlined(intersect(ellipse(at(0, 4), 26 * s, 22 * s), halfPlane({0, -1}, -(m.y + 18 * s))), kSkin);
    p.outlined(intersect(circle(at(0, 6), 32 * s), halfPlane({0, -1}, -(m.y - 6 * s))), k.hood.darker(0.15));
    // eyes: fierce, with brows slanting in
    for (double side : {-1.0, 1.0}) {
        p.fill(ellipse(at(side * 11, 3), 7 * s, 5 * s), kWhite);
        p.fill(circle(at(side * 10, 2.5), 3.6 * s), kInk);
        p.fill(polygon({at(side * 4, 9), at(side * 19, 14), at(side * 19, 10), at(side * 4, 6)}), kInk);
    }
    // headband with its metal plate and two tails
    p.outlined(intersect(subtract(circle(at(0, 6), 37 * s), circle(at(0, 6), 30 * s)),
                         intersect(halfPlane({0, 1}, m.y + 17 * s), halfPlane({0, -1}, -(m.y + 27 * s)))),
               k.band);
    p.outlined(artkit::roundedRect(m.x - 12 * s, m.y + 28 * s, m.x + 12 * s, m.y + 38 * s, 3 * s),
               Color::hex(0xc9d2dc));
    p.outlined(capsule(at(-34, 24), at(-50, 10), 4 * s, 2 * s), k.band);
    return c.image();
}

Image sahagin(int size) {
    Canvas c(0, 0, size, size);
    const double s = size / 110.0;
    const Vec m{size / 2.0, size / 2.0};
    const double inner = medallion(c, m, size / 2.0 - 3, kCrimson, Color::hex(0x1d4f68));
    Clipped p{c, circle(m, inner)};
    auto at = [&](double x, double y) { return Vec{m.x + x * s, m.y + y * s}; };
    const Color scales = Color::hex(0x3fa38c);
    // spiny crest fin over the head
    p.outlined(polygon({at(-30, 12), at(-22, 46), at(-10, 30), at(0, 52), at(10, 30), at(22, 46), at(30, 12)}),
               Color::hex(0xe0685a));
    p.outlined(ellipse(at(0, -2), 34 * s, 32 * s), scales);
    // gill fins at the cheeks
    for (double side : {-1.0, 1.0})
        p.outlined(polygon({at(side * 28, 6), at(side * 46, 14), at(side * 42, -4), at(side * 46, -18), at(side * 28, -12)}),
                   Color::hex(0xe0685a));
    p.fill(ellipse(at(0, -16), 22 * s, 12 * s), scales.lighter(0.35)); // pale throat
    for (double side : {-1.0, 1.0}) {
        p.outlined(circle(at(side * 13, 6), 9 * s), Color::hex(0xf6e36b));
        p.fill(ellipse(at(side * 13, 6), 2.5 * s, 7 * s), kInk);
    }
    // wide mouth with teeth
    p.outlined(polygon({at(-16, -14), at(16, -14), at(10, -22), at(-10, -22)}), Color::hex(0x5a1d24));
    for (int i = -2; i <= 2; ++i) p.fill(polygon({at(i * 6 - 2.5, -14), at(i * 6 + 2.5, -14), at(i * 6, -18.5)}), kWhite);
    return c.image();
}

Image harpy(int size) {
    Canvas c(0, 0, size, size);
    const double s = size / 110.0;
    const Vec m{size / 2.0, size / 2.0};
    const double inner = medallion(c, m, size / 2.0 - 3, kCrimson, Color::hex(0x4a2f6e));
    Clipped p{c, circle(m, inner)};
    auto at = [&](double x, double y) { return Vec{m.x + x * s, m.y + y * s}; };
    const Color plume = Color::hex(0x9a5fc6);
    // feather plumes fanning out behind the head
    for (int i = -3; i <= 3; ++i) {
        const Vec tip = at(i * 14, 46 - std::abs(i) * 6);
        p.outlined(capsule(at(i * 4, 8), tip, 10 * s, 4 * s), i % 2 ? plume : plume.lighter(0.2));
    }
    p.outlined(ellipse(at(0, -40), 42 * s, 18 * s), plume.darker(0.15)); // feathered shoulders
    p.outlined(ellipse(at(0, -2), 24 * s, 28 * s), Color::hex(0xe9b9c9));
    for (double side : {-1.0, 1.0}) {
        p.fill(polygon({at(side * 4, 4), at(side * 20, 10), at(side * 18, 0), at(side * 6, -1)}), Color::hex(0xf4cf3c));
        p.fill(circle(at(side * 12, 4), 2.6 * s), kInk);
    }
    p.outlined(polygon({at(-5, -6), at(5, -6), at(0, -18)}), Color::hex(0xe9a23b), 2); // hooked beak nose
    p.fill(capsule(at(-7, -22), at(7, -22), 1.8 * s, 1.8 * s), Color::hex(0x7a2040));
    return c.image();
}

Image lamia(int size) {
    Canvas c(0, 0, size, size);
    const double s = size / 110.0;
    const Vec m{size / 2.0, size / 2.0};
    const double inner = medallion(c, m, size / 2.0 - 3, kCrimson, Color::hex(0x24473a));
    Clipped p{c, circle(m, inner)};
    auto at = [&](double x, double y) { return Vec{m.x + x * s, m.y + y * s}; };
    const Color hood = Color::hex(0x5fae4c);
    // cobra hood spread around the face, with its pattern
    p.outlined(ellipse(at(0, -2), 46 * s, 44 * s), hood);
    for (double side : {-1.0, 1.0}) p.fill(ellipse(at(side * 32, 4), 6 * s, 12 * s), Color::hex(0xd9e27a));
    p.outlined(ellipse(at(0, -4), 24 * s, 28 * s), Color::hex(0xb9dba3));
    p.outlined(polygon({at(-22, 16), at(22, 16), at(14, 30), at(0, 34), at(-14, 30)}), Color::hex(0x2f6b3b), 2); // dark hair
    for (double side : {-1.0, 1.0}) {
        p.outlined(ellipse(at(side * 10, 0), 7 * s, 4.5 * s, side * 15), Color::hex(0xf0d340), 2);
        p.fill(ellipse(at(side * 10, 0), 1.5 * s, 4 * s), kInk);
    }
    p.fill(capsule(at(-6, -18), at(6, -18), 1.8 * s, 1.8 * s), Color::hex(0x7a2040));
    p.fill(polygon({at(-1, -19), at(1, -19), at(2.5, -28), at(0, -24), at(-2.5, -28)}), kCrimson); // forked tongue
    return c.image();
}

Image fenrir(int size) {
    Canvas c(0, 0, size, size);
    const double s = size / 110.0;
    const Vec m{size / 2.0, size / 2.0};
    const double inner = medallion(c, m, size / 2.0 - 3, kCrimson, Color::hex(0x2b3a5c));
    Clipped p{c, circle(m, inner)};
    auto at = [&](double x, double y) { return Vec{m.x + x * s, m.y + y * s}; };
    const Color fur = Color::hex(0x9aa7bd);
    for (double side : {-1.0, 1.0}) {
        p.outlined(polygon({at(side * 10, 20), at(side * 34, 50), at(side * 36, 12)}), fur.darker(0.1));
        p.fill(polygon({at(side * 17, 22), at(side * 31, 40), at(side * 31, 18)}), Color::hex(0xd98c8c));
    }
    // mane tufts and the head
    p.outlined(polygon({at(-44, -10), at(-34, 4), at(-40, 18), at(-24, 14), at(0, 28), at(24, 14), at(40, 18), at(34, 4),
                        at(44, -10), at(30, -30), at(0, -38), at(-30, -30)}),
               fur);
    p.outlined(ellipse(at(0, -14), 18 * s, 16 * s), fur.lighter(0.45)); // muzzle
    p.outlined(ellipse(at(0, -6), 6 * s, 4.5 * s), kInk, 2);             // nose
    for (double side : {-1.0, 1.0}) {
        p.outlined(polygon({at(side * 6, 8), at(side * 24, 14), at(side * 20, 4)}), Color::hex(0x7fe0ff), 2);
        p.fill(polygon({at(side * 3, 12), at(side * 26, 20), at(side * 26, 16), at(side * 4, 9)}), kInk);
        p.fill(polygon({at(side * 5, -22), at(side * 9, -22), at(side * 7, -30)}), kWhite); // fangs
    }
    return c.image();
}

} // namespace

std::map<std::string, Image> portraitFrames() {
    const Costume costumes[] = {
        {"avatar-costume00", Color::hex(0x2c3552), kCrimson, Color::hex(0xc8343a), kGold},
        {"avatar-costume01", Color::hex(0x9c2a2e), Color::hex(0xf0e2c8), Color::hex(0x2c2230), kGold},
        {"avatar-costume02", Color::hex(0x2a2038), Color::hex(0x6b4aa0), Color::hex(0x8f7bd0), kGold},
        {"avatar-costume03", Color::hex(0xe58fb0), Color::hex(0xfbe3ea), Color::hex(0xb0395f), kGold},
        {"avatar-costume04", Color::hex(0x2f4f3a), Color::hex(0xe0782e), Color::hex(0xd8b04a), kGold},
    };
    std::map<std::string, Image> frames;
    for (const Costume& k : costumes) frames[k.frame] = kunoichi(k, kAvatarSize);
    frames["sahagin"] = sahagin(kBossAvatarSize);
    frames["harpy"] = harpy(kBossAvatarSize);
    frames["lamia"] = lamia(kBossAvatarSize);
    frames["fenrir"] = fenrir(kBossAvatarSize);
    return frames;
}

} // namespace uigen::fight
