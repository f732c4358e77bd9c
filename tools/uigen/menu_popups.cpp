// Small popups: pause, settings, help, the message dialog, the rating prompt and
// the waiting screen. Every popup is a centred panel over the dimmed screen.
#include <functional>

#include "fight/touch_layout.h"
#include "screens/help_touch_diagram.h"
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

// An arrow key's sign: a solid arrow pointing dir (1 right, -1 left).
void arrowKey(Canvas& c, Vec o, double s, Color ink, double dir) {
    const double h = s * 0.5, head = s * 0.22, shaft = s * 0.12;
    c.fill(ak::polygon({{o.x + dir * h, o.y}, {o.x + dir * (h - head * 1.6), o.y + head * 1.4},
                        {o.x + dir * (h - head * 1.6), o.y + shaft}, {o.x - dir * h, o.y + shaft},
                        {o.x - dir * h, o.y - shaft}, {o.x + dir * (h - head * 1.6), o.y - shaft},
                        {o.x + dir * (h - head * 1.6), o.y - head * 1.4}}),
           ink);
}

// A key cap; glyph (drawn in ink on its face) for keys whose sign no font of ours has.
Image keycap(int w, const Glyph& glyph = {}) {
    return paint(w, 60, [w, glyph](Canvas& c) {
        c.outlined(ak::roundedRect(kOutline, kOutline, w - kOutline, 56 - kOutline, 10), kStone.darker(0.3), kInk, 3);
        c.outlined(ak::roundedRect(kOutline, kOutline + 6, w - kOutline, 60 - kOutline, 10),
                   ak::verticalGradient(10, kCream.darker(0.12), 56, kCream), kInk, 3);
        if (glyph) glyph(c, {w / 2.0, 33}, 30, kInk);
    });
}

// The touch diagram's little screen; the controls and the bars on it are pieces of
// their own (below), placed by the help screen where the player's layout has them.
Image touchDiagramScreen() {
    return paint(int(HelpTouchDiagram::kPictureWidth), int(HelpTouchDiagram::kPictureHeight), [](Canvas& c) {
        c.outlined(ak::roundedRect(26, 6, 434, 244, 18), kNightDeep, kStone, 4);
        c.fill(ak::roundedRect(38, 17, 422, 233, 8), kNight);
    });
}

// A diagram piece: a w x h picture with the drawing about its middle, cut close so the
// pieces of the shipped layout sit side by side without their boxes overlapping.
Image piece(int w, int h, const std::function<void(Canvas&, Vec)>& draw) {
    return paint(w, h, [w, h, draw](Canvas& c) { draw(c, Vec{w / 2.0, h / 2.0}); });
}

// Each touch control's piece, drawn at three tenths of the HUD.
Image touchPiece(TouchControl control) {
    const Color skills[] = {Color::hex(0x4a6fa8), Color::hex(0xd0612c), Color::hex(0x2f9a94), Color::hex(0x7a4bb0)};
    switch (control) {
    case TouchControl::Left:
    case TouchControl::Right:
        return piece(48, 48, [control](Canvas& c, Vec o) {
            c.outlined(ak::circle(o, 22), kIndigo.lighter(0.2), kInk, 3);
            if (control == TouchControl::Left) backGlyph(c, o, 24, kCream);
            else playGlyph(c, o + Vec{0.6, 0}, 24, kCream);
        });
    case TouchControl::Jump:
        return piece(42, 42, [](Canvas& c, Vec o) {
            c.outlined(ak::circle(o, 19), Color::hex(0x3f7f6a), kInk, 3);
            for (double dy : {-5.0, 4.0}) {
                const Vec p = o + Vec{0, dy};
                c.fill(ak::polygon({{p.x - 9, p.y - 4}, {p.x, p.y + 5}, {p.x + 9, p.y - 4}, {p.x + 6, p.y - 7}, {p.x, p.y - 1},
                                    {p.x - 6, p.y - 7}}),
                       kCream);
            }
        });
    case TouchControl::Attack:
        return piece(52, 52, [](Canvas& c, Vec o) {
            c.outlined(ak::circle(o, 24), kRed, kInk, 3);
            swordGlyph(c, o, 30, kCream);
        });
    case TouchControl::Skill1:
    case TouchControl::Skill2:
    case TouchControl::Skill3:
    case TouchControl::Skill4: {
        const int k = static_cast<int>(control) - static_cast<int>(TouchControl::Skill1);
        return piece(36, 36, [k, colour = skills[k]](Canvas& c, Vec o) {
            c.outlined(ak::circle(o, 16), colour, kInk, 3);
            if (k == 0) shurikenGlyph(c, o, 20, kCream);
        });
    }
    case TouchControl::Special:
        // The portrait glows when the rage is full: a tap then fires the special.
        return piece(48, 48, [](Canvas& c, Vec o) {
            c.fill(ak::circle(o, 24), kGold.withAlpha(110));
            c.outlined(ak::circle(o, 19), kIndigo.lighter(0.2), kGold, 3);
            c.fill(ak::circle(o + Vec{0, 1.8}, 8), kCream);
        });
    case TouchControl::Pause:
        return piece(34, 34, [](Canvas& c, Vec o) {
            c.outlined(ak::circle(o, 15), kStone, kInk, 2);
            for (double dx : {-4.0, 4.0}) c.fill(ak::roundedRect(o.x + dx - 2, o.y - 7, o.x + dx + 2, o.y + 7, 1), kInk);
        });
    }
    return Image(8, 8);
}

// Her hp and rage bars, which stay beside the shipped avatar's place (mirrored when
// left-handed).
Image barsPiece() {
    return piece(122, 24, [](Canvas& c, Vec o) {
        c.outlined(ak::roundedRect(o.x - 59.25, o.y - 0.6, o.x + 59.25, o.y + 10.2, 4), kRed, kInk, 2);
        c.outlined(ak::roundedRect(o.x - 59.25, o.y - 10.8, o.x + 29.25, o.y - 3.6, 3), kTeal, kInk, 2);
    });
}

bool writeTouchDiagram(Output& out, const std::string& menu) {
    bool ok = out.writePicture(menu + HelpTouchDiagram::kPictureName + ".png", touchDiagramScreen()) &&
              out.writePicture(menu + HelpTouchDiagram::kBarsName + ".png", barsPiece());
    for (int i = 0; ok && i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        ok = out.writePicture(menu + HelpTouchDiagram::getPieceName(control) + ".png", touchPiece(control));
    }
    return ok;
}

// A phone on its side between the short strokes of its shaking.
void vibrationGlyph(Canvas& c, Vec o, double s, Color ink) {
    const double w = s * 0.34, h = s * 0.62;
    c.fill(ak::subtract(ak::roundedRect(o.x - w / 2, o.y - h / 2, o.x + w / 2, o.y + h / 2, s * 0.07),
                        ak::roundedRect(o.x - w / 2 + s * 0.06, o.y - h / 2 + s * 0.1, o.x + w / 2 - s * 0.06,
                                        o.y + h / 2 - s * 0.1, s * 0.02)),
           ink);
    for (const double side : {-1.0, 1.0}) {
        for (int k = 0; k < 2; ++k) {
            const double x = o.x + side * (w / 2 + s * (0.1 + 0.1 * k));
            const double half = h * (0.3 - 0.08 * k);
            c.fill(ak::capsule({x, o.y - half}, {x, o.y + half}, s * 0.035, s * 0.035), ink);
        }
    }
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
           out.writePicture(menu + "panel-tall.png", panel(760, 640)) &&
           out.writePicture(menu + "panel-small.png", panel(760, 420)) &&
           out.writePicture(menu + "blank.png", Image(8, 8)) &&
           writeButton(out, menu + "btn-toggle", toggle) && pill("btn-red", kRed) && pill("btn-green", kGreen) &&
           pill("btn-indigo", kIndigo.lighter(0.1)) && pill("btn-gold", kGold.darker(0.1)) &&
           pill("btn-dislike", kStone.darker(0.2)) && pill("btn-later", kIndigo.lighter(0.1)) &&
           pill("btn-rate-now", kGold.darker(0.1)) &&
           out.writePicture(menu + "ic-btn-thumb-down.png",
                            buttonIcon(kPillH, [](Canvas& c, Vec o, double s, Color k) { thumbGlyph(c, o, s, k, true); }, 34)) &&
           out.writePicture(menu + "ic-btn-clock.png", buttonIcon(kPillH, clockGlyph, 34)) &&
           out.writePicture(menu + "ic-btn-star.png", buttonIcon(kPillH, starGlyph, 34)) &&
           round("btn-map", kTeal, mapGlyph) && round("btn-restart", kIndigo.lighter(0.1), restartGlyph) &&
           round("btn-help", kIndigo.lighter(0.1), questionGlyph) && round("btn-close", kRed, crossGlyph) &&
           out.writePicture(menu + "ic-music.png", paint(70, 70, [](Canvas& c) { noteGlyph(c, {35, 35}, 60, kCream); })) &&
           out.writePicture(menu + "ic-sound.png", paint(70, 70, [](Canvas& c) { speakerGlyph(c, {35, 35}, 60, kCream); })) &&
           out.writePicture(menu + "ic-vibration.png", paint(70, 70, [](Canvas& c) { vibrationGlyph(c, {35, 35}, 60, kCream); })) &&
           out.writePicture(menu + "key-small.png", keycap(64)) && out.writePicture(menu + "key-wide.png", keycap(150)) &&
           out.writePicture(menu + "key-left.png", keycap(64, [](Canvas& c, Vec o, double s, Color k) { arrowKey(c, o, s, k, -1); })) &&
           out.writePicture(menu + "key-right.png", keycap(64, [](Canvas& c, Vec o, double s, Color k) { arrowKey(c, o, s, k, 1); })) &&
           writeTouchDiagram(out, menu) && out.writePicture(menu + "rate-stars.png", stars()) &&
           out.writePicture(menu + "slider-track.png", sliderTrack()) &&
           out.writePicture(menu + "slider-fill.png", sliderFill()) &&
           out.writePicture(menu + "slider-knob.png", sliderKnob());
}

eng::ValueMap title(const std::string& name, const std::string& str, float y) {
    return text(name, str, centred(640, y, kLabelZ), 48, kTextGold + "FF", kTextInk + "FF");
}

// A label and an on/off pair on one row of a panel.
void addSwitchRow(eng::ValueVector& e, const std::string& what, const std::string& label, const std::string& icon,
                  float y, float iconX = 430) {
    e.push_back(image(what + "-icon", icon, centred(iconX, y, kContentZ)));
    e.push_back(text(what + "-label", label, centred(iconX + 40, y - 18, kLabelZ, false), 34, kTextCream + "FF",
                     kTextInk + "FF"));
    e.push_back(button(what + "-on", "btn-toggle", centred(700, y), caption("ON", 32, kTextInk), "u1"));
    e.push_back(button(what + "-off", "btn-toggle", centred(860, y), caption("OFF", 32, kTextInk), "u1"));
}

eng::ValueMap pauseScene() {
    eng::ValueVector e{image("panel", "panel-medium", centred(640, 360, kPanelZ)), title("title", "Paused", 156)};
    addSwitchRow(e, "music", "Music", "ic-music", 238);
    addSwitchRow(e, "sound", "Sound", "ic-sound", 328);
    e.push_back(button("map", "btn-map", centred(470, 436), {}, "u1"));
    e.push_back(button("restart", "btn-restart", centred(640, 436), {}, "u1"));
    e.push_back(button("help", "btn-help", centred(810, 436), {}, "u1"));
    // Clear of the panel's bottom frame.
    e.push_back(button("resume", "btn-green", centred(640, 540), caption("RESUME"), "u1"));
    return scene("Pause", "", std::move(e));
}

// A volume row under a switch row: its percentage on the left, the slider's track
// under the two switches (the screen puts the slider in its place).
void addVolumeRow(eng::ValueVector& e, const std::string& what, float y) {
    e.push_back(text(what + "-volume-text", "100%", centred(400, y - 15, kLabelZ, false), 28,
                     kTextCream + "FF", kTextInk + "FF"));
    e.push_back(image(what + "-volume", "slider-track", centred(780, y)));
}

eng::ValueMap settingsScene() {
    eng::ValueVector e{image("panel", "panel-tall", centred(640, 360, kPanelZ)), title("title", "Settings", 92)};
    constexpr float kIconX = 360; // leaves "Vibration" clear of its switches
    addSwitchRow(e, "music", "Music", "ic-music", 178, kIconX);
    addVolumeRow(e, "music", 250);
    addSwitchRow(e, "sound", "Sound", "ic-sound", 332, kIconX);
    addVolumeRow(e, "sound", 404);
    addSwitchRow(e, "vibration", "Vibration", "ic-vibration", 486, kIconX);
    // Shown instead of a working switch where the device has no motor.
    e.push_back(text("vibration-none", "This device cannot vibrate", centred(780, 542, kLabelZ), 22,
                     kTextCream + "FF", kTextInk + "FF"));
    // The player's own controls: keys and pad buttons, and where the touch ones are.
    e.push_back(button("controls", "btn-indigo", centred(510, 614), caption("CONTROLS", 30), "u1"));
    e.push_back(button("touch-layout", "btn-indigo", centred(770, 614), caption("TOUCH LAYOUT", 24), "u1"));
    e.push_back(button("back", "btn-close", centred(990, 68, kOverlayZ), {}, "u1"));
    return scene("Settings", "", std::move(e));
}

// The help screen's touch diagram, centred here on the canvas (from the top-left).
constexpr float kDiagramX = 945, kDiagramY = 310;

// A HUD point (y up) on the diagram, as a layout place (from the top-left).
Place onDiagram(eng::Vec2 hud) {
    namespace D = HelpTouchDiagram;
    const float left = kDiagramX - D::kPictureWidth / 2, bottom = kDiagramY + D::kPictureHeight / 2;
    return centred(left + D::kScreenLeft + hud.x * D::kScale, bottom - D::kScreenBottom - hud.y * D::kScale, kLabelZ);
}

eng::ValueMap helpScene() {
    eng::ValueVector e{image("panel", "panel-large", centred(640, 360, kPanelZ)), title("title", "How to Play", 88),
                       text("keys-title", "Keyboard", centred(330, 150, kLabelZ), 34, kTextCream + "FF", kTextInk + "FF"),
                       text("touch-title", "Touch", centred(945, 150, kLabelZ), 34, kTextCream + "FF", kTextInk + "FF"),
                       image(HelpTouchDiagram::kPictureName, HelpTouchDiagram::kPictureName,
                             centred(kDiagramX, kDiagramY, kContentZ))};
    // The pieces where the shipped layout has them; the screen moves them to the player's.
    const TouchLayout shipped = TouchLayout::getDefault();
    for (int i = 0; i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        const eng::Rect box = shipped.getBox(control, TouchLayout::kCanvasHeight);
        e.push_back(image(HelpTouchDiagram::getPieceName(control), HelpTouchDiagram::getPieceName(control),
                          onDiagram({box.getMidX(), box.getMidY()})));
    }
    e.push_back(image(HelpTouchDiagram::kBarsName, HelpTouchDiagram::kBarsName,
                      onDiagram(HelpTouchDiagram::getBarsCentre(shipped))));
    struct Row {
        std::vector<std::string> keys;
        std::string what;
    };
    // The fight's own keys (the developer's shortcuts stay unmentioned).
    // "<-" and "->" are the arrow keys, drawn on their caps (the display face has no arrows).
    const std::vector<Row> rows{{{"<-", "->"}, "Walk"},
                                {{"S"}, "Attack, again for combos"},
                                {{"A"}, "Jump"},
                                {{"Q", "E", "D", "F"}, "Skills, when ready"},
                                {{"W"}, "Special, when rage is full"},
                                {{"Esc"}, "Pause or back"}};
    for (size_t r = 0; r < rows.size(); ++r) {
        const float y = 215 + 64.f * float(r);
        float x = 96;
        for (size_t k = 0; k < rows[r].keys.size(); ++k) {
            const std::string& key = rows[r].keys[k];
            const bool wide = key.size() > 3;
            const float w = wide ? 150 : 64;
            const std::string id = "key" + std::to_string(r) + "-" + std::to_string(k);
            const bool arrow = key == "<-" || key == "->";
            const std::string cap = arrow ? (key == "<-" ? "key-left" : "key-right") : wide ? "key-wide" : "key-small";
            e.push_back(image(id, cap, centred(x + w / 2, y, kContentZ)));
            // An arrow cap's sign is its picture; its text is for a player who walks on
            // other keys (the screen then shows a plain cap).
            e.push_back(text(id + "-text", arrow ? "" : key, centred(x + w / 2, y - 2, kLabelZ),
                             key.size() > 1 && !arrow ? 24 : 28, kTextInk + "FF"));
            x += w + 8;
        }
        e.push_back(text("key" + std::to_string(r) + "-what", rows[r].what, centred(x + 14, y - 16, kLabelZ, false), 26,
                         kTextCream + "FF", kTextInk + "FF"));
    }
    const std::vector<std::string> pad{"Pad: stick or d-pad walks, X attacks, A jumps,",
                                       "Y special, B, LB, RB and RT skills, Start pauses"};
    for (size_t i = 0; i < pad.size(); ++i)
        e.push_back(text("pad" + std::to_string(i), pad[i], centred(96, 572 + 26.f * float(i), kLabelZ, false), 20,
                         kTextCream + "FF", kTextInk + "FF"));
    // Where each control sits is the diagram's to show: the player may have moved them.
    const std::vector<std::string> touch{"Arrows: walk  \u00b7  II button: pause", "Sword: attack  \u00b7  Chevrons: jump",
                                         "Four coloured buttons: skills", "Glowing portrait: special"};
    for (size_t i = 0; i < touch.size(); ++i)
        e.push_back(text("touch" + std::to_string(i), touch[i], centred(945, 465 + 44.f * float(i), kLabelZ), 24,
                         kTextCream + "FF", kTextInk + "FF"));
    // Inside the panel's frame, under the pad's lines.
    e.push_back(text("hint", "Tap anywhere to close", centred(640, 634, kLabelZ), 24, kTextGold + "FF", kTextInk + "FF"));
    // The screen stretches "back" over the whole visible area, so its picture is clear.
    e.push_back(button("back", "blank", top(0, 0, kPanelZ - 1, false), {}, "u1"));
    return scene("Help", "", std::move(e));
}

// The screen sets "msg" in a 700 x 300 box about this centre: top-aligned messages
// start inside the panel, centred ones sit between the panel's top and the buttons.
eng::ValueMap dialogScene() {
    return scene("Dialog", "",
                 {image("panel", "panel-small", centred(640, 360, kPanelZ)),
                  text("msg", "Message", centred(640, 348, kLabelZ), 34, kTextCream + "FF", kTextInk + "FF"),
                  button("yes", "btn-green", centred(500, 490), caption("YES"), "u1"),
                  button("no", "btn-red", centred(780, 490), caption("NO"), "u1"),
                  // Shown instead of yes and no, never with them.
                  button("ok", "btn-green", centred(640, 490, kOverlayZ), caption("OK"), "u1")});
}

eng::ValueMap rateScene() {
    return scene("RateDialog", "",
                 {image("panel", "panel-small", centred(640, 360, kPanelZ)),
                  image("rate-stars", "rate-stars", centred(640, 140, kOverlayZ)),
                  // Asked after fights and from the main menu's quit alike: it names no fight.
                  text("msg", "Enjoying Kunoichi?\nRate it and tell us\nwhat you think!", centred(640, 300, kLabelZ),
                       34, kTextCream + "FF", kTextInk + "FF"),
                  button("dislike", "btn-dislike", centred(400, 490), caption("NO", 30), "u1", "ic-btn-thumb-down"),
                  button("later", "btn-later", centred(640, 490), caption("LATER", 30), "u1", "ic-btn-clock"),
                  button("rate", "btn-rate-now", centred(880, 490), caption("RATE", 30), "u1", "ic-btn-star")});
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
