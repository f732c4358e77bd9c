// TouchHud: the touch controls of a HUD built from the "Game" layout, each with the
// pictures that go with it (its look, pressed look, ready ring, cooldown cover, the
// special's hint), placed and sized from a TouchLayout and faded by its opacity. The
// fight and the touch layout editor both show their HUD through it, so the editor
// shows exactly what the next fight will. A left-handed layout mirrors the status
// pictures too (her bars and gold, the foes' count, the boss's bar and face), so the
// avatar, now top right, keeps clear of the boss's face. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/scene/geometry.h"
#include "fight/touch_layout.h"

namespace eng {
class Node;
class Widget;
} // namespace eng

class TouchHud {
public:
    // The HUD's widget that takes a control's taps.
    static const char* getTouchName(TouchControl control);

    // Finds each control's nodes in hud (the layer the "Game" layout was built into,
    // with the avatar "avatar" and any boss face "boss-face" already added), the status
    // pictures, and sizes the held controls' touch boxes
    // from their pressed looks as the layout means them. Missing widgets are skipped.
    void collect(eng::Node* hud);
    // Adds a picture the caller made to a control's group (a skill's cooldown cover).
    void addPicture(TouchControl control, eng::Node* picture);

    // Moves and scales every group so that its touch box is layout's box on a screen
    // visibleHeight high, sets the groups' opacity, and mirrors the status pictures
    // across the canvas's middle when the layout is left-handed. Can be called again with
    // another layout; it always starts from where the "Game" layout put them.
    void place(const TouchLayout& layout, float visibleHeight);

    // The widget that takes a control's taps; null when the HUD lacks it.
    eng::Widget* getTouchWidget(TouchControl control) const;
    // The touch box where the "Game" layout put it, in the HUD's points (y up); an empty
    // rectangle when the HUD lacks the control.
    eng::Rect getLayoutBox(TouchControl control) const;
    // The touch box now, in the HUD's points.
    eng::Rect getBox(TouchControl control) const;

private:
    struct Member {
        eng::Node* node = nullptr;
        eng::Vec2 position;   // as the layout put it
        eng::Vec2 scale;
        std::uint8_t opacity = 255;
    };
    struct Status {
        eng::Node* node = nullptr;
        eng::Vec2 position; // as the layout put it
        eng::Vec2 anchor;
    };
    struct Group {
        eng::Widget* touch = nullptr;
        eng::Rect layoutBox;
        std::vector<Member> members;
    };
    void addMember(Group& group, eng::Node* node);

    std::array<Group, kTouchControlCount> groups_{};
    std::vector<Status> status_;
};
