// The popups around a fight: the level briefing ("Reward"), the revive offer
// ("Save"), victory and defeat, and the sheet "popups.plist" of enemy and boss
// portraits the briefing shows.
#include <cmath>

#include "app/game_fonts.h"
#include "artkit/lettering.h"
#include "uigen/output.h"
#include "uigen/registry.h"
#include "uigen/style.h"

namespace uigen {
namespace {

using artkit::Canvas;
using artkit::Image;
using artkit::Vec;
namespace ak = artkit;
using namespace style;

constexpr int kPortrait = 100;           // enemy portraits, square
constexpr int kBossW = 300, kBossH = 200; // boss portraits
constexpr int kMonsterPictures = 15;     // picture numbers the briefing uses
constexpr int kBosses = 4;

// Enemy portrait n: a hooded or horned head whose colours and headgear vary with
// the number, so every enemy kind of the briefing is told apart.
Image monsterPortrait(int n) {
    static const Color skins[] = {Color::hex(0x6b8f3a), Color::hex(0x8a5a9a), Color::hex(0x3a7a9a), Color::hex(0xb0603a),
                                  Color::hex(0x707070)};
    return paint(kPortrait, kPortrait, [n](Canvas& c) {
        const Color skin = skins[n % 5], gear = n < 6 ? kRed.darker(0.2) : n < 11 ? kIndigo.lighter(0.2) : kGold.darker(0.2);
        c.outlined(ak::roundedRect(4, 4, 96, 96, 16), kNight.lighter(0.06), kInk, 3);
        c.outlined(ak::roundedRect(22, 4, 78, 30, 10), gear.darker(0.3), kInk, 3);  // shoulders
        const Vec h{50, 50};
        if (n % 3 == 1)
            for (double k : {-1.0, 1.0})
                c.outlined(ak::polygon({h + Vec{k * 14, 18}, h + Vec{k * 34, 40}, h + Vec{k * 24, 10}}), kCream, kInk, 3);
        c.outlined(ak::ellipse(h, 26, 28), skin, kInk, 3);
        if (n % 3 == 0) c.outlined(ak::intersect(ak::ellipse(h + Vec{0, 4}, 30, 30), ak::halfPlane({0, 1}, 56)), gear, kInk, 3);
        if (n % 3 == 2) c.outlined(ak::roundedRect(22, 36, 78, 50, 4), gear, kInk, 3); // mask band
        for (double k : {-1.0, 1.0}) c.fill(ak::ellipse(h + Vec{k * 10, 4}, 5, 3.5, k * 15), n % 2 ? kGold : kCream);
        c.fill(ak::capsule(h + Vec{-8, -12}, h + Vec{8, -14.0 + (n % 4) * 2}, 2, 2), kInk);
        // A small numeral notch per tier so close variants still differ.
        for (int t = 0; t <= n / 5; ++t) c.fill(ak::circle({84.0 - t * 9, 86}, 3), kGold);
    });
}

Image bossPortrait(int type) {
    return paint(kBossW, kBossH, [type](Canvas& c) {
        const Color bg = type == 1 ? kTeal.darker(0.3) : type == 2 ? kIndigo : type == 3 ? kGreen.darker(0.4) : Color::hex(0x3a5a8a);
        c.outlined(ak::roundedRect(5, 5, kBossW - 5, kBossH - 5, 22), ak::verticalGradient(5, bg.darker(0.3), kBossH, bg), kInk, 4);
        const Vec h{150, 92};
        switch (type) {
        case 1: // fish-man: fins and a wide jaw
            for (double k : {-1.0, 1.0})
                c.outlined(ak::polygon({h + Vec{k * 40, 20}, h + Vec{k * 90, 60}, h + Vec{k * 56, -10}}), kTeal.lighter(0.3), kInk, 3);
            c.outlined(ak::ellipse(h, 60, 56), Color::hex(0x4a9a8a), kInk, 4);
            c.outlined(ak::roundedRect(h.x - 40, h.y - 42, h.x + 40, h.y - 22, 8), kCream, kInk, 3);
            break;
        case 2: // harpy: feathered wings behind a crowned head
            for (double k : {-1.0, 1.0})
                for (int f = 0; f < 3; ++f)
                    c.outlined(ak::ellipse(h + Vec{k * (60 + f * 18), 10.0 - f * 14}, 34, 12, k * (30 + f * 15)),
                               Color::hex(0x9b7fd0).darker(f * 0.1), kInk, 3);
            c.outlined(ak::ellipse(h, 44, 52), Color::hex(0xe8c0a0), kInk, 4);
            c.outlined(ak::polygon({h + Vec{-30, 40}, h + Vec{-20, 70}, h + Vec{0, 50}, h + Vec{20, 70}, h + Vec{30, 40}}), kGold, kInk, 3);
            break;
        case 3: // lamia: hood of a snake
            c.outlined(ak::ellipse(h + Vec{0, 6}, 78, 70), Color::hex(0x3f7d3a), kInk, 4);
            c.outlined(ak::ellipse(h, 42, 50), Color::hex(0xd8c080), kInk, 3);
            c.fill(ak::capsule(h + Vec{0, -40}, h + Vec{0, -60}, 3, 2), kRed);
            break;
        default: // wolf: ears and a long muzzle
            for (double k : {-1.0, 1.0})
                c.outlined(ak::polygon({h + Vec{k * 20, 40}, h + Vec{k * 56, 84}, h + Vec{k * 60, 20}}), Color::hex(0xb8c8e0), kInk, 3);
            c.outlined(ak::ellipse(h + Vec{0, 6}, 62, 54), Color::hex(0xb8c8e0), kInk, 4);
            c.outlined(ak::ellipse(h + Vec{0, -30}, 32, 24), kCream, kInk, 3);
            c.fill(ak::circle(h + Vec{0, -18}, 8), kInk);
            break;
        }
        for (double k : {-1.0, 1.0}) c.outlined(ak::ellipse(h + Vec{k * 20, 16}, 9, 6, k * 20), kRed, kInk, 2);
    });
}

// The level-up badge: a green capsule with the words between two stars, lettered in
// the game's display face (read from this source tree, whatever --root writes to).
Image levelUpBadge() {
    const ak::Face face = ak::displayFace(std::string(KUNOICHI_SOURCE_DIR) + "/assets/" + game_fonts::kDisplayFace);
    const ak::Shape raw = ak::letteringShape("LEVEL UP", 24, face);
    return paint(300, 70, [&](Canvas& c) {
        c.outlined(ak::roundedRect(6, 6, 294, 64, 30), ak::verticalGradient(6, kGreen.darker(0.2), 64, kGreen.lighter(0.2)), kInk, 4);
        starGlyph(c, {36, 35}, 40, kGold);
        starGlyph(c, {264, 35}, 40, kGold);
        const Vec at{150, 35 + 3 - 12}; // baseline: the capitals centred on the face (above the lip)
        const ak::Shape word{[raw, at](Vec p) { return raw.at(p - at); }, raw.minX + at.x, raw.minY + at.y,
                             raw.maxX + at.x, raw.maxY + at.y};
        c.fill(word, kInk, 3);
        c.fill(word, kCream);
    });
}

bool writeResultPictures(Output& out) {
    std::map<std::string, Image> frames;
    char name[16];
    for (int n = 1; n <= kMonsterPictures; ++n) {
        std::snprintf(name, sizeof name, "monster%02d", n);
        frames[name] = monsterPortrait(n);
    }
    for (int b = 1; b <= kBosses; ++b) {
        std::snprintf(name, sizeof name, "boss%02d", b);
        frames[name] = bossPortrait(b);
    }
    const std::string menu = "images/menu/";
    auto ribbon = [](Color face) {
        return paint(420, 90, [face](Canvas& c) {
            c.fill(ak::polygon({{4, 20}, {70, 20}, {70, 76}, {4, 76}, {24, 48}}), face.darker(0.4));
            c.fill(ak::polygon({{416, 20}, {350, 20}, {350, 76}, {416, 76}, {396, 48}}), face.darker(0.4));
            c.outlined(ak::roundedRect(44, 10, 376, 84, 12), ak::verticalGradient(10, face.darker(0.2), 84, face.lighter(0.1)), kInk, 4);
        });
    };
    return out.writeSheet(menu + "popups", frames, 1024) && out.writePicture(menu + "ribbon-gold.png", ribbon(kGold)) &&
           out.writePicture(menu + "ribbon-red.png", ribbon(kRed)) &&
           out.writePicture(menu + "level-up.png", levelUpBadge()) &&
           out.writePicture(menu + "ic-gold.png", paint(56, 56, [](Canvas& c) { coinGlyph(c, {28, 28}, 52, kGold); })) &&
           out.writePicture(menu + "ic-exp.png", paint(56, 56, [](Canvas& c) { starGlyph(c, {28, 28}, 54, kGold); })) &&
           out.writePicture(menu + "item-slot.png", slot(480, 132)) &&
           out.writePicture(menu + "countdown-ring.png", paint(150, 150, [](Canvas& c) {
               c.outlined(ak::subtract(ak::circle({75, 75}, 66), ak::circle({75, 75}, 52)), kGold, kInk, 4);
               c.fill(ak::circle({75, 75}, 50), kNightDeep);
           })) &&
           writeButton(out, menu + "btn-video", [](bool p) { return button(280, 88, kTeal, p); }) &&
           out.writePicture(menu + "ic-btn-video.png", buttonIcon(88, videoGlyph, 44)) &&
           out.writePicture(menu + "ic-btn-coin.png", buttonIcon(88, coinGlyph, 42)) &&
           writeButton(out, menu + "btn-revive-gold", [](bool p) {
               return button(220, 88, kGold.darker(0.1), p, [](Canvas& c, Vec o, double s, Color k) { coinGlyph(c, o + Vec{-62, 0}, s, k); }, 50);
           }) &&
           writeButton(out, menu + "btn-revive-free", [](bool p) { return button(220, 88, kTeal, p); }) &&
           writeButton(out, menu + "btn-shop", [](bool p) { return button(230, 88, kGold.darker(0.1), p); });
}

eng::ValueMap title(const std::string& str, float y) {
    return text("title", str, centred(640, y, kOverlayZ), 46, kTextCream + "FF", kTextInk + "FF");
}

// Experience and gold earned, side by side.
void addEarnings(eng::ValueVector& e, float y) {
    e.push_back(image("exp-icon", "ic-exp", centred(470, y)));
    e.push_back(text("expText", "0", centred(510, y - 22, kLabelZ, false), 36, kTextCream + "FF", kTextInk + "FF"));
    e.push_back(image("gold-icon", "ic-gold", centred(750, y)));
    e.push_back(text("goldText", "0", centred(790, y - 22, kLabelZ, false), 36, kTextGold + "FF", kTextInk + "FF"));
}

// The slot the still-locked unlocks are shown in, with the video offer beside it.
void addUnlockOffer(eng::ValueVector& e, float y) {
    e.push_back(text("unlock-label", "Unlock now:", centred(260, y - 34, kLabelZ, false), 26, kTextCream + "FF", kTextInk + "FF"));
    e.push_back(image("item-slot", "item-slot", centred(250, y, kContentZ, false)));
    e.push_back(button("unlockNowItem", "btn-video", centred(890, y + 66), caption("UNLOCK", 30), "u1", "ic-btn-video"));
}

eng::ValueMap rewardScene() {
    eng::ValueVector e{image("panel", "panel-large", centred(640, 360, kPanelZ)),
                       image("ribbon", "ribbon-gold", centred(640, 60, kContentZ)),
                       title("Get Ready!", 60),
                       text("monsterText", "Enemies in this level", centred(640, 128, kLabelZ), 30, kTextCream + "FF", kTextInk + "FF"),
                       // Portraits grow leftwards from monsterNode; up to six fit.
                       image("monsterNode", "blank", centred(890, 160, kContentZ, false)),
                       image("bossNode", "blank", centred(490, 150, kLabelZ, false))};
    addEarnings(e, 345);
    addUnlockOffer(e, 420);
    e.push_back(button("map", "btn-indigo", centred(440, 612), caption("MAP"), "u1"));
    e.push_back(button("fight", "btn-red", centred(840, 612), caption("FIGHT!", 40), "u1"));
    return scene("Reward", "", std::move(e));
}

eng::ValueMap saveScene() {
    // Both revive buttons are top-left at x 530 (centred on the screen), one above
    // the other, so the screen's moves to x 530 keep every caption on its button.
    return scene("Save", "",
                 {image("panel", "panel-medium", centred(640, 380, kPanelZ)),
                  image("ribbon", "ribbon-red", centred(640, 120, kContentZ)),
                  title("Continue?", 120),
                  button("next", "btn-close", centred(990, 150, kOverlayZ + 1), {}, "u1"),
                  image("countdown-ring", "countdown-ring", centred(560, 262, kContentZ)),
                  text("saveTimeText", "9", centred(560, 262, kLabelZ), 72, kTextGold + "FF", kTextInk + "FF"),
                  image("gold-icon", "ic-gold", centred(690, 262)),
                  text("goldText", "0", centred(726, 240, kLabelZ, false), 36, kTextGold + "FF", kTextInk + "FF"),
                  button("goldButton", "btn-revive-gold", centred(530, 362, kContentZ, false), {}, "u1"),
                  text("goldButtonText", "300", centred(660, 398, kLabelZ), 36, kTextInk + "FF"),
                  button("freeSaveButton", "btn-revive-free", centred(530, 478, kContentZ, false), caption("FREE", 30),
                         "u1", "ic-btn-video")});
}

eng::ValueMap resultScene(bool victory) {
    eng::ValueVector e{image("panel", "panel-large", centred(640, 360, kPanelZ)),
                       image("ribbon", victory ? "ribbon-gold" : "ribbon-red", centred(640, 60, kContentZ)),
                       title(victory ? "Victory!" : "Defeated", 60),
                       image("level-up", "level-up", centred(640, 160))};
    addEarnings(e, 250);
    if (victory) {
        // Unlocked pictures go at unlockText x + 150 onwards, on its top edge.
        e.push_back(text("unlockText", "Unlocked:", centred(250, 330, kLabelZ, false), 28, kTextCream + "FF", kTextInk + "FF"));
        e.push_back(button("map", "btn-map", centred(300, 600), {}, "u1"));
        e.push_back(button("rate", "btn-rate", centred(420, 600), {}, "u1"));
        e.push_back(button("upgrade", "btn-shop", centred(620, 600), caption("SHOP", 34), "u2", "ic-btn-coin"));
        e.push_back(button("next", "btn-green", centred(880, 600), caption("NEXT"), "u1"));
    } else {
        addUnlockOffer(e, 340);
        e.push_back(button("map", "btn-map", centred(320, 600), {}, "u1"));
        e.push_back(button("upgrade", "btn-shop", centred(600, 600), caption("SHOP", 34), "u2", "ic-btn-coin"));
        e.push_back(button("retry", "btn-red", centred(880, 600), caption("RETRY"), "u1"));
    }
    return scene(victory ? "Victory" : "Defeated", "", std::move(e));
}

const Registration pictures(PictureRecipe{"results", writeResultPictures});
const Registration reward(SceneRecipe{40, "Reward", rewardScene});
const Registration save(SceneRecipe{41, "Save", saveScene});
const Registration victory(SceneRecipe{42, "Victory", [] { return resultScene(true); }});
const Registration defeated(SceneRecipe{43, "Defeated", [] { return resultScene(false); }});

} // namespace
} // namespace uigen
