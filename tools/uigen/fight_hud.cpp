// The fight's HUD pictures: the "game" sheet (controls, skills, bars, counters,
// portraits) and the single pictures the fight makes sprites from by file name
// (the skill cooldown cover and the small hit-point bar over enemies' heads).
#include "uigen/fight_style.h"
#include "uigen/output.h"
#include "uigen/registry.h"

namespace uigen::fight {
namespace {

using artkit::capsule;
using artkit::circle;
using artkit::ellipse;
using artkit::polygon;
using artkit::roundedRect;
using artkit::subtract;
using artkit::unite;

constexpr double kControlAlpha = 0.86; // held controls let the fight show through a little
constexpr std::uint8_t kCoverAlpha = 165; // the cooldown cover darkens a skill without hiding it

Image faded(Image img, double factor) {
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = std::uint8_t(std::lround(img.rgba[i] * factor));
    return img;
}

// The picture in the middle of a clear border `pad` pixels wide.
Image padded(const Image& img, int pad) {
    Image out(img.width + 2 * pad, img.height + 2 * pad);
    out.paste(img, pad, pad);
    return out;
}

// ---- glyphs (centre, disc radius) ----

Shape arrowGlyph(Vec c, double r, double dir) {
    const double w = r * 0.62, h = r * 0.56, shaft = r * 0.22;
    return polygon({{c.x - dir * w, c.y},
                    {c.x - dir * 0.05 * r, c.y + h},
                    {c.x - dir * 0.05 * r, c.y + shaft},
                    {c.x + dir * w, c.y + shaft},
                    {c.x + dir * w, c.y - shaft},
                    {c.x - dir * 0.05 * r, c.y - shaft},
                    {c.x - dir * 0.05 * r, c.y - h}});
}

Shape jumpGlyph(Vec c, double r) {
    auto chevron = [&](double y) {
        const double w = r * 0.55, t = r * 0.2;
        return polygon({{c.x - w, y - w * 0.55}, {c.x, y + w * 0.45}, {c.x + w, y - w * 0.55},
                        {c.x + w - t * 1.1, y - w * 0.55 - t * 0.9}, {c.x, y + w * 0.45 - t * 1.5},
                        {c.x - w + t * 1.1, y - w * 0.55 - t * 0.9}});
    };
    return unite(chevron(c.y + r * 0.28), chevron(c.y - r * 0.22));
}

// A katana slanting up to the right: blade, guard and wrapped grip.
Shape swordGlyph(Vec c, double r) {
    const Vec tip{c.x + r * 0.55, c.y + r * 0.6}, guard{c.x - r * 0.22, c.y - r * 0.22};
    const Vec dir{0.707, 0.707}, side{-0.707, 0.707};
    const double bw = r * 0.1;
    const Shape blade = polygon({guard + side * bw, tip + side * (bw * 0.2), tip + dir * (r * 0.08), guard - side * bw});
    const Shape hilt = capsule(guard, guard - dir * (r * 0.45), r * 0.09, r * 0.09);
    const Shape tsuba = ellipse(guard, r * 0.28, r * 0.09, 135);
    return unite(unite(blade, hilt), tsuba);
}

Shape shurikenGlyph(Vec c, double r) {
    return subtract(star(c, r * 0.66, r * 0.2, 4, 45), circle(c, r * 0.1));
}

Shape flameGlyph(Vec c, double r) {
    const Shape body = unite(circle({c.x, c.y - r * 0.2}, r * 0.4),
                             polygon({{c.x - r * 0.4, c.y - r * 0.15}, {c.x - r * 0.1, c.y + r * 0.66},
                                      {c.x + r * 0.06, c.y + r * 0.2}, {c.x + r * 0.3, c.y + r * 0.5},
                                      {c.x + r * 0.4, c.y - r * 0.15}}));
    return subtract(body, ellipse({c.x + r * 0.02, c.y - r * 0.3}, r * 0.14, r * 0.22));
}

Shape tornadoGlyph(Vec c, double r) {
    Shape s = capsule({c.x - r * 0.55, c.y + r * 0.48}, {c.x + r * 0.55, c.y + r * 0.48}, r * 0.1, r * 0.1);
    const double rows[][3] = {{0.45, 0.22, -0.02}, {0.34, 0.0, 0.06}, {0.24, -0.22, 0.12}, {0.14, -0.44, 0.04}};
    for (const auto& row : rows)
        s = unite(s, capsule({c.x - r * row[0] + r * row[2], c.y + r * row[1]}, {c.x + r * row[0] + r * row[2], c.y + r * row[1]},
                             r * 0.09, r * 0.09));
    return s;
}

Shape boltGlyph(Vec c, double r) {
    return polygon({{c.x + r * 0.12, c.y + r * 0.7}, {c.x - r * 0.42, c.y - r * 0.05}, {c.x - r * 0.04, c.y - r * 0.05},
                    {c.x - r * 0.2, c.y - r * 0.7}, {c.x + r * 0.42, c.y + r * 0.12}, {c.x + r * 0.04, c.y + r * 0.12}});
}

Shape pauseGlyph(Vec c, double r) {
    const double w = r * 0.16, h = r * 0.46, gap = r * 0.16;
    return unite(roundedRect(c.x - gap - 2 * w, c.y - h, c.x - gap, c.y + h, 3),
                 roundedRect(c.x + gap, c.y - h, c.x + gap + 2 * w, c.y + h, 3));
}

// ---- bars ----

Image trough(int w, int h) {
    Canvas c(0, 0, w, h);
    c.outlined(roundedRect(3, 3, w - 3, h - 3, h / 2.0 - 3), kTrough, kInk, 3);
    return c.image();
}

// Grey fill: the fight tints it, so highlights are lighter greys.
Image fillBar(int w, int h, Color base, Color shine) {
    Canvas c(0, 0, w, h);
    c.fill(roundedRect(0, 0, w, h, h / 2.0), artkit::verticalGradient(0, base.darker(0.25), h, base));
    c.fill(roundedRect(h * 0.4, h * 0.58, w - h * 0.4, h * 0.82, h * 0.12), shine);
    return c.image();
}

// The bar's rim: ink, a rim band, ink again, and a clear window the fill shows through.
Image rim(int w, int h, Color band) {
    Canvas c(0, 0, w, h);
    const Shape outer = roundedRect(2, 2, w - 2, h - 2, h / 2.0 - 2);
    const Shape window = roundedRect(kBarBorder, kBarBorder, w - kBarBorder, h - kBarBorder, h / 2.0 - kBarBorder);
    c.fill(subtract(outer, window), kInk, 2);
    c.fill(subtract(outer, roundedRect(kBarBorder - 1.5, kBarBorder - 1.5, w - kBarBorder + 1.5, h - kBarBorder + 1.5,
                                       h / 2.0 - kBarBorder + 1.5)),
           band);
    return c.image();
}

Image goldIcon() {
    Canvas c(0, 0, kIconSize, kIconSize);
    const Vec m{kIconSize / 2.0, kIconSize / 2.0};
    const double r = kIconSize / 2.0 - 4;
    c.outlined(circle(m, r), artkit::verticalGradient(m.y - r, kGold.darker(0.3), m.y + r, kGold.lighter(0.3)), kInk, 3);
    c.fill(subtract(circle(m, r - 4), circle(m, r - 7)), kGold.darker(0.35));
    c.outlined(roundedRect(m.x - 6, m.y - 6, m.x + 6, m.y + 6, 2), kGold.darker(0.55), kInk, 2);
    return c.image();
}

// A little oni mask: the enemies-left counter.
Image monsterIcon() {
    Canvas c(0, 0, kIconSize, kIconSize);
    const Vec m{kIconSize / 2.0, kIconSize / 2.0 - 3};
    const Color red = Color::hex(0xc8443c);
    for (double side : {-1.0, 1.0})
        c.outlined(polygon({{m.x + side * 8, m.y + 14}, {m.x + side * 20, m.y + 27}, {m.x + side * 17, m.y + 8}}),
                   Color::hex(0xf3e6c4), kInk, 3);
    c.outlined(ellipse(m, 19, 17), red, kInk, 3);
    for (double side : {-1.0, 1.0}) {
        c.fill(polygon({{m.x + side * 3, m.y + 4}, {m.x + side * 14, m.y + 8}, {m.x + side * 12, m.y}}), kGold);
        c.fill(polygon({{m.x + side * 2, m.y + 8}, {m.x + side * 15, m.y + 12}, {m.x + side * 15, m.y + 10}, {m.x + side * 2, m.y + 6}}), kInk);
    }
    c.fill(roundedRect(m.x - 10, m.y - 11, m.x + 10, m.y - 4, 3), kInk);
    for (double side : {-1.0, 1.0}) c.fill(polygon({{m.x + side * 8, m.y - 11}, {m.x + side * 4, m.y - 11}, {m.x + side * 6, m.y - 6}}), kWhite);
    return c.image();
}

// Burst of rays behind a gold ring: the "special attack ready" hint around the avatar.
Image specialHint() {
    const int full = kAvatarSize + 2 * kAvatarGlow;
    Image ring = glowRing(kAvatarSize, kAvatarGlow, Color::hex(0xffb23a));
    Canvas c(0, 0, full, full);
    const Vec m{full / 2.0, full / 2.0};
    c.fill(subtract(star(m, full / 2.0, kAvatarSize / 2.0 - 6, 12, 0), circle(m, kAvatarSize / 2.0 - 2)),
           Color::hex(0xffe27a, 200));
    Image out = c.image();
    for (int y = 0; y < full; ++y)
        for (int x = 0; x < full; ++x) {
            const std::uint8_t* s = ring.at(x, y);
            out.blend(x, y, {s[0], s[1], s[2], s[3]}, 1.0);
        }
    return out;
}

void addControl(std::map<std::string, Image>& f, const std::string& name, int size, Color face, const Glyph& g) {
    f[name] = faded(roundControl(size, face, g, false), kControlAlpha);
    f[name + "-active"] = roundControl(size, face.lighter(0.1), g, true, kGold.lighter(0.5));
}

} // namespace

std::map<std::string, Image> hudFrames() {
    std::map<std::string, Image> f;
    const Color moveFace = Color::hex(0x40507a);
    addControl(f, "move-left", kMoveSize, moveFace, [](Vec c, double r) { return arrowGlyph(c, r, 1); });
    addControl(f, "move-right", kMoveSize, moveFace, [](Vec c, double r) { return arrowGlyph(c, r, -1); });
    addControl(f, "jump", kJumpSize, Color::hex(0x3f7f6a), jumpGlyph);
    addControl(f, "atk-power", kAttackSize, kCrimson, swordGlyph);

    const Glyph skills[] = {shurikenGlyph, flameGlyph, tornadoGlyph, boltGlyph};
    const Color faces[] = {Color::hex(0x4a6fa8), Color::hex(0xd0612c), Color::hex(0x2f9a94), Color::hex(0x7a4bb0)};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "skill0" + std::to_string(i + 1);
        f[name] = padded(roundControl(kSkillFace, faces[i], skills[i], false), kSkillGlow);
        f[name + "-active"] = padded(roundControl(kSkillFace, faces[i], skills[i], true, kGold.lighter(0.5)), kSkillGlow);
        f[name + "-bright"] = glowRing(kSkillFace, kSkillGlow, Color::hex(0xfff1a0));
    }
    f["pause"] = roundControl(kPauseSize, kSteel, pauseGlyph, false);
    f["pause-active"] = roundControl(kPauseSize, kSteel, pauseGlyph, true, kGold.lighter(0.5));

    f["hp-back"] = trough(kHpBarW, kHpBarH);
    f["hp-status"] = fillBar(kHpBarW, kHpBarH - 2 * kBarBorder, Color::hex(0xf4f4f4), kWhite);
    f["hp-bar"] = rim(kHpBarW, kHpBarH, kGold);
    f["rage-back"] = trough(kRageBarW, kRageBarH);
    f["rage-status"] = fillBar(kRageBarW, kRageBarH - 2 * kBarBorder, Color::hex(0x39b6f0), Color::hex(0xc8f0ff));
    f["rage-bar"] = rim(kRageBarW, kRageBarH, kGold.darker(0.15));
    {
        // one piece under its fill: the fight hides both on normal levels
        Canvas c(0, 0, kBossBarW, kBossBarH);
        c.outlined(roundedRect(2, 2, kBossBarW - 2, kBossBarH - 2, 6), kTrough, kInk, 2);
        c.fill(subtract(roundedRect(2, 2, kBossBarW - 2, kBossBarH - 2, 6),
                        roundedRect(kBarBorder, kBarBorder, kBossBarW - kBarBorder, kBossBarH - kBarBorder, 4)),
               kCrimson.darker(0.3));
        f["boss-hp-bar"] = c.image();
    }
    f["boss-hp-status"] = fillBar(kBossBarW - 5, kBossBarH - 2 * kBarBorder, Color::hex(0xb3273f), Color::hex(0xf08a96));
    f["special-atk"] = specialHint();
    f["ic-gold"] = goldIcon();
    f["ic-monster"] = monsterIcon();
    f["touch-area"] = Image(4, 4); // held controls: the picture is their own image, the button only the touch box
    f["touch-area-active"] = Image(4, 4); // their pressed look is the "-active" image laid under them
    f["hud-anchor"] = Image(2, 2); // marks a position the fight puts a picture at
    return f;
}

namespace {

bool writeGameSheet(Output& out) {
    auto frames = hudFrames();
    for (auto& [name, img] : portraitFrames()) frames[name] = std::move(img);
    return out.writeSheet("images/game/game", frames);
}

// Same disc as a skill's face: the fight cuts it from the top down as the skill cools.
bool writeCountdown(Output& out) {
    Canvas c(0, 0, kSkillSize, kSkillSize);
    c.fill(circle({kSkillSize / 2.0, kSkillSize / 2.0}, kSkillFace / 2.0 - kOutline - 1), kInk.withAlpha(kCoverAlpha),
           kOutline);
    return out.writePicture("images/game/countdown.png", c.image());
}

constexpr int kMonsterBarW = 100, kMonsterBarH = 16, kMonsterFillH = 8;

bool writeMonsterBar(Output& out) {
    Canvas bar(0, 0, kMonsterBarW, kMonsterBarH);
    bar.outlined(roundedRect(2, 2, kMonsterBarW - 2, kMonsterBarH - 2, 5), kTrough, kInk, 2);
    Canvas fill(0, 0, kMonsterBarW, kMonsterFillH);
    fill.fill(roundedRect(1, 0, kMonsterBarW - 1, kMonsterFillH, 3),
              artkit::verticalGradient(0, Color::hex(0xc8c8c8), kMonsterFillH, kWhite));
    return out.writePicture("images/game/monster-hp-bar.png", bar.image()) &&
           out.writePicture("images/game/monster-hp-status.png", fill.image());
}

const Registration sheet(PictureRecipe{"game", writeGameSheet});
const Registration countdown(PictureRecipe{"countdown", writeCountdown});
const Registration monsterBar(PictureRecipe{"monster-hp", writeMonsterBar});

} // namespace
} // namespace uigen::fight
