// RowLayout: a container of fixed size that lines its items up from the left edge,
// spacing points apart, each item's top at the row's top (a row of a list).
#pragma once

#include <vector>

#include "engine/ui/widget.h"

namespace eng {

class RowLayout : public Widget {
public:
    static RefPtr<RowLayout> create(Size size = Size(), float spacing = 0.f);
    bool init() override { return init(Size(), 0.f); }
    bool init(Size size, float spacing);

    // Appends item as a child placed after the previous items.
    void addItem(const RefPtr<Node>& item);
    void removeAllItems();
    const std::vector<RefPtr<Node>>& getItems() const { return items_; }
    void setSpacing(float points);
    float getSpacing() const { return spacing_; }
    void setContentSize(Size size) override;
    // Places the items again (after an item changed its size).
    void doLayout();

protected:
    RowLayout() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    std::vector<RefPtr<Node>> items_;
    float spacing_ = 0.f;
};

} // namespace eng
