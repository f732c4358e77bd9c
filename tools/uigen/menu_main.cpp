// The loading screen and the main menu, with the pictures shared by every menu
// screen: the running ninja, the spinner, the guiding arrow and the shop button.
#include <cmath>
#include <numbers>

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

constexpr int kNinjaFrame = 96;     // pixels, square
constexpr int kNinjaFrames = 16;    // one full stride
constexpr int kBarWidth = 600;      // "loading-bar00"; the fill is 10 shorter
constexpr int kBarHeight = 44;
constexpr int kRoundButton = 100;   // the menu's round icon buttons

// One frame of the run: both legs and arms swing on opposite phases, the body bobs
// twice per stride, the scarf trails. y-up canvas, feet on y = 6.
Image ninjaFrame(int i) {
    return paint(kNinjaFrame, kNinjaFrame, [i](Canvas& c) {
        const double t = 2 * std::numbers::pi * i / kNinjaFrames;
        const Color body = Color::hex(0x3b3272), far = body.darker(0.35), edge = kCream;
        const double bob = 3 * std::abs(std::cos(t));
        const Vec hip{44, 40 + bob}, neck{54, 64 + bob}, head{60, 76 + bob};
        auto limb = [&](double phase, bool leg, Color col) {
            const double swing = leg ? 42 * std::sin(phase) : -48 * std::sin(phase);
            const double bend = leg ? 15 + 75 * std::max(0.0, -std::cos(phase)) : 70;
            const Vec root = leg ? hip : neck + Vec{-2, -4};
            const double len = leg ? 19 : 14;
            const Vec knee = root + ak::rotated({0, -len}, swing);
            const Vec foot = knee + ak::rotated({0, -len}, leg ? swing - bend : swing + bend);
            const auto s = ak::unite(ak::capsule(root, knee, leg ? 6.5 : 4.5, leg ? 5 : 4),
                                     ak::capsule(knee, foot, leg ? 5 : 4, leg ? 4 : 3.5));
            c.outlined(s, col, edge, 2);
        };
        // Far limbs first, darker, then the scarf, body and near limbs.
        limb(t + std::numbers::pi, true, far);
        limb(t, false, far);
        const double flap = 4 * std::sin(2 * t);
        c.outlined(ak::unite(ak::capsule(head + Vec{-6, -4}, head + Vec{-30, -2 + flap}, 4, 2.5),
                             ak::capsule(head + Vec{-6, -6}, head + Vec{-26, -10 - flap}, 3.5, 2)),
                   kRed, kInk, 2);
        c.outlined(ak::capsule(hip, neck, 9, 8), body, edge, 2);
        c.outlined(ak::circle(head, 10), body, edge, 2);
        c.fill(ak::roundedRect(head.x - 2, head.y - 1, head.x + 9, head.y + 3, 1.5), kCream); // eye slit
        c.fill(ak::capsule(head + Vec{-10, 4}, head + Vec{9, 5}, 2.2, 2.2), kRed);            // headband
        limb(t, true, body);
        limb(t + std::numbers::pi, false, body);
    });
}

Image mainBackground() {
    return paint(1280, 720, [](Canvas& c) {
        sky(c, kNightDeep, kDusk, 140);
        c.fill(ak::circle({930, 470}, 200), kRed.withAlpha(40));
        c.fill(ak::circle({930, 470}, 168), kGold.withAlpha(50));
        c.outlined(ak::circle({930, 470}, 140), ak::verticalGradient(330, kParchment, 610, kCream), kInk, kOutline);
        for (auto [x, y, r] : {std::tuple{880.0, 520.0, 22.0}, {980.0, 420.0, 30.0}, {960.0, 540.0, 12.0}})
            c.fill(ak::circle({x, y}, r), kParchment.darker(0.12));
        // Far ridges, then near hills.
        c.fill(ak::polygon({{-10, 0}, {-10, 250}, {160, 340}, {330, 250}, {520, 380}, {720, 240}, {900, 320},
                            {1080, 230}, {1290, 330}, {1290, 0}}),
               kIndigo.darker(0.2));
        c.fill(ak::polygon({{-10, 0}, {-10, 170}, {240, 230}, {520, 160}, {800, 215}, {1060, 150}, {1290, 200},
                            {1290, 0}}),
               kNight.darker(0.2));
        // A pagoda on the left hill: three roofs narrowing upwards.
        for (int k = 0; k < 3; ++k) {
            const double y = 230 + k * 62, half = 120 - k * 26;
            c.outlined(ak::roundedRect(210 - half * 0.55, y - 40, 210 + half * 0.55, y + 6, 2), kNightDeep, kInk, 3);
            c.outlined(ak::polygon({{210 - half, y}, {210 + half, y}, {210 + half * 0.55, y + 26}, {210 - half * 0.55, y + 26}}),
                       kRed.darker(0.35), kInk, 3);
            c.fill(ak::roundedRect(210 - half * 0.4, y - 30, 210 + half * 0.4, y - 14, 2), kGold.withAlpha(170));
        }
        c.outlined(ak::capsule({210, 378}, {210, 436}, 4, 2), kGold, kInk, 2);
        // Roof tiles along the bottom edge, under the progress bar and start text.
        c.outlined(ak::polygon({{-10, -10}, {-10, 120}, {1290, 90}, {1290, -10}}), kNightDeep, kInk, kOutline);
        for (int x = 0; x < 1290; x += 40) c.fill(ak::capsule({double(x), 0}, {x + 12.0, 118 - x * 0.023}, 2, 2), kIndigo.darker(0.3));
        c.fill(ak::capsule({-10, 120}, {1290, 90}, 5, 5), kRed);
    });
}

Image barFrame() {
    return paint(kBarWidth, kBarHeight, [](Canvas& c) {
        c.outlined(ak::roundedRect(kOutline, kOutline, kBarWidth - kOutline, kBarHeight - kOutline, 20), kIndigo, kInk,
                   kOutline);
        c.fill(ak::roundedRect(kOutline + 3, kBarHeight - 14, kBarWidth - kOutline - 3, kBarHeight - kOutline - 3, 6),
               kGold.withAlpha(90));
    });
}

Image barTrough() {
    return paint(kBarWidth - 10, kBarHeight - 16, [](Canvas& c) {
        c.fill(ak::roundedRect(0, 0, kBarWidth - 10, kBarHeight - 16, 14), kNightDeep);
    });
}

Image barFill() {
    return paint(kBarWidth - 10, kBarHeight - 16, [](Canvas& c) {
        const double h = kBarHeight - 16;
        c.fill(ak::roundedRect(0, 0, kBarWidth - 10, h, 2), ak::verticalGradient(0, kRed, h, kGold));
        c.fill(ak::roundedRect(0, h - 8, kBarWidth - 10, h - 4, 2), kCream.withAlpha(120));
    });
}

Image spinner(int size, bool big) {
    return paint(size, size, [size, big](Canvas& c) {
        const Vec o{size / 2.0, size / 2.0};
        if (big) c.fill(ak::circle(o, size * 0.5), kNightDeep.withAlpha(150));
        shurikenGlyph(c, o, size * (big ? 0.8 : 0.95), kCream);
    });
}

// The guiding arrow points right, along its picture's x axis: the screens turn it
// (a positive rotation is clockwise) towards what it shows. y-up canvas.
Image arrowIcon() {
    return paint(90, 90, [](Canvas& c) {
        const auto a = ak::unite(ak::polygon({{86, 45}, {50, 81}, {50, 9}}), ak::capsule({15, 45}, {58, 45}, 11, 11));
        c.outlined(a, kGold, kInk, kOutline);
        c.fill(ak::capsule({14, 49}, {64, 49}, 3, 3), kCream.withAlpha(160));
    });
}

Image shopIcon() {
    return paint(150, 130, [](Canvas& c) {
        c.fill(ak::roundedRect(10, 2, 146, 96, 20), kInk.withAlpha(90));
        c.outlined(ak::roundedRect(6, 8, 142, 104, 20), ak::verticalGradient(8, kRed.darker(0.2), 104, kRed.lighter(0.1)),
                   kInk, kOutline);
        // A shopping bag with a coin: the shop at a glance.
        c.outlined(ak::subtract(ak::circle({62, 84}, 20), ak::circle({62, 84}, 12)), kCream, kInk, 3);
        c.outlined(ak::roundedRect(32, 22, 92, 82, 8), kParchment, kInk, 3);
        c.fill(ak::roundedRect(32, 66, 92, 74, 2), kRed.withAlpha(160));
        coinGlyph(c, {106, 46}, 54, kGold);
    });
}

Image transparent(int w, int h) { return Image(w, h); }

bool writeMainPictures(Output& out) {
    std::map<std::string, Image> frames;
    for (int i = 1; i <= kNinjaFrames; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "%03d", i);
        frames[name] = ninjaFrame(i - 1);
    }
    const std::string menu = "images/menu/";
    return out.writeSheet(menu + "ninja-running", frames, 512) && out.writePicture(menu + "bg-main.png", mainBackground()) &&
           out.writePicture(menu + "loading-bar00.png", barFrame()) &&
           out.writePicture(menu + "loading-bar01.png", barTrough()) &&
           out.writePicture(menu + "loading-status.png", barFill()) &&
           out.writePicture(menu + "shuriken.png", spinner(64, false)) &&
           out.writePicture(menu + "waiting.png", spinner(120, true)) &&
           out.writePicture(menu + "ic-arrow.png", arrowIcon()) && out.writePicture(menu + "ic-shop.png", shopIcon()) &&
           out.writePicture(menu + "start.png", transparent(8, 8)) &&
           writeButton(out, menu + "btn-settings", [](bool p) { return roundButton(kRoundButton, kIndigo, p, gearGlyph); }) &&
           writeButton(out, menu + "btn-rate", [](bool p) { return roundButton(kRoundButton, kTeal, p, starGlyph); }) &&
           writeButton(out, menu + "btn-quit", [](bool p) { return roundButton(kRoundButton, kRed, p, powerGlyph); }) &&
           writeButton(out, menu + "btn-moreapp", [](bool p) { return roundButton(kRoundButton, kGold.darker(0.2), p, playGlyph); });
}

eng::ValueMap loadingScene() {
    // The running ninja is placed by the screen 80 left of and 40 above the text's
    // top-left corner; the text stands to its right, centred on the screen.
    Place at = centred(600, 420, kLabelZ, false);
    return scene("Loading", "",
                 {text("loading-text", "Loading...", at, 44, kTextCream + "FF", kTextInk + "FF"),
                  text("loading-tip", "Tip: chain five attacks for a full combo", centred(640, 530, kLabelZ), 26,
                       kTextGold + "FF", kTextInk + "FF")});
}

eng::ValueMap mainScene() {
    const float barX = (1280 - kBarWidth) / 2.f, barY = 600;
    Place bg{640, 360, true, kBackgroundZ};
    bg.scaleSize = true;
    bg.halfAddPos = true;
    Place start = top(0, 0, kPanelZ, false);
    return scene(
        "Main", "",
        {image("bg-main", "bg-main", bg),
         text("title", "KUNOICHI", centred(640, 230, kLabelZ), 130, kTextGold + "FF", kTextInk + "FF"),
         text("subtitle", "Blades of the Night", centred(640, 330, kLabelZ), 40, kTextCream + "FF", kTextInk + "FF"),
         button("start", "start", start, {}, "u1"),
         button("moreapp", "btn-moreapp", top(80, 72)),
         button("rate", "btn-rate", top(980, 72)),
         button("settings", "btn-settings", top(1090, 72)),
         button("quit", "btn-quit", top(1200, 72)),
         text("versionText", "Ver", bottom(24, 684, kLabelZ, false), 22, "F8EBD0B0"),
         image("loading-bar00", "loading-bar00", bottom(barX, barY, kContentZ, false)),
         image("loading-bar01", "loading-bar01", bottom(barX + 5, barY + 8, kLabelZ, false)),
         image("loading-status", "loading-status", bottom(barX + 5, barY + 8, kOverlayZ, false)),
         image("shuriken", "shuriken", bottom(barX + 5, barY + 8, kOverlayZ + 1))});
}

const Registration pictures(PictureRecipe{"main", writeMainPictures});
const Registration loading(SceneRecipe{0, "Loading", loadingScene});
const Registration mainMenu(SceneRecipe{1, "Main", mainScene});

} // namespace
} // namespace uigen
