#include "engine/scene/key_names.h"

#include <utility>

#include "engine/scene/input.h"

namespace eng {

namespace {

using namespace KeyCode;

// Every named code but letters and digits, which are named by their character.
constexpr std::pair<int, std::string_view> kNamedCodes[] = {
    {Back, "Escape"},
    {Enter, "Enter"},
    {Space, "Space"},
    {Left, "Left"},
    {Right, "Right"},
    {Up, "Up"},
    {Down, "Down"},
    {F3, "F3"},
    {F11, "F11"},
    {PadSouth, "Pad South"},
    {PadEast, "Pad East"},
    {PadWest, "Pad West"},
    {PadNorth, "Pad North"},
    {PadBack, "Pad Back"},
    {PadStart, "Pad Start"},
    {PadLeftShoulder, "Pad Left Shoulder"},
    {PadRightShoulder, "Pad Right Shoulder"},
    {PadLeftTrigger, "Pad Left Trigger"},
    {PadRightTrigger, "Pad Right Trigger"},
    {PadDpadUp, "Pad Up"},
    {PadDpadDown, "Pad Down"},
    {PadDpadLeft, "Pad Left"},
    {PadDpadRight, "Pad Right"},
    {PadStickLeft, "Pad Stick Left"},
    {PadStickRight, "Pad Stick Right"},
    {PadStickUp, "Pad Stick Up"},
    {PadStickDown, "Pad Stick Down"},
};

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";

} // namespace

std::string_view getKeyName(int code) {
    if (code >= A && code < A + static_cast<int>(kLetters.size())) return kLetters.substr(code - A, 1);
    if (code >= Digit0 && code <= Digit9) return kDigits.substr(code - Digit0, 1);
    for (const auto& [c, name] : kNamedCodes)
        if (c == code) return name;
    return {};
}

int findKeyCode(std::string_view name) {
    if (name.size() == 1) {
        if (std::size_t i = kLetters.find(name[0]); i != std::string_view::npos) return A + static_cast<int>(i);
        if (std::size_t i = kDigits.find(name[0]); i != std::string_view::npos) return Digit0 + static_cast<int>(i);
    }
    for (const auto& [c, n] : kNamedCodes)
        if (n == name) return c;
    return None;
}

} // namespace eng
