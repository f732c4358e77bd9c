// Names of the key codes, as a saved setting or a screen shows them: "A" .. "Z",
// "0" .. "9", "Left", "Right", "Up", "Down", "Space", "Enter", "Escape", "F3", "F11",
// and the pad's "Pad South", "Pad East", ... "Pad Stick Down".
#pragma once

#include <string_view>

namespace eng {

// The name of a code; empty for a code this layer does not know (None among them).
std::string_view getKeyName(int keyCode);
// The code of a name (exact, as getKeyName gives it); KeyCode::None for an unknown name.
int findKeyCode(std::string_view name);

} // namespace eng
