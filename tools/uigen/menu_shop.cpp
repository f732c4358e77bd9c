// The shop: its layout, the sheet "shop.plist" (item cards, marks, the power-up
// icons "itemNN" and the costume row pictures) and the costume pictures.
//
// The screen stacks a card, its icon and its marks at one top-left corner, so
// every frame of an item is the card's size with its drawing centred.
#include <cmath>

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

constexpr int kCardW = 124, kCardH = 108;     // one power-up; rows step 142 across, 112 down
constexpr int kPowerUps = 20;                 // ids 1..20 of the power-up catalog
constexpr int kCostumes = 5;                  // ids 0..4 of the fighter's costumes
constexpr int kRowW = 410, kRowH = 40;        // a costume row's focus
constexpr int kListW = 420, kListH = 240;     // the costume list: five rows of 44
constexpr int kListFrame = 4;                 // its frame's width (a slot's outline), pixels

Image card(Color face, Color edge) {
    return paint(kCardW, kCardH, [=](Canvas& c) {
        c.outlined(ak::roundedRect(5, 5, kCardW - 5, kCardH - 5, 16), ak::verticalGradient(5, face.darker(0.2), kCardH, face),
                   edge, 4);
    });
}

// Power-up icon id: the kind repeats every eight ids (charm, kunai, guard, sandals,
// pouch, bead, coin, eye) and the ring colour tells the tier.
Image powerUpIcon(int id) {
    return paint(kCardW, kCardH, [id](Canvas& c) {
        const int kind = (id - 1) % 8, tier = (id - 1) / 8;
        const Color ring = tier == 0 ? Color::hex(0xc07a40) : tier == 1 ? Color::hex(0xc8ccd8) : kGold;
        const Vec o{kCardW / 2.0, kCardH / 2.0 + 2};
        c.outlined(ak::circle(o, 38), kNight.lighter(0.1), kInk, 3);
        c.fill(ak::subtract(ak::circle(o, 36), ak::circle(o, 30)), ring);
        const double s = 46;
        switch (kind) {
        case 0: heartGlyph(c, o, s, kCream); break;
        case 1: swordGlyph(c, o, s, kCream); break;
        case 2: shieldGlyph(c, o, s, kCream); break;
        case 3: bootGlyph(c, o, s, kCream); break;
        case 4:
            c.outlined(ak::unite(ak::circle(o + Vec{0, -4}, 17), ak::roundedRect(o.x - 8, o.y + 8, o.x + 8, o.y + 20, 3)),
                       kGreen, kInk, 3);
            break;
        case 5: c.outlined(ak::circle(o, 16), kRed.lighter(0.1), kInk, 3); c.fill(ak::circle(o + Vec{-5, 5}, 5), kCream.withAlpha(180)); break;
        case 6: coinGlyph(c, o, s, kGold); break;
        default:
            c.outlined(ak::ellipse(o, 22, 13), kCream, kInk, 3);
            c.fill(ak::circle(o, 8), kTeal);
            c.fill(ak::circle(o, 3.5), kInk);
            break;
        }
        for (int t = 0; t <= tier; ++t) c.outlined(ak::circle({20.0 + t * 13, 18}, 5), ring, kInk, 2);
    });
}

Image equippedMark() {
    return paint(kCardW, kCardH, [](Canvas& c) {
        c.outlined(ak::circle({kCardW - 22.0, kCardH - 22.0}, 16), kGreen, kInk, 3);
        checkGlyph(c, {kCardW - 22.0, kCardH - 22.0}, 26, kCream);
    });
}

Image lockedVeil() {
    return paint(kCardW, kCardH, [](Canvas& c) {
        c.fill(ak::roundedRect(7, 7, kCardW - 7, kCardH - 7, 14), kNightDeep.withAlpha(150));
        lockGlyph(c, {kCardW - 26.0, 30}, 38, kGold);
    });
}

Image highlight() {
    return paint(kCardW, kCardH, [](Canvas& c) {
        c.fill(ak::subtract(ak::roundedRect(0, 0, kCardW, kCardH, 20), ak::roundedRect(8, 8, kCardW - 8, kCardH - 8, 14)),
               kGold);
        c.fill(ak::roundedRect(8, 8, kCardW - 8, kCardH - 8, 14), kGold.withAlpha(60));
    });
}

// Costume palettes: suit, trim, scarf.
struct Look {
    Color suit, trim, scarf;
    bool horns;
};
const Look kLooks[kCostumes] = {
    {Color::hex(0x3b3272), kGold, kRed, false},
    {Color::hex(0x8a2a2a), kCream, kGold, false},
    {Color::hex(0x1c1a26), Color::hex(0x9b7fd0), Color::hex(0x5a3a8a), false},
    {Color::hex(0xe08aa8), kCream, Color::hex(0xffd0e0), false},
    {Color::hex(0x8a4a20), kGold, kRed.darker(0.2), true},
};

void head(Canvas& c, const Look& l, Vec o, double r) {
    c.outlined(ak::capsule(o + Vec{-r * 0.6, -r * 0.2}, o + Vec{-r * 2.0, -r * 0.6}, r * 0.3, r * 0.15), l.scarf, kInk, 3);
    if (l.horns)
        for (double k : {-1.0, 1.0})
            c.outlined(ak::polygon({o + Vec{k * r * 0.4, r * 0.7}, o + Vec{k * r * 0.9, r * 1.3}, o + Vec{k * r * 0.8, r * 0.4}}),
                       kCream, kInk, 3);
    c.outlined(ak::circle(o, r), l.suit, kInk, 3);
    c.fill(ak::roundedRect(o.x - r * 0.7, o.y - r * 0.05, o.x + r * 0.75, o.y + r * 0.35, r * 0.15), Color::hex(0xf0c8a0));
    for (double k : {-1.0, 1.0}) c.fill(ak::circle(o + Vec{k * r * 0.32, r * 0.16}, r * 0.09), kInk);
    c.fill(ak::capsule(o + Vec{-r * 0.95, r * 0.5}, o + Vec{r * 0.95, r * 0.55}, r * 0.1, r * 0.1), l.trim);
}

Image costumeIcon(int id) {
    return paint(40, 40, [id](Canvas& c) { head(c, kLooks[id], {22, 20}, 15); });
}

Image costumeImage(int id) {
    const Look& l = kLooks[id];
    return paint(200, 240, [&](Canvas& c) {
        c.outlined(ak::roundedRect(6, 6, 194, 234, 20), ak::verticalGradient(6, kNightDeep, 234, kIndigo), kInk, 4);
        c.outlined(ak::polygon({{60, 14}, {140, 14}, {128, 128}, {72, 128}}), l.suit, kInk, 3);
        c.fill(ak::roundedRect(70, 92, 130, 104, 3), l.trim);
        for (double k : {-1.0, 1.0})
            c.outlined(ak::capsule({100 + k * 34, 120}, {100 + k * 50, 40}, 10, 8), l.suit.lighter(0.08), kInk, 3);
        head(c, l, {100, 170}, 42);
    });
}

bool writeShopPictures(Output& out) {
    std::map<std::string, Image> frames{
        {"item-normal", card(kIndigo, kInk)},
        {"item-active", highlight()},
        {"item-equipped", equippedMark()},
        {"item-locked", lockedVeil()},
        {"costume-focus", paint(kRowW, kRowH, [](Canvas& c) {
             // Rows start at the list's left edge: the highlight keeps inside its frame.
             c.outlined(ak::roundedRect(kListFrame + 2, 3, kRowW - 3, kRowH - 3, 12), kGold.withAlpha(90), kGold, 2);
         })},
        {"equip", button(100, 40, kGreen, false, checkGlyph, 26)},
        {"equip-active", button(100, 40, kGreen, true, checkGlyph, 26)},
    };
    char name[16];
    for (int id = 1; id <= kPowerUps; ++id) {
        std::snprintf(name, sizeof name, "item%02d", id);
        frames[name] = powerUpIcon(id);
    }
    const std::string menu = "images/menu/";
    bool ok = out.writeSheet(menu + "shop", frames, 1024);
    for (int id = 0; ok && id < kCostumes; ++id) {
        std::snprintf(name, sizeof name, "%02d", id);
        ok = out.writePicture(menu + "icon-costume" + name + ".png", costumeIcon(id)) &&
             out.writePicture(menu + "image-costume" + name + ".png", costumeImage(id));
    }
    return ok && out.writePicture(menu + "bg-shop.png", paint(1280, 720, [](Canvas& c) {
               c.fill(ak::roundedRect(-2, -2, 1282, 722, 0), ak::verticalGradient(0, kNight, 720, kNightDeep));
               // Paper screen panels with a lattice, and a floor of boards.
               for (int x = 0; x < 1280; x += 160) c.fill(ak::roundedRect(x, 140, x + 6, 720, 0), kIndigo.darker(0.2));
               for (int y = 220; y < 720; y += 120) c.fill(ak::roundedRect(0, y, 1280, y + 4, 0), kIndigo.darker(0.2));
               c.fill(ak::roundedRect(-2, -2, 1282, 140, 0), ak::verticalGradient(0, Color::hex(0x3a2418), 140, Color::hex(0x5a3a24)));
               for (int x = 0; x < 1280; x += 90) c.fill(ak::roundedRect(x, 0, x + 3, 140, 0), Color::hex(0x2a1810));
               c.fill(ak::roundedRect(-2, 136, 1282, 146, 0), kRed);
               // Hanging lanterns.
               for (double x : {560.0, 1180.0}) {
                   c.fill(ak::capsule({x, 720}, {x, 680}, 2, 2), kInk);
                   c.outlined(ak::ellipse({x, 650}, 26, 34), kRed, kInk, 3);
                   c.fill(ak::ellipse({x, 650}, 14, 24), kGold.withAlpha(140));
               }
           })) &&
           out.writePicture(menu + "max-mark.png", paint(90, 44, [](Canvas& c) {
               c.outlined(ak::roundedRect(4, 4, 86, 40, 12), kRed, kInk, 3);
           })) &&
           out.writePicture(menu + "max-mark2.png", paint(90, 44, [](Canvas& c) {
               c.outlined(ak::roundedRect(4, 4, 86, 40, 12), kGold, kInk, 3);
           })) &&
           out.writePicture(menu + "exp-full.png", paint(150, 36, [](Canvas& c) {
               c.outlined(ak::roundedRect(4, 4, 146, 32, 14), ak::verticalGradient(4, kGold.darker(0.2), 32, kGold), kInk, 3);
           })) &&
           out.writePicture(menu + "costume-list.png", slot(kListW, kListH, kNight, 18)) &&
           out.writePicture(menu + "desc-slot.png", slot(140, 120)) &&
           out.writePicture(menu + "ic-hp.png", paint(44, 44, [](Canvas& c) { heartGlyph(c, {22, 22}, 40, kCream); })) &&
           out.writePicture(menu + "ic-atk.png", paint(44, 44, [](Canvas& c) { swordGlyph(c, {22, 22}, 40, kCream); })) &&
           out.writePicture(menu + "ic-def.png", paint(44, 44, [](Canvas& c) { shieldGlyph(c, {22, 22}, 40, kCream); })) &&
           out.writePicture(menu + "ic-speed.png", paint(44, 44, [](Canvas& c) { bootGlyph(c, {22, 22}, 40, kCream); })) &&
           out.writePicture(menu + "panel-list.png", panel(760, 410, kNight, 22)) &&
           out.writePicture(menu + "panel-desc.png", panel(760, 188, kNight, 22)) &&
           out.writePicture(menu + "panel-stats.png", panel(410, 250, kNight, 22)) &&
           writeButton(out, menu + "btn-costume", [](bool p) { return button(300, 80, kIndigo.lighter(0.15), p); }) &&
           out.writePicture(menu + "ic-btn-costume.png",
                            buttonIcon(80, [](Canvas& c, Vec o, double s, Color) { head(c, kLooks[0], o, s / 2); }, 40));
}

eng::ValueMap statText(const std::string& name, const std::string& str, const Place& at, const std::string& colour = kTextCream) {
    return text(name, str, at, 30, colour + "FF", kTextInk + "FF");
}

eng::ValueMap shopScene() {
    // The power-up list is made by the screen at 125,130 (700 x 360), from the
    // bottom edge; the fighter preview stands at 1080 near the bottom. Everything
    // around them keeps its distance to the bottom, the top bar to the top.
    const auto tl = [](float x, float y, int z = kLabelZ) { return bottom(x, y, z, false); };
    const auto tt = [](float x, float y, int z = kLabelZ) { return top(x, y, z, false); };
    eng::ValueVector e{
        image("bg-shop", "bg-shop", background()),
        image("title-banner", "title-banner", top(640, 56, kPanelZ)),
        text("title", "Shop", top(640, 52, kLabelZ), 42, kTextCream + "FF", kTextInk + "FF"),
        button("back", "btn-back", top(80, 70), {}, "u1"),
        image("panel-list", "panel-list", tl(95, 108, kPanelZ)),
        image("panel-desc", "panel-desc", tl(95, 518, kPanelZ)),
        image("desc-slot", "desc-slot", tl(125, 552, kContentZ)),
        text("itemName", "Item", tl(290, 548), 34, kTextGold + "FF", kTextInk + "FF"),
        text("itemDesc", "Description", tl(290, 596), 26, kTextCream + "FF", kTextInk + "FF"),
        image("desc-gold", "ic-gold", tl(290, 644, kContentZ)),
        statText("itemGold", "0", tl(352, 648), kTextGold),
        button("purchase", "btn-green", bottom(720, 640), caption("BUY"), "u1"),
        // Shown instead of "purchase" for a locked power-up while a video is ready.
        button("unlockNow", "btn-video", bottom(700, 640, kOverlayZ), caption("UNLOCK", 30), "u1", "ic-btn-video"),
        image("panel-stats", "panel-stats", tt(862, 102, kPanelZ)),
        statText("level-label", "LV", tt(888, 126)),
        text("playerLevel", "1", tt(940, 118), 40, kTextGold + "FF", kTextInk + "FF"),
        image("max-level01", "max-mark", tt(1000, 122, kContentZ)),
        image("max-level02", "max-mark2", tt(1000, 122, kOverlayZ)),
        text("max-text", "MAX", tt(1018, 128, kOverlayZ + 1), 26, kTextCream + "FF", kTextInk + "FF"),
        statText("playerExp", "0 / 0", tt(1106, 126)),
        image("max-exp", "exp-full", tt(1100, 124, kContentZ)),
        image("gold-icon", "ic-gold", tt(884, 172, kContentZ)),
        text("playerGold", "0", tt(948, 178), 32, kTextGold + "FF", kTextInk + "FF"),
    };
    struct Stat {
        const char* icon;
        const char* name;
        float x, y;
    };
    // Stats reach four digits and bonuses "+400": a value and its bonus fit before the
    // next column's icon at these sizes.
    for (const Stat& s : {Stat{"ic-hp", "Hp", 886, 240}, Stat{"ic-atk", "Atk", 1068, 240}, Stat{"ic-def", "Def", 886, 292},
                          Stat{"ic-speed", "Speed", 1068, 292}}) {
        e.push_back(image(std::string(s.icon), s.icon, tt(s.x, s.y - 4, kContentZ)));
        // The widest values stand in the layout, so the gallery measures what the screen can show.
        e.push_back(text(std::string("player") + s.name, "9999", tt(s.x + 50, s.y), 28, kTextCream + "FF", kTextInk + "FF"));
        e.push_back(text(std::string("player") + s.name + "Bonus", "+999", tt(s.x + 122, s.y + 5), 20, "7CD86AFF",
                         kTextInk + "FF"));
    }
    // Hidden until "change-costume" opens it, over the dimmed power-up list: the preview
    // and the stats, which show the costume's bonuses, stay in sight. The screen fills it.
    e.push_back(image("costume-list-bg", "costume-list", tl(420, 118, kContentZ)));
    e.push_back(button("change-costume", "btn-costume", bottom(1080, 660), caption("COSTUME", 30), "u1", "ic-btn-costume"));
    return scene("Shop", "", std::move(e));
}

const Registration pictures(PictureRecipe{"shop", writeShopPictures});
const Registration shop(SceneRecipe{50, "Shop", shopScene});

} // namespace
} // namespace uigen
