#include "engine/ui/row_layout.h"

#include <algorithm>

namespace eng {

RefPtr<RowLayout> RowLayout::create(Size size, float spacing) { return eng::create<RowLayout>(size, spacing); }

bool RowLayout::init(Size size, float spacing) {
    if (!Widget::init()) return false;
    spacing_ = spacing;
    setContentSize(size);
    return true;
}

void RowLayout::addItem(const RefPtr<Node>& item) {
    if (!item || item->getParent()) return;
    items_.push_back(item);
    addChild(item);
    doLayout();
}

void RowLayout::removeAllItems() {
    for (auto& item : items_) removeChild(item.get());
    items_.clear();
}

void RowLayout::setSpacing(float points) {
    spacing_ = points;
    doLayout();
}

void RowLayout::setContentSize(Size size) {
    Widget::setContentSize(size);
    doLayout();
}

void RowLayout::doLayout() {
    // Items removed behind our back are dropped from the row.
    std::erase_if(items_, [this](const RefPtr<Node>& item) { return item->getParent() != this; });
    const float top = getContentSize().height;
    float x = 0.f;
    for (auto& item : items_) {
        const Rect box = item->getBoundingBox();
        const Vec2 pos = item->getPosition();
        // Move the item so that its box's left edge is at x and its top at the row's top.
        item->setPosition(pos.x + (x - box.getMinX()), pos.y + (top - box.getMaxY()));
        x += box.size.width + spacing_;
    }
}

} // namespace eng
