// LoadingBar: a picture shown from one end up to a percentage of its width (hit
// points, rage, boss and loading bars). The content size stays the whole picture's;
// only the filled part is drawn, cut with the texture rectangle (not squeezed).
#pragma once

#include <string>

#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"

namespace eng {

class LoadingBar : public Widget {
public:
    enum class Direction { LeftToRight, RightToLeft };  // where the fill starts

    static RefPtr<LoadingBar> create(const std::string& name = {}, TextureResType type = TextureResType::Local,
                                     float percent = 100.f);
    bool init() override { return init({}, TextureResType::Local, 100.f); }
    bool init(const std::string& name, TextureResType type, float percent);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // 0..100, clamped (NaN counts as 0).
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    LoadingBar() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    void updateFill();

    RefPtr<Sprite> picture_;
    float percent_ = 100.f;
    Direction direction_ = Direction::LeftToRight;
};

} // namespace eng
