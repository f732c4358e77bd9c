// ControlsLayer: the player's keys and pad buttons for the fight, over the settings
// screen. Every fight action is a button ("bind-left" .. "bind-pause", the bindings'
// own action names) with its key ("<action>-key") and pad button ("<action>-pad")
// beside it. Tapping an action (or choosing it with the menu keys) waits for the new
// key or button: the next key binds the keyboard, the next pad button the pad, through
// ControlBindings (a key another action had swaps with it), and the choice is saved at
// once. Escape and Start end the wait (they bind only pause's); a key that cannot be
// bound says why in "status" and the wait goes on. "reset" brings back the shipped
// bindings; "back" (and the back keys, while nothing is awaited) returns to settings.
// Layout "Controls". Main thread only.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "app/base_layer.h"
#include "fight/control_bindings.h"

class ControlsLayer : public BaseLayer {
public:
    static constexpr const char* kStatusName = "status";
    static constexpr const char* kResetName = "reset";

    static eng::RefPtr<ControlsLayer> create();

    std::string getSceneName() const override { return "Controls"; }
    bool isPopup() const override { return true; }

    // The action whose new key is awaited, or none.
    std::optional<BoundAction> getAwaited() const { return awaited_; }
    // The action's button and texts: "bind-attack", "attack-key", "attack-pad".
    static std::string getButtonName(BoundAction action);

protected:
    ControlsLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void awaitKey(BoundAction action);
    void endWait();
    // A key or pad button pressed while a key is awaited.
    void takeKey(int code);
    void apply(const ControlBindings& bindings, const std::string& status);
    void showBindings();
    void setStatus(const std::string& text);

    std::optional<BoundAction> awaited_;
    std::set<int> swallowed_; // presses taken for a binding: their releases go no further
};
