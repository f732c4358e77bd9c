#include "engine/ui/color_layer.h"

#include <cmath>

#include "engine/render/renderer.h"

namespace eng {

RefPtr<ColorLayer> ColorLayer::create(Color4B color) { return eng::create<ColorLayer>(color); }

RefPtr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    return eng::create<ColorLayer>(color, width, height);
}

bool ColorLayer::init(Color4B color) {
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    alpha_ = color.a;
    return true;
}

bool ColorLayer::init(Color4B color, float width, float height) {
    if (!init(color)) return false;
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    const float alpha = static_cast<float>(alpha_) * worldOpacity;
    if (alpha <= 0.f) return;
    const Color3B c = getColor();
    renderer.drawSolidRect(Rect({0.f, 0.f}, getContentSize()), worldTransform,
                           Color4B{c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(alpha))});
}

} // namespace eng
