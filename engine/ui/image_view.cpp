#include "engine/ui/image_view.h"

#include "engine/ui/picture.h"

namespace eng {

RefPtr<ImageView> ImageView::create(const std::string& name, TextureResType type) {
    return eng::create<ImageView>(name, type);
}

bool ImageView::init(const std::string& name, TextureResType type) {
    if (!Widget::init()) return false;
    loadTexture(name, type);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    picture_ = ui_detail::loadPicture(name, type);
    if (picture_) picture_->setFlippedX(flippedX_);
    adaptSize();
}

void ImageView::setTextureRect(const Rect& rect) {
    if (!picture_) return;
    picture_->setTextureRect(rect);
    adaptSize();
}

void ImageView::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    if (picture_) picture_->setFlippedX(flipped);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    adapt_ = ignore;
    if (!adapt_ && hasCustomSize_) Node::setContentSize(customSize_);
    adaptSize();
}

void ImageView::setContentSize(Size size) {
    customSize_ = size;
    hasCustomSize_ = true;
    if (!adapt_) Node::setContentSize(size);
}

void ImageView::adaptSize() {
    if (adapt_) Node::setContentSize(picture_ ? picture_->getContentSize() : Size());
}

void ImageView::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    if (picture_)
        ui_detail::drawPicture(*picture_, renderer, worldTransform, worldOpacity, getContentSize(), 1.f, getColor());
}

} // namespace eng
