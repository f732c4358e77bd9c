#include "screens/help_layer.h"

#include <string>

#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/scene/key_names.h"
#include "engine/ui/button.h"
#include "fight/control_bindings.h"
#include "screens/screen_widgets.h"

namespace {

namespace Key = eng::KeyCode;

// A key as its cap shows it: the layout's caps are small, so Escape is "Esc".
std::string capText(int code) {
    if (code == Key::Escape) return "Esc";
    return std::string(eng::getKeyName(code));
}

// A pad button as the help line names it: the letters and shoulders printed on the common pads.
std::string padText(int code) {
    switch (code) {
    case Key::PadSouth: return "A";
    case Key::PadEast: return "B";
    case Key::PadWest: return "X";
    case Key::PadNorth: return "Y";
    case Key::PadLeftShoulder: return "LB";
    case Key::PadRightShoulder: return "RB";
    case Key::PadLeftTrigger: return "LT";
    case Key::PadRightTrigger: return "RT";
    case Key::PadBack: return "Back";
    case Key::PadStart: return "Start";
    case Key::PadDpadUp: return "d-pad up";
    case Key::PadDpadDown: return "d-pad down";
    case Key::PadDpadLeft: return "d-pad left";
    case Key::PadDpadRight: return "d-pad right";
    default: {
        std::string name(eng::getKeyName(code));
        return name.rfind("Pad ", 0) == 0 ? name.substr(4) : name;
    }
    }
}

// The layout's key caps show the shipped keys; the player's own replace them. The arrow
// caps of the walk row are pictures and stay.
void showBindings(eng::Node& screen) {
    const ControlBindings& b = ControlBindings::getActive();
    const auto key = [&b](BoundAction a) { return capText(b.getCode(a, BindingDevice::Keyboard)); };
    const auto pad = [&b](BoundAction a) { return padText(b.getCode(a, BindingDevice::Pad)); };
    const auto set = [&screen](const std::string& name, const std::string& text) {
        if (eng::Node* n = screen.getChildByName(name)) ScreenWidgets::setText(n, text);
    };
    set("key1-0-text", key(BoundAction::Attack));
    set("key2-0-text", key(BoundAction::Jump));
    for (int i = 0; i < 4; ++i)
        set("key3-" + std::to_string(i) + "-text", key(static_cast<BoundAction>(static_cast<int>(BoundAction::Skill1) + i)));
    set("key4-0-text", key(BoundAction::Special));
    set("key5-0-text", key(BoundAction::Pause));

    const bool dpadWalks = b.getCode(BoundAction::Left, BindingDevice::Pad) == Key::PadDpadLeft &&
                           b.getCode(BoundAction::Right, BindingDevice::Pad) == Key::PadDpadRight;
    const std::string walk =
        dpadWalks ? "stick or d-pad walks" : "stick, " + pad(BoundAction::Left) + " and " + pad(BoundAction::Right) + " walk";
    set("pad0", "Pad: " + walk + ", " + pad(BoundAction::Attack) + " attacks, " + pad(BoundAction::Jump) + " jumps,");
    std::string pause = pad(BoundAction::Pause);
    pause = pause == "Start" ? "Start pauses" : pause + " or Start pauses";
    set("pad1", pad(BoundAction::Special) + " special, " + pad(BoundAction::Skill1) + ", " + pad(BoundAction::Skill2) +
                    ", " + pad(BoundAction::Skill3) + " and " + pad(BoundAction::Skill4) + " skills, " + pause);
}

} // namespace

eng::RefPtr<HelpLayer> HelpLayer::create() {
    return eng::create<HelpLayer>();
}

bool HelpLayer::init() {
    if (!BaseLayer::init()) return false;
    if (auto* back = dynamic_cast<eng::Button*>(getChildByName(kBackButtonName))) {
        auto& director = eng::Director::getInstance();
        back->ignoreContentAdaptWithSize(false);
        back->setZoomScale(0.f);
        back->setAnchorPoint({0.f, 0.f});
        back->setPosition(director.getVisibleOrigin());
        back->setContentSize(director.getVisibleSize());
    }
    showBindings(*this);
    return true;
}
