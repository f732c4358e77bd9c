// MenuFocus: plays a screen without a pointer. Arrow keys, a pad's d-pad or left stick
// move a highlight between the screen's tappable widgets; Enter, Space or the pad's
// South button taps the highlighted one (down on the press, up on the release, at its
// centre, so it acts exactly as a finger would); the pad's East and Back buttons are
// the back key. On a slider the sideways arrows set it, 10 percent a press. Nothing
// shows until the first such key: pointer players never see it.
//
// Every screen but the fight owns one (the fight's keys walk and strike instead). It
// is a child of its screen, drawn above the widgets.
#pragma once

#include "engine/scene/node.h"
#include "engine/ui/focus_navigation.h"

class MenuFocus : public eng::Node {
public:
    static constexpr const char* kName = "menuFocus";
    // Far above the ids of the mouse (0) and fingers (1, 2, ...).
    static constexpr int kTouchId = 1 << 20;

    static eng::RefPtr<MenuFocus> create();

    // The screen's keys. True when the key was a focus key and was used: the caller
    // stops it there. The back buttons of a pad are left to the caller (isBackKey).
    bool onKeyPressed(int keyCode);
    bool onKeyReleased(int keyCode);
    static bool isBackKey(int keyCode);

    // The highlighted widget, or null (none yet, or it went away).
    eng::Widget* getFocused() const;

    void update(float dt) override;

protected:
    MenuFocus() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    eng::Node* screen() const { return getParent(); }
    // The focus is kept only while its widget can still take a tap.
    void dropFocusIfGone();
    void move(eng::FocusDirection direction);
    void placeHighlight();

    eng::RefPtr<eng::Widget> focused_;
    bool pressing_ = false;
    eng::Vec2 pressedAt_;
    eng::Node* frame_[4] = {}; // the highlight's four edges
};
