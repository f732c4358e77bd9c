// ListView: a vertically scrolling list of items stacked from the top, clipped to
// its box, with bounce.
//
// Items are any nodes (typically RowLayouts), placed top to bottom at their
// bounding-box size, margin points apart, left-aligned. A finger on the list (on
// an item's button too) first goes to what it touches; once it has moved more than
// kScrollThreshold points from where it began, it becomes a scroll: the list follows
// the finger and the button under it is canceled (no click). Past either end the
// content follows the finger at half speed (with bounce on; else it stops at the
// end) and, on release, springs back to the end in kBounceDuration (ease-out).
#pragma once

#include <vector>

#include "engine/ui/widget.h"

namespace eng {

class ListView : public Widget {
public:
    static constexpr float kScrollThreshold = 10.f;     // points a finger moves before it scrolls
    static constexpr float kBounceDuration = 0.3f;      // seconds back to the edge
    static constexpr float kOverscrollResistance = 0.5f; // finger-to-content ratio past the ends

    static RefPtr<ListView> create(Size size = Size());
    bool init() override { return init(Size()); }
    bool init(Size size);

    void pushBackItem(const RefPtr<Node>& item);
    void removeItem(std::size_t index);
    void removeAllItems();
    const std::vector<RefPtr<Node>>& getItems() const { return items_; }
    Node* getItem(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // Space between items, points.
    void setItemsMargin(float points);
    float getItemsMargin() const { return margin_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setContentSize(Size size) override;

    // The moving container of the items.
    Node* getInnerContainer() const { return inner_.get(); }
    // How far the content is scrolled down from the top: 0 at the top, getMaxScroll()
    // at the bottom, outside that range while overscrolled.
    float getScrollOffset() const;
    float getMaxScroll() const;
    void jumpToTop();
    void jumpToBottom();
    // Jumps so that item index is at the top (as far as the range allows).
    void jumpToItem(std::size_t index);
    bool isScrolling() const { return scrolling_; }
    bool isBouncing() const { return bouncing_; }

    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

protected:
    ListView() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

    void onTouchStep(TouchEventType type, const Touch& touch) override;

private:
    void handleTouch(TouchEventType type, Widget* sender, const Touch& touch);
    void doLayout();
    void setScrollOffset(float offset);
    void dragBy(float dy);
    void startBounce();
    void stopBounce();

    RefPtr<Node> inner_;
    std::vector<RefPtr<Node>> items_;
    float margin_ = 0.f;
    bool bounce_ = true;
    bool dragging_ = false;
    bool scrolling_ = false;
    bool bouncing_ = false;
    int touchId_ = 0;
    float bounceFrom_ = 0.f, bounceTo_ = 0.f, bounceTime_ = 0.f;
};

} // namespace eng
