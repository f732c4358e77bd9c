// Widget: the base of the touchable UI pieces (buttons, images, texts, lists).
//
// Touches: each widget owns one swallowing one-by-one TouchListener. A touch that
// begins inside the widget's world box (and inside every clipping ancestor) while the
// widget is touch-enabled, enabled and visible is claimed: the widget looks pressed
// while the finger stays inside, and a release inside is a tap (releaseUpEvent), a
// release outside a cancel. Every step is also offered to the ancestor widgets
// (interceptTouchEvent), which is how a scrolling list takes a drag away from the
// button under the finger (the widget then gets Canceled and ignores that touch).
// A widget that leaves the running tree (removed, or frozen with its screen) while it
// holds a touch gets Canceled too, and ignores the rest of that touch.
//
// Handlers may remove the widget or replace the whole screen: the widget is held
// alive until its handlers return.
#pragma once

#include <functional>

#include "engine/scene/input.h"
#include "engine/scene/node.h"

namespace eng {

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Canceled = 3 };

// Where a widget's picture name points: a picture file, or a frame of SpriteFrameCache.
enum class TextureResType { Local = 0, Plist = 1 };

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    static RefPtr<Widget> create();
    bool init() override;

    // Off by default, except on buttons and lists.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores taps and releaseUpEvent(). setEnabled also sets the
    // bright (look) flag to the same value.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // false: the widget looks disabled (buttons grey out) without changing isEnabled.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return pressed_; }

    // Both replace an earlier handler; an empty function removes it.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // The release step of a tap: fires the Ended touch handler, then the click
    // handler. Does nothing while the widget (or an ancestor) is hidden or the widget
    // is disabled. Code calls it to simulate a tap; overrides call the base.
    virtual void releaseUpEvent();
    // The touch was given up (released outside, taken by a scrolling parent, or
    // cancelled by the system): fires the Canceled touch handler.
    virtual void cancelUpEvent();

    // Inside the world box and inside the box of every clipping ancestor.
    bool hitTest(Vec2 worldPoint) const;

    // Children (and their subtrees) are drawn only inside this widget's content box.
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    // Called on every ancestor widget, nearest first, for each step of a touch a
    // descendant claimed. Default: nothing.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);
    // A parent takes the current touch away (e.g. it became a scroll): unpressed look,
    // Canceled fired, the rest of that touch is only passed on to the ancestors.
    void cancelTouchByParent();

    void onExit() override;
    void beforeVisitChildren(Renderer& renderer, const Affine& worldTransform) override;
    void afterVisitChildren(Renderer& renderer, const Affine& worldTransform) override;

protected:
    Widget() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

    // Each step of a touch this widget claimed itself (before its own handling).
    virtual void onTouchStep(TouchEventType /*type*/, const Touch& /*touch*/) {}
    // Look hooks: the pressed or bright state changed.
    virtual void onPressStateChanged() {}
    virtual void onBrightStateChanged() {}
    void setHighlighted(bool pressed);
    void fireTouchEvent(TouchEventType type);

private:
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch, bool cancelled);
    void propagateToAncestors(TouchEventType type, const Touch& touch);

    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool pressed_ = false;
    bool clipping_ = false;
    bool tracking_ = false;       // a touch claimed by this widget is under way
    bool stolen_ = false;         // ... and a parent took it over
    int touchId_ = 0;
};

} // namespace eng
