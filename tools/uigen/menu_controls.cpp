// The controls screen: every fight action as a button, with its key and pad button
// beside it, in two columns on the large panel; a line that says what happened, reset
// and close. The screen fills the key and pad texts with the player's own bindings.
#include "uigen/output.h"
#include "uigen/registry.h"
#include "uigen/style.h"

namespace uigen {
namespace {

using namespace style;

constexpr int kBindW = 230, kBindH = 64; // an action's button
constexpr float kRowTop = 196, kRowStep = 78;
constexpr float kColumnLeft[2] = {100, 660};
constexpr float kKeyDx = 300, kPadDx = 450; // the key and pad texts' centres, from a column's left

bool writeControlsPictures(Output& out) {
    return writeButton(out, "images/menu/btn-bind",
                       [](bool p) { return button(kBindW, kBindH, kIndigo.lighter(0.1), p); });
}

eng::ValueMap controlsScene() {
    struct Action {
        const char* name; // the bindings' own name of the action
        const char* title;
    };
    const Action actions[] = {{"left", "Left"},      {"right", "Right"},     {"jump", "Jump"},
                              {"attack", "Attack"},  {"special", "Special"}, {"skill1", "Skill 1"},
                              {"skill2", "Skill 2"}, {"skill3", "Skill 3"},  {"skill4", "Skill 4"},
                              {"pause", "Pause"}};
    const std::string cream = kTextCream + "FF", ink = kTextInk + "FF";
    eng::ValueVector e{image("panel", "panel-large", centred(640, 360, kPanelZ)),
                       text("title", "Controls", centred(640, 88, kLabelZ), 48, kTextGold + "FF", ink)};
    for (int column = 0; column < 2; ++column) {
        const float x = kColumnLeft[column];
        const std::string n = std::to_string(column);
        e.push_back(text("key-head" + n, "Key", centred(x + kKeyDx, 146, kLabelZ), 28, kTextGold + "FF", ink));
        e.push_back(text("pad-head" + n, "Pad", centred(x + kPadDx, 146, kLabelZ), 28, kTextGold + "FF", ink));
    }
    for (int i = 0; i < 10; ++i) {
        const float x = kColumnLeft[i / 5];
        const float y = kRowTop + kRowStep * float(i % 5);
        const std::string name = actions[i].name;
        e.push_back(button("bind-" + name, "btn-bind", centred(x + kBindW / 2.f, y), caption(actions[i].title, 30), "u1"));
        e.push_back(text(name + "-key", "Key", centred(x + kKeyDx, y - 2, kLabelZ), 28, cream, ink));
        e.push_back(text(name + "-pad", "Pad", centred(x + kPadDx, y - 2, kLabelZ), 26, cream, ink));
    }
    e.push_back(text("status", "Choose an action, then press its new key or pad button", centred(640, 566, kLabelZ),
                     26, cream, ink));
    e.push_back(button("reset", "btn-gold", centred(640, 626), caption("RESET", 30), "u1"));
    e.push_back(button("back", "btn-close", centred(1196, 72, kOverlayZ), {}, "u1"));
    return scene("Controls", "", std::move(e));
}

const Registration pictures(PictureRecipe{"controls", writeControlsPictures});
const Registration controls(SceneRecipe{36, "Controls", controlsScene});

} // namespace
} // namespace uigen
