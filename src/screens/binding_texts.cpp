/*
 * Turns binding codes, actions and refusals into text for the player. Codes are split by
 * Key::isPad: pad buttons get their own table, keys the engine's name, and key caps a shortened
 * form of a few names. The refusal sentences are put together from those names and from the
 * bindings as they stand before any change.
 */
#include "screens/binding_texts.h"

#include "engine/scene/input.h"
#include "engine/scene/key_names.h"

namespace {

namespace Key = eng::KeyCode;

// Indexed by the value of BoundAction, so the order must follow that enum. A missing entry would
// compile as a null pointer, which cannot be made into a string.
constexpr const char* kActionTitles[kBoundActionCount] = {"Left",    "Right",   "Jump",    "Attack",  "Special",
                                                          "Skill 1", "Skill 2", "Skill 3", "Skill 4", "Pause"};

// A key or a button, as the player reads it.
std::string nameOf(int code) {
    return Key::isPad(code) ? BindingTexts::getPadButtonText(code) : std::string(eng::getKeyName(code));
}

} // namespace

std::string BindingTexts::getActionTitle(BoundAction action) { return kActionTitles[static_cast<int>(action)]; }

std::string BindingTexts::getKeyCapText(int code) {
    // Just these names are shortened; other codes come back with the engine's name unchanged.
    switch (code) {
    case Key::Escape: return "Esc";
    case Key::Space: return "Spc";
    case Key::Enter: return "Ent";
    case Key::Down: return "Dn";
    default: return std::string(eng::getKeyName(code));
    }
}

std::string BindingTexts::getPadButtonText(int code) {
    // Letters go by the button's position, so the south button reads "A" whatever is printed on
    // the pad in use.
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
    case Key::PadStickLeft: return "stick left";
    case Key::PadStickRight: return "stick right";
    case Key::PadStickUp: return "stick up";
    case Key::PadStickDown: return "stick down";
    default: return std::string(eng::getKeyName(code));
    }
}

std::string BindingTexts::getRefusalText(BindRefusal refusal, BoundAction action, int code,
                                         const ControlBindings& bindings) {
    const std::string name = nameOf(code);
    switch (refusal) {
    case BindRefusal::None: return {};
    case BindRefusal::UnknownCode: return "That key cannot be used in a fight";
    case BindRefusal::Fixed:
        if (code == Key::F3) return "F3 shows the training view; choose another key";
        if (code == Key::F11) return "F11 switches full screen; choose another key";
        // Each fixed code other than F3 and F11 ends up here, so a new fixed key needs its own
        // line above.
        return "The stick always walks; choose another button";
    case BindRefusal::ReservedForPause: return name + " always pauses";
    // Binding swaps codes, so the holder would receive what action has now on the same device. If
    // Pause is on Escape and the player presses J, which is Attack's, the sentence says that J is
    // Attack's, which would get Escape, kept for pausing.
    case BindRefusal::SwapTakesPause: {
        const std::optional<BoundAction> holder = bindings.findAction(code);
        const BindingDevice device = Key::isPad(code) ? BindingDevice::Pad : BindingDevice::Keyboard;
        const std::string held = nameOf(bindings.getCode(action, device));
        return name + " is " + (holder ? getActionTitle(*holder) : std::string("taken")) + "'s, which would get " +
               held + ", kept for pausing";
    }
    }
    // Reached only by a value outside the enum's cases; it gives an empty text, as None does.
    return {};
}
