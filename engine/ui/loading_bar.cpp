#include "engine/ui/loading_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/picture.h"

namespace eng {

RefPtr<LoadingBar> LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    return eng::create<LoadingBar>(name, type, percent);
}

bool LoadingBar::init(const std::string& name, TextureResType type, float percent) {
    if (!Widget::init()) return false;
    percent_ = percent;
    loadTexture(name, type);
    setPercent(percent);
    return true;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    picture_ = ui_detail::loadPicture(name, type);
    setContentSize(picture_ ? picture_->getContentSize() : Size());
    updateFill();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
    updateFill();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    updateFill();
}

void LoadingBar::updateFill() {
    if (!picture_) return;
    const Size full = getContentSize();
    const float filled = full.width * percent_ / 100.f;
    const float x = direction_ == Direction::LeftToRight ? 0.f : full.width - filled;
    picture_->setTextureRect(Rect(x, 0.f, filled, full.height));
    picture_->setAnchorPoint({0.f, 0.f});
    picture_->setPosition(x, 0.f);
}

void LoadingBar::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    if (!picture_ || percent_ <= 0.f) return;
    picture_->setColor(getColor());
    picture_->visit(renderer, worldTransform, worldOpacity);
}

} // namespace eng
