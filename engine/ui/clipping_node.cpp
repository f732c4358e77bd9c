#include "engine/ui/clipping_node.h"

namespace eng {

RefPtr<ClippingNode> ClippingNode::create(Size size) { return eng::create<ClippingNode>(size); }

bool ClippingNode::init(Size size) {
    if (!Widget::init()) return false;
    setContentSize(size);
    setClippingEnabled(true);
    return true;
}

} // namespace eng
