// SolidRectNode: a node that fills its content rectangle with one colour, for
// pixel checks in tests (the game has no such node).
#pragma once

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace test_support {

class SolidRectNode : public eng::Node {
public:
    static eng::RefPtr<SolidRectNode> create(eng::Rect rect, eng::Color4B color) {
        auto n = eng::create<SolidRectNode>();
        n->setPosition(rect.origin);
        n->setContentSize(rect.size);
        n->color_ = color;
        return n;
    }
    void draw(eng::Renderer& renderer, const eng::Affine& world, float opacity) override {
        eng::Color4B c = color_;
        c.a = static_cast<std::uint8_t>(std::lround(c.a * opacity));
        renderer.drawSolidRect({{0.f, 0.f}, getContentSize()}, world, c);
    }

private:
    eng::Color4B color_;
};

} // namespace test_support
