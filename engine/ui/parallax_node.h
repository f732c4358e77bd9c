// ParallaxNode: children that scroll at their own speed when the world moves.
//
// The rule: with P the parallax node's absolute position (its own position plus
// those of all its ancestors, e.g. moved by a camera Follow on its parent), a child
// added with ratio r and offset o sits at o + P * (r - 1) in the parallax node. On
// screen it then moves by P * r: ratio 1 moves with the world, 0.5 at half speed,
// 0 stays put. Positions are refreshed each time the node is drawn, and by
// updatePositions().
#pragma once

#include <vector>

#include "engine/scene/input.h"
#include "engine/scene/node.h"

namespace eng {

class ParallaxNode : public Node {
public:
    static RefPtr<ParallaxNode> create();

    // Adds child (z as Node::addChild) with its ratio and offset (design points).
    void addChild(const RefPtr<Node>& child, int z, Vec2 ratio, Vec2 offset);
    // Removes a child together with its parallax entry.
    void removeParallaxChild(Node* child, bool cleanup = true);
    // Children added through plain Node::addChild are left alone.
    using Node::addChild;

    void updatePositions();
    void beforeVisitChildren(Renderer& renderer, const Affine& worldTransform) override;

protected:
    ParallaxNode() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    struct Entry {
        Node* child;  // held by the children list; entries of removed children are skipped
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
};

} // namespace eng
