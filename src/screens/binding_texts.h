// How the screens name the player's bindings: the fight actions by their titles, keys
// as a key cap shows them and pad buttons by the letters printed on the common pads.
#pragma once

#include <string>

#include "fight/control_bindings.h"

namespace BindingTexts {

// "Left", "Right", "Jump", "Attack", "Special", "Skill 1" .. "Skill 4", "Pause".
std::string getActionTitle(BoundAction action);
// A key's name as a small cap holds it (at most three letters): "Esc", "Spc", "Ent",
// "Up", "Dn", a letter or digit; the arrows Left and Right are drawn, not written.
std::string getKeyCapText(int keyCode);
// A pad button: "A", "B", "X", "Y", "LB", "RB", "LT", "RT", "Back", "Start", "d-pad up",
// ..., "stick up".
std::string getPadButtonText(int padCode);
// Why a binding was refused, as a sentence for the player.
std::string getRefusalText(BindRefusal refusal, BoundAction action, int code, const ControlBindings& bindings);

} // namespace BindingTexts
