// Small popups: pause, settings, help, the message dialog, the rating prompt and
// the waiting screen. Every popup is a centred panel over the dimmed screen.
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

constexpr int kPillW = 220, kPillH = 88;
constexpr int kToggleW = 150, kToggleH = 76;
constexpr int kSliderW = 310, kSliderH = 22; // a volume slider's track; the knob is round
constexpr int kKnobD = 44;

// The on/off switches are tinted green or grey by the screens, so their faces
// are near white and take either tint.
Image toggle(bool pressed) { return button(kToggleW, kToggleH, kCream, pressed); }

// The volume sliders: a recessed track, its gold fill (the screen cuts it at the
// value) and a round knob.
Image sliderTrack() {
    return paint(kSliderW, kSliderH, [](Canvas& c) {
        c.outlined(ak::roundedRect(2, 2, kSliderW - 2, kSliderH - 2, kSliderH / 2.0 - 2), kNightDeep, kInk, 3);
    });
}

Image sliderFill() {
    return paint(kSliderW, kSliderH, [](Canvas& c) {
        c.fill(ak::roundedRect(5, 5, kSliderW - 5, kSliderH - 5, kSliderH / 2.0 - 5),
               ak::verticalGradient(5, kGold.darker(0.25), kSliderH - 5, kGold));
    });
}

Image sliderKnob() {
    return paint(kKnobD, kKnobD, [](Canvas& c) {
        const Vec o{kKnobD / 2.0, kKnobD / 2.0};
        c.outlined(ak::circle(o, kKnobD / 2.0 - 3), ak::verticalGradient(0, kCream.darker(0.2), kKnobD, kCream), kInk, 3);
        c.fill(ak::circle(o, 6), kGold.darker(0.1));
    });
}

Image keycap(int w) {
    return paint(w, 60, [w](Canvas& c) {
        c.outlined(ak::roundedRect(kOutline, kOutline, w - kOutline, 56 - kOutline, 10), kStone.darker(0.3), kInk, 3);
        c.outlined(ak::roundedRect(kOutline, kOutline + 6, w - kOutline, 60 - kOutline, 10),
                   ak::verticalGradient(10, kCream.darker(0.12), 56, kCream), kInk, 3);
    });
}

// The fight's touch controls at a glance: a pad on the left, attack, jump, four
// skills and the special on the right, pause at the top.
Image touchDiagram() {
    return paint(460, 250, [](Canvas& c) {
        c.outlined(ak::roundedRect(6, 6, 454, 244, 26), kNightDeep, kStone, 4);
        c.fill(ak::roundedRect(24, 24, 436, 226, 14), kNight);
        c.outlined(ak::circle({80, 80}, 36), kIndigo.lighter(0.2), kInk, 3);
        c.outlined(ak::circle({150, 80}, 36), kIndigo.lighter(0.2), kInk, 3);
        backGlyph(c, {80, 80}, 40, kCream);
        playGlyph(c, {152, 80}, 40, kCream);
        c.outlined(ak::circle({380, 72}, 40), kRed, kInk, 3);
        swordGlyph(c, {380, 72}, 48, kCream);
        c.outlined(ak::circle({300, 58}, 26), kTeal, kInk, 3);
        c.fill(ak::polygon({{288, 52}, {312, 52}, {300, 68}}), kCream);
        for (int k = 0; k < 4; ++k)
            c.outlined(ak::circle(Vec{300, 150} + ak::rotated({60, 0}, 25 * k), 20), kGold.darker(0.15), kInk, 3);
        c.outlined(ak::circle({396, 184}, 22), Color::hex(0xff7a2a), kInk, 3);
        c.outlined(ak::roundedRect(200, 196, 260, 220, 8), kStone, kInk, 3);
        c.fill(ak::roundedRect(220, 201, 226, 215, 1), kInk);
        c.fill(ak::roundedRect(234, 201, 240, 215, 1), kInk);
    });
}

Image stars() {
    return paint(300, 80, [](Canvas& c) {
        for (int k = 0; k < 5; ++k) starGlyph(c, {40.0 + k * 55, 40.0 + (k == 2 ? 6 : 0)}, k == 2 ? 70 : 54, kGold);
    });
}

bool writePopupPictures(Output& out) {
    const std::string menu = "images/menu/";
    auto pill = [&](const std::string& name, Color face, const Glyph& g = {}) {
        return writeButton(out, menu + name, [=](bool p) { return button(kPillW, kPillH, face, p, g, 46); });
    };
    auto round = [&](const std::string& name, Color face, const Glyph& g) {
        return writeButton(out, menu + name, [=](bool p) { return roundButton(100, face, p, g); });
    };
    return out.writePicture(menu + "panel-large.png", panel(1180, 640)) &&
           out.writePicture(menu + "panel-medium.png", panel(760, 520)) &&
           out.writePicture(menu + "panel-small.png", panel(760, 420)) &&
           out.writePicture(menu + "blank.png", Image(8, 8)) &&
           writeButton(out, menu + "btn-toggle", toggle) && pill("btn-red", kRed) && pill("btn-green", kGreen) &&
           pill("btn-indigo", kIndigo.lighter(0.1)) && pill("btn-gold", kGold.darker(0.1)) &&
           pill("btn-dislike", kStone.darker(0.2), [](Canvas& c, Vec o, double s, Color k) { thumbGlyph(c, o + Vec{-62, 0}, s, k, true); }) &&
           pill("btn-later", kIndigo.lighter(0.1), [](Canvas& c, Vec o, double s, Color k) { clockGlyph(c, o + Vec{-62, 0}, s, k); }) &&
           pill("btn-rate-now", kGold.darker(0.1), [](Canvas& c, Vec o, double s, Color k) { starGlyph(c, o + Vec{-62, 0}, s, k); }) &&
           round("btn-map", kTeal, mapGlyph) && round("btn-restart", kIndigo.lighter(0.1), restartGlyph) &&
           round("btn-help", kIndigo.lighter(0.1), questionGlyph) && round("btn-close", kRed, crossGlyph) &&
           out.writePicture(menu + "ic-music.png", paint(70, 70, [](Canvas& c) { noteGlyph(c, {35, 35}, 60, kCream); })) &&
           out.writePicture(menu + "ic-sound.png", paint(70, 70, [](Canvas& c) { speakerGlyph(c, {35, 35}, 60, kCream); })) &&
           out.writePicture(menu + "key-small.png", keycap(64)) && out.writePicture(menu + "key-wide.png", keycap(150)) &&
           out.writePicture(menu + "help-touch.png", touchDiagram()) && out.writePicture(menu + "rate-stars.png", stars()) &&
           out.writePicture(menu + "slider-track.png", sliderTrack()) &&
           out.writePicture(menu + "slider-fill.png", sliderFill()) &&
           out.writePicture(menu + "slider-knob.png", sliderKnob());
}

eng::ValueMap title(const std::string& name, const std::string& str, float y) {
    return text(name, str, centred(640, y, kLabelZ), 48, kTextGold + "FF", kTextInk + "FF");
}

// A label and an on/off pair on one row of a panel.
void addSwitchRow(eng::ValueVector& e, const std::string& what, const std::string& icon, float y) {
    e.push_back(image(what + "-icon", icon, centred(430, y, kContentZ)));
    e.push_back(text(what + "-label", what == "music" ? "Music" : "Sound", centred(470, y - 18, kLabelZ, false), 34,
                     kTextCream + "FF", kTextInk + "FF"));
    e.push_back(button(what + "-on", "btn-toggle", centred(700, y), caption("ON", 32, kTextInk), "u1"));
    e.push_back(button(what + "-off", "btn-toggle", centred(860, y), caption("OFF", 32, kTextInk), "u1"));
}

eng::ValueMap pauseScene() {
    eng::ValueVector e{image("panel", "panel-medium", centred(640, 360, kPanelZ)), title("title", "Paused", 156)};
    addSwitchRow(e, "music", "ic-music", 250);
    addSwitchRow(e, "sound", "ic-sound", 345);
    e.push_back(button("map", "btn-map", centred(470, 460), {}, "u1"));
    e.push_back(button("restart", "btn-restart", centred(640, 460), {}, "u1"));
    e.push_back(button("help", "btn-help", centred(810, 460), {}, "u1"));
    e.push_back(button("resume", "btn-green", centred(640, 560), caption("RESUME"), "u1"));
    return scene("Pause", "", std::move(e));
}

// A volume row under a switch row: its percentage on the left, the slider's track
// under the two switches (the screen puts the slider in its place).
void addVolumeRow(eng::ValueVector& e, const std::string& what, float y) {
    e.push_back(text(what + "-volume-text", "100%", centred(470, y - 15, kLabelZ, false), 28,
                     kTextCream + "FF", kTextInk + "FF"));
    e.push_back(image(what + "-volume", "slider-track", centred(780, y)));
}

eng::ValueMap settingsScene() {
    eng::ValueVector e{image("panel", "panel-medium", centred(640, 360, kPanelZ)), title("title", "Settings", 152)};
    addSwitchRow(e, "music", "ic-music", 250);
    addVolumeRow(e, "music", 332);
    addSwitchRow(e, "sound", "ic-sound", 440);
    addVolumeRow(e, "sound", 522);
    e.push_back(button("back", "btn-close", centred(990, 128, kOverlayZ), {}, "u1"));
    return scene("Settings", "", std::move(e));
}

eng::ValueMap helpScene() {
    eng::ValueVector e{image("panel", "panel-large", centred(640, 360, kPanelZ)), title("title", "How to Play", 88),
                       text("keys-title", "Keyboard", centred(330, 150, kLabelZ), 34, kTextCream + "FF", kTextInk + "FF"),
                       text("touch-title", "Touch", centred(945, 150, kLabelZ), 34, kTextCream + "FF", kTextInk + "FF"),
                       image("help-touch", "help-touch", centred(945, 310, kContentZ))};
    struct Row {
        std::vector<std::string> keys;
        std::string what;
    };
    const std::vector<Row> rows{{{"\u2190", "\u2192", "A", "D"}, "Move"},
                                {{"J"}, "Attack, again for combos"},
                                {{"K"}, "Jump"},
                                {{"U", "I", "O", "L"}, "Skills"},
                                {{"Space"}, "Special, when rage is full"},
                                {{"Esc"}, "Pause or back"}};
    for (size_t r = 0; r < rows.size(); ++r) {
        const float y = 215 + 64.f * float(r);
        float x = 96;
        for (size_t k = 0; k < rows[r].keys.size(); ++k) {
            const std::string& key = rows[r].keys[k];
            const bool wide = key.size() > 3;
            const float w = wide ? 150 : 64;
            const std::string id = "key" + std::to_string(r) + "-" + std::to_string(k);
            e.push_back(image(id, wide ? "key-wide" : "key-small", centred(x + w / 2, y, kContentZ)));
            e.push_back(text(id + "-text", key, centred(x + w / 2, y - 2, kLabelZ), key.size() > 1 ? 24 : 28,
                             kTextInk + "FF"));
            x += w + 8;
        }
        e.push_back(text("key" + std::to_string(r) + "-what", rows[r].what, centred(x + 14, y - 16, kLabelZ, false), 26,
                         kTextCream + "FF", kTextInk + "FF"));
    }
    const std::vector<std::string> touch{"Left pads: move", "Sword: attack  \u00b7  Arrow: jump",
                                         "Four round buttons: skills", "Flame: special  \u00b7  Top: pause"};
    for (size_t i = 0; i < touch.size(); ++i)
        e.push_back(text("touch" + std::to_string(i), touch[i], centred(945, 465 + 44.f * float(i), kLabelZ), 24,
                         kTextCream + "FF", kTextInk + "FF"));
    e.push_back(text("hint", "Tap anywhere to close", centred(640, 650, kLabelZ), 24, kTextGold + "FF", kTextInk + "FF"));
    // The screen stretches "back" over the whole visible area, so its picture is clear.
    e.push_back(button("back", "blank", top(0, 0, kPanelZ - 1, false), {}, "u1"));
    return scene("Help", "", std::move(e));
}

// The screen sets "msg" in a 700 x 300 box about this centre: top-aligned messages
// start inside the panel, centred ones sit between the panel's top and the buttons.
eng::ValueMap dialogScene() {
    return scene("Dialog", "",
                 {image("panel", "panel-small", centred(640, 360, kPanelZ)),
                  text("msg", "Message", centred(640, 330, kLabelZ), 34, kTextCream + "FF", kTextInk + "FF"),
                  button("yes", "btn-green", centred(500, 490), caption("YES"), "u1"),
                  button("no", "btn-red", centred(780, 490), caption("NO"), "u1"),
                  // Shown instead of yes and no, never with them.
                  button("ok", "btn-green", centred(640, 490, kOverlayZ), caption("OK"), "u1")});
}

eng::ValueMap rateScene() {
    return scene("RateDialog", "",
                 {image("panel", "panel-small", centred(640, 360, kPanelZ)),
                  image("rate-stars", "rate-stars", centred(640, 140, kOverlayZ)),
                  text("msg", "Enjoying the fight?\nRate Kunoichi and tell us\nwhat you think!", centred(640, 300, kLabelZ),
                       34, kTextCream + "FF", kTextInk + "FF"),
                  button("dislike", "btn-dislike", centred(400, 490), caption("NO", 30), "u1"),
                  button("later", "btn-later", centred(640, 490), caption("LATER", 30), "u1"),
                  button("rate", "btn-rate-now", centred(880, 490), caption("RATE", 30), "u1")});
}

eng::ValueMap waitingScene() {
    return scene("Waiting", "",
                 {text("waiting-text", "Preparing the video...", centred(640, 470, kLabelZ), 32, kTextCream + "FF",
                       kTextInk + "FF")});
}

const Registration pictures(PictureRecipe{"popups", writePopupPictures});
const Registration pause(SceneRecipe{30, "Pause", pauseScene});
const Registration settings(SceneRecipe{31, "Settings", settingsScene});
const Registration help(SceneRecipe{32, "Help", helpScene});
const Registration dialog(SceneRecipe{33, "Dialog", dialogScene});
const Registration rate(SceneRecipe{34, "RateDialog", rateScene});
const Registration waiting(SceneRecipe{35, "Waiting", waitingScene});

} // namespace
} // namespace uigen
