#include "engine/ui/parallax_node.h"

#include <algorithm>

namespace eng {

RefPtr<ParallaxNode> ParallaxNode::create() { return eng::create<ParallaxNode>(); }

void ParallaxNode::addChild(const RefPtr<Node>& child, int z, Vec2 ratio, Vec2 offset) {
    if (!child || child->getParent()) return;
    Node::addChild(child, z);
    entries_.push_back({child.get(), ratio, offset});
    updatePositions();
}

void ParallaxNode::removeParallaxChild(Node* child, bool cleanup) {
    std::erase_if(entries_, [child](const Entry& e) { return e.child == child; });
    removeChild(child, cleanup);
}

void ParallaxNode::updatePositions() {
    Vec2 absolute;
    for (const Node* n = this; n; n = n->getParent()) absolute += n->getPosition();
    // A child removed through plain removeChild no longer has us as parent; forget it
    // before touching it (it may be gone).
    const auto& kids = getChildren();
    std::erase_if(entries_, [&kids](const Entry& e) {
        return std::none_of(kids.begin(), kids.end(), [&e](const RefPtr<Node>& k) { return k.get() == e.child; });
    });
    for (const Entry& e : entries_) {
        e.child->setPosition(e.offset.x + absolute.x * (e.ratio.x - 1.f),
                             e.offset.y + absolute.y * (e.ratio.y - 1.f));
    }
}

void ParallaxNode::beforeVisitChildren(Renderer&, const Affine&) { updatePositions(); }

} // namespace eng
