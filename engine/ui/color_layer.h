// ColorLayer: a rectangle of one colour; screens are colour layers (transparent, or
// black at opacity 200 behind popups).
//
// Its opacity is the rectangle's own alpha and does not fade the children: a dimmed
// popup keeps opaque widgets. Use it through ColorLayer (getOpacity hides Node's,
// which stays 255 so nothing cascades).
#pragma once

#include "engine/scene/input.h"
#include "engine/scene/scene.h"

namespace eng {

class ColorLayer : public Layer {
public:
    // Visible size of the director (a full screen).
    static RefPtr<ColorLayer> create(Color4B color = Color4B{0, 0, 0, 0});
    static RefPtr<ColorLayer> create(Color4B color, float width, float height);

    bool init() override { return init(Color4B{0, 0, 0, 0}); }
    bool init(Color4B color);
    bool init(Color4B color, float width, float height);

    // 0..255: the rectangle's alpha.
    void setOpacity(std::uint8_t opacity) override { alpha_ = opacity; }
    std::uint8_t getOpacity() const { return alpha_; }

    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    ColorLayer() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    std::uint8_t alpha_ = 0;
};

} // namespace eng
