// ImageView: a picture widget (from a sprite frame or a picture file), touchable when
// asked to (setTouchEnabled). Content size follows the picture; after
// ignoreContentAdaptWithSize(false) it is whatever setContentSize says and the
// picture is stretched to fill it.
#pragma once

#include <string>

#include "engine/ui/sprite.h"
#include "engine/ui/widget.h"

namespace eng {

class ImageView : public Widget {
public:
    // An empty name gives an image without a picture (content size 0).
    static RefPtr<ImageView> create(const std::string& name = {}, TextureResType type = TextureResType::Local);
    bool init() override { return init({}, TextureResType::Local); }
    bool init(const std::string& name, TextureResType type);

    // Missing files or frames show the checker (warned).
    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // As Sprite::setTextureRect (top-left origin, y down); the content follows while adapting.
    void setTextureRect(const Rect& rect);
    void setFlippedX(bool flipped);
    bool hasPicture() const { return picture_ != nullptr; }
    // The drawn picture (not part of the tree), or null.
    Sprite* getPicture() const { return picture_.get(); }

    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adapt_; }
    // While adapting, the size is remembered and applied once adapting is turned off.
    void setContentSize(Size size) override;

    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    ImageView() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    void adaptSize();

    RefPtr<Sprite> picture_;
    bool adapt_ = true;
    bool flippedX_ = false;
    Size customSize_;
    bool hasCustomSize_ = false;  // else turning adapting off keeps the current size
};

} // namespace eng
