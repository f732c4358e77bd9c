// ControlBindings: which keyboard key and which pad button the player has chosen for
// each fight action. Saved in the persistent store under "KEY_CONTROL_BINDINGS" as one
// text ("attack=S/Pad West;jump=A/Pad South;..."), so a change is committed whole or not
// at all. The menus keep their own keys; only the fight reads these.
// Escape and the pad's Start always pause, whatever is bound: they cannot be given to
// another action. The left stick always walks as well as what is bound to left/right.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "fight/fight_control.h"

// What a binding can drive: the fight controls a player has (Left .. Skill4) and pause.
enum class BoundAction : int { Left, Right, Jump, Attack, Special, Skill1, Skill2, Skill3, Skill4, Pause };
constexpr int kBoundActionCount = 10;

// "left", "right", "jump", "attack", "special", "skill1" .. "skill4", "pause".
std::string_view getBoundActionName(BoundAction action);
// The fight control an action drives; none for Pause.
std::optional<FightControl> getFightControl(BoundAction action);

enum class BindingDevice { Keyboard, Pad };

// Why a binding is refused.
enum class BindRefusal {
    None,             // it is allowed
    UnknownCode,      // no key or button this build names
    Fixed,            // F3 (training view), F11 (full screen) or the stick's sides (walking)
    ReservedForPause, // Escape or Start, for anything but pause
    SwapTakesPause,   // the action holding the code would be handed Escape or Start
};

class ControlBindings {
public:
    static constexpr const char* kKeyBindings = "KEY_CONTROL_BINDINGS";

    // The shipped keys and buttons: arrows, A jump, S attack, W special, Q E D F skills,
    // Escape pause; on the pad the d-pad, South, West, North, East, the shoulders and the
    // right trigger, Start.
    static ControlBindings getDefaults();

    // The saved bindings, the defaults for anything not saved. A saved name this build
    // does not know (or one for the wrong device, or one that would take Escape or Start
    // from pause) gives that action its default, with one line on stderr naming the
    // key; should that default already be taken, the device's whole table is the
    // default one. Main thread only.
    static ControlBindings loadSaved();
    // Commits these bindings to the store; false when it could not (they still apply).
    bool save() const;

    // The bindings the fight reads: loadSaved() at launch (applySaved), the Controls
    // screen's choice after. Main thread only.
    static const ControlBindings& getActive();
    static void setActive(const ControlBindings& bindings);
    static void applySaved();

    // The key or button of action on device (an eng::KeyCode).
    int getCode(BoundAction action, BindingDevice device) const;
    // The action bound to a key code on its device (pad codes are the pad's); for
    // Escape and Start always Pause; none when nothing is bound to it.
    std::optional<BoundAction> findAction(int keyCode) const;

    // Binds code (a key for the keyboard, a pad code for the pad) to action. An action
    // that had code takes action's previous one, so nothing is left unbound. Refused
    // (false, nothing changes) for an unknown code, F3, F11, the stick's sides, Escape
    // or Start for anything but pause, and a swap that would hand them to another action.
    bool bind(BoundAction action, int keyCode);
    // What bind(action, keyCode) would say: None when it would bind.
    BindRefusal checkBind(BoundAction action, int keyCode) const;
    void resetToDefaults();

    // The saved text form, and its reading; the reading keeps this table for anything
    // missing and tells each fault to problems (one line each) when given.
    std::string toText() const;
    void readText(std::string_view text, std::string* problems = nullptr);

    bool operator==(const ControlBindings& o) const { return keys_ == o.keys_ && pads_ == o.pads_; }

private:
    std::array<int, kBoundActionCount> keys_{};
    std::array<int, kBoundActionCount> pads_{};
};
