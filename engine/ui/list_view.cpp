#include "engine/ui/list_view.h"

#include <algorithm>

namespace eng {

namespace {
constexpr const char* kBounceKey = "eng.listView.bounce";
} // namespace

RefPtr<ListView> ListView::create(Size size) { return eng::create<ListView>(size); }

bool ListView::init(Size size) {
    if (!Widget::init()) return false;
    inner_ = Node::create();
    Node::addChild(inner_);
    setTouchEnabled(true);
    setClippingEnabled(true);
    setContentSize(size);
    return true;
}

void ListView::pushBackItem(const RefPtr<Node>& item) {
    if (!item || item->getParent()) return;
    items_.push_back(item);
    inner_->addChild(item);
    doLayout();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) return;
    RefPtr<Node> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    inner_->removeChild(item.get());
    doLayout();
}

void ListView::removeAllItems() {
    std::vector<RefPtr<Node>> old;
    old.swap(items_);
    for (auto& item : old) inner_->removeChild(item.get());
    doLayout();
}

void ListView::setItemsMargin(float points) {
    margin_ = points;
    doLayout();
}

void ListView::setContentSize(Size size) {
    Widget::setContentSize(size);
    if (inner_) doLayout();
}

float ListView::getScrollOffset() const {
    // The inner container's top sits at the view's top when scrolled to the top.
    const float viewH = getContentSize().height;
    return inner_->getPositionY() + inner_->getContentSize().height - viewH;
}

float ListView::getMaxScroll() const {
    return std::max(0.f, inner_->getContentSize().height - getContentSize().height);
}

void ListView::setScrollOffset(float offset) {
    const float viewH = getContentSize().height;
    inner_->setPosition(0.f, offset + viewH - inner_->getContentSize().height);
}

void ListView::jumpToTop() {
    stopBounce();
    setScrollOffset(0.f);
}

void ListView::jumpToBottom() {
    stopBounce();
    setScrollOffset(getMaxScroll());
}

void ListView::jumpToItem(std::size_t index) {
    if (index >= items_.size()) return;
    const float itemTop = items_[index]->getBoundingBox().getMaxY();
    stopBounce();
    setScrollOffset(std::clamp(inner_->getContentSize().height - itemTop, 0.f, getMaxScroll()));
}

void ListView::doLayout() {
    // Items removed behind our back are dropped from the list.
    std::erase_if(items_, [this](const RefPtr<Node>& item) { return item->getParent() != inner_.get(); });
    const float keptOffset = inner_->getContentSize().height > 0.f ? getScrollOffset() : 0.f;
    const Size view = getContentSize();
    float total = 0.f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        total += items_[i]->getBoundingBox().size.height + (i > 0 ? margin_ : 0.f);
    }
    // At least the view's height, so a short list stays at the top.
    const float innerH = std::max(total, view.height);
    inner_->setContentSize(Size(view.width, innerH));
    float top = innerH;
    for (auto& item : items_) {
        const Rect box = item->getBoundingBox();
        const Vec2 pos = item->getPosition();
        item->setPosition(pos.x - box.getMinX(), pos.y + (top - box.getMaxY()));
        top -= box.size.height + margin_;
    }
    if (!dragging_ && !bouncing_) {
        setScrollOffset(std::clamp(keptOffset, 0.f, getMaxScroll()));
    } else {
        setScrollOffset(keptOffset);
    }
}

void ListView::onTouchStep(TouchEventType type, const Touch& touch) { handleTouch(type, nullptr, touch); }

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    handleTouch(type, sender, touch);
}

void ListView::handleTouch(TouchEventType type, Widget* sender, const Touch& touch) {
    if (type == TouchEventType::Began) {
        if (dragging_ && touch.id != touchId_) return;  // one finger scrolls at a time
        dragging_ = true;
        scrolling_ = false;
        touchId_ = touch.id;
        stopBounce();
        return;
    }
    if (!dragging_ || touch.id != touchId_) return;
    if (type == TouchEventType::Moved) {
        if (!scrolling_) {
            if (touch.location.getDistance(touch.startLocation) <= kScrollThreshold) return;
            scrolling_ = true;
            if (sender) sender->cancelTouchByParent();
            // Catch up with the finger from where it began.
            dragBy(touch.location.y - touch.startLocation.y);
            return;
        }
        if (sender) sender->cancelTouchByParent();
        dragBy(touch.location.y - touch.previousLocation.y);
        return;
    }
    dragging_ = false;
    scrolling_ = false;
    startBounce();
}

void ListView::dragBy(float dy) {
    // A finger moving up moves the content up: further down the list.
    const float offset = getScrollOffset();
    const float maxScroll = getMaxScroll();
    float next = offset + dy;
    if (!bounce_) {
        next = std::clamp(next, 0.f, maxScroll);
    } else if (next < 0.f || next > maxScroll) {
        // Only the part of the move beyond the end is damped.
        const float edge = next < 0.f ? 0.f : maxScroll;
        const float inside = (offset < 0.f || offset > maxScroll) ? offset : edge;
        next = inside + (next - inside) * kOverscrollResistance;
    }
    setScrollOffset(next);
}

void ListView::startBounce() {
    const float offset = getScrollOffset();
    const float target = std::clamp(offset, 0.f, getMaxScroll());
    if (offset == target) return;
    bouncing_ = true;
    bounceFrom_ = offset;
    bounceTo_ = target;
    bounceTime_ = 0.f;
    schedule(kBounceKey, [this](float dt) {
        bounceTime_ += dt;
        const float t = std::min(bounceTime_ / kBounceDuration, 1.f);
        const float eased = 1.f - (1.f - t) * (1.f - t);
        setScrollOffset(bounceFrom_ + (bounceTo_ - bounceFrom_) * eased);
        if (t >= 1.f) stopBounce();
    });
}

void ListView::stopBounce() {
    if (!bouncing_) return;
    bouncing_ = false;
    unschedule(kBounceKey);
}

} // namespace eng
