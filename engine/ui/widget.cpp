#include "engine/ui/widget.h"

#include "engine/render/renderer.h"

namespace eng {

RefPtr<Widget> Widget::create() { return eng::create<Widget>(); }

bool Widget::init() {
    auto listener = TouchListener::create();
    listener->swallowTouches = true;
    // The listener belongs to this node and dies with it, so `this` stays valid.
    listener->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener->onTouchEnded = [this](const Touch& t) { onTouchEnded(t, false); };
    listener->onTouchCancelled = [this](const Touch& t) { onTouchEnded(t, true); };
    addEventListener(listener);
    return true;
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) setHighlighted(false);
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onBrightStateChanged();
}

void Widget::setHighlighted(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    onPressStateChanged();
}

bool Widget::hitTest(Vec2 worldPoint) const {
    if (!containsWorldPoint(worldPoint)) return false;
    for (const Node* p = getParent(); p; p = p->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(p);
        if (w && w->clipping_ && !w->containsWorldPoint(worldPoint)) return false;
    }
    return true;
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // A copy: the handler may replace itself.
    TouchCallback callback = touchCallback_;
    callback(this, type);
}

void Widget::releaseUpEvent() {
    if (!enabled_ || !isVisibleInTree()) return;
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Ended);
    if (clickCallback_) {
        ClickCallback callback = clickCallback_;
        callback(this);
    }
}

void Widget::cancelUpEvent() {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::cancelTouchByParent() {
    if (!tracking_ || stolen_) return;
    stolen_ = true;
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, const Touch&) {}

void Widget::propagateToAncestors(TouchEventType type, const Touch& touch) {
    for (RefPtr<Node> p(getParent()); p; p = RefPtr<Node>(p->getParent())) {
        if (auto* w = dynamic_cast<Widget*>(p.get())) w->interceptTouchEvent(type, this, touch);
    }
}

bool Widget::onTouchBegan(const Touch& touch) {
    // A new touch takes over from an earlier one whose end never arrived (the
    // dispatcher drops the end of a touch while its widget is hidden).
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !hitTest(touch.location)) return false;
    tracking_ = true;
    stolen_ = false;
    touchId_ = touch.id;
    setHighlighted(true);
    onTouchStep(TouchEventType::Began, touch);
    propagateToAncestors(TouchEventType::Began, touch);
    if (!stolen_) fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    onTouchStep(TouchEventType::Moved, touch);
    propagateToAncestors(TouchEventType::Moved, touch);
    if (stolen_ || !tracking_) return;
    setHighlighted(hitTest(touch.location));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& touch, bool cancelled) {
    if (!tracking_ || touch.id != touchId_) return;
    tracking_ = false;
    const bool stolen = stolen_;
    onTouchStep(cancelled ? TouchEventType::Canceled : TouchEventType::Ended, touch);
    propagateToAncestors(cancelled ? TouchEventType::Canceled : TouchEventType::Ended, touch);
    if (stolen) return;
    if (!cancelled && enabled_ && hitTest(touch.location)) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onExit() {
    // Frozen or removed, the widget never hears the rest of its touch: give it up
    // as a cancel, so a held control lets go and a tap never completes.
    const bool wasTracking = tracking_ && !stolen_;
    tracking_ = false;
    setHighlighted(false);
    Node::onExit();
    if (wasTracking) cancelUpEvent();
}

void Widget::beforeVisitChildren(Renderer& renderer, const Affine& worldTransform) {
    if (clipping_) renderer.pushClip(worldTransform.applyToRect(Rect({0.f, 0.f}, getContentSize())));
}

void Widget::afterVisitChildren(Renderer& renderer, const Affine&) {
    if (clipping_) renderer.popClip();
}

} // namespace eng
