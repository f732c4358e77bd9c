#include "engine/ui/button.h"

#include <algorithm>

#include "engine/ui/picture.h"

namespace eng {

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType type) {
    return eng::create<Button>(normal, pressed, disabled, type);
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normal_ = ui_detail::loadPicture(name, type);
    adaptSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressed_ = ui_detail::loadPicture(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabled_ = ui_detail::loadPicture(name, type);
}

void Button::setZoomScale(float zoom) { zoomScale_ = std::max(zoom, 0.f); }

float Button::getCurrentZoom() const { return isHighlighted() ? 1.f + zoomScale_ : 1.f; }

Label& Button::title() {
    if (!title_) {
        title_ = Label::create();
        title_->setAnchorPoint({0.5f, 0.5f});
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) { title().setString(text); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontName(const std::string& fontName) { title().setFontName(fontName); }
void Button::setTitleFontSize(float points) { title().setFontSize(points); }

void Button::setTitleColor(Color3B color) {
    const Color4B old = title().getTextColor();
    title().setTextColor(Color4B{color.r, color.g, color.b, old.a});
}

void Button::setTitleOutline(Color3B color, int width) {
    title().enableOutline(Color4B{color.r, color.g, color.b, 255}, width);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    adapt_ = ignore;
    if (!adapt_ && hasCustomSize_) Node::setContentSize(customSize_);
    adaptSize();
}

void Button::setContentSize(Size size) {
    customSize_ = size;
    hasCustomSize_ = true;
    if (!adapt_) Node::setContentSize(size);
}

void Button::adaptSize() {
    if (adapt_) Node::setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void Button::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    const Size box = getContentSize();
    const float zoom = getCurrentZoom();
    Sprite* picture = normal_.get();
    Color3B tint = getColor();
    if (!isBright()) {
        if (disabled_) {
            picture = disabled_.get();
        } else {
            tint = Color3B{static_cast<std::uint8_t>(tint.r * kGreyTint.r / 255),
                           static_cast<std::uint8_t>(tint.g * kGreyTint.g / 255),
                           static_cast<std::uint8_t>(tint.b * kGreyTint.b / 255)};
        }
    } else if (isHighlighted() && pressed_) {
        picture = pressed_.get();
    }
    if (picture) ui_detail::drawPicture(*picture, renderer, worldTransform, worldOpacity, box, zoom, tint);
    if (title_ && !title_->getString().empty()) {
        title_->setPosition(box.width * 0.5f, box.height * 0.5f);
        title_->setScale(zoom);
        title_->visit(renderer, worldTransform, worldOpacity);
    }
}

} // namespace eng
