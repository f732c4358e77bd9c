#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/render/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace eng {

namespace {

std::shared_ptr<SpriteFrame> checkerFrame() {
    auto texture = TextureCache::getInstance().getDefaultTexture();
    return texture ? SpriteFrame::createWithTexture(std::move(texture)) : nullptr;
}

std::uint8_t toByte(float unit) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.f, 1.f) * 255.f));
}

} // namespace

RefPtr<Sprite> Sprite::create() { return eng::create<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    RefPtr<Sprite> sprite = eng::create<Sprite>();
    if (sprite) sprite->setTexture(fileName);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
    RefPtr<Sprite> sprite = eng::create<Sprite>();
    if (sprite) sprite->setSpriteFrame(frameName);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    return eng::create<Sprite>(std::move(frame));
}

bool Sprite::init(std::shared_ptr<SpriteFrame> frame) {
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setSpriteFrame(std::shared_ptr<SpriteFrame> frame) {
    frame_ = std::move(frame);
    const Size size = frame_ ? frame_->getOriginalSize() : Size();
    textureRect_ = Rect({0.f, 0.f}, size);
    Node::setContentSize(size);
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        renderWarn("sprite: no sprite frame named '%s'; showing the missing-picture checker", frameName.c_str());
        frame = checkerFrame();
    }
    setSpriteFrame(std::move(frame));
}

void Sprite::setTexture(const std::string& fileName) {
    // addImageOrDefault warns about the missing file itself.
    setTexture(TextureCache::getInstance().addImageOrDefault(fileName));
    if (!frame_) renderWarn("sprite: '%s' cannot be shown: no renderer is bound", fileName.c_str());
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    setSpriteFrame(texture ? SpriteFrame::createWithTexture(std::move(texture)) : nullptr);
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!frame_) return;
    const Size full = frame_->getOriginalSize();
    const float x0 = std::clamp(rect.getMinX(), 0.f, full.width);
    const float y0 = std::clamp(rect.getMinY(), 0.f, full.height);
    const float x1 = std::clamp(rect.getMaxX(), x0, full.width);
    const float y1 = std::clamp(rect.getMaxY(), y0, full.height);
    textureRect_ = Rect(x0, y0, x1 - x0, y1 - y0);
    Node::setContentSize(textureRect_.size);
    updateQuad();
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateQuad();
}

void Sprite::updateQuad() {
    visibleQuad_ = false;
    polygon_.clear();
    if (!frame_) return;
    const Size full = frame_->getOriginalSize();
    if (textureRect_ == Rect({0.f, 0.f}, full)) {
        quad_ = getFrameQuad(*frame_);
        visibleQuad_ = full.width > 0.f && full.height > 0.f;
        // A polygon-packed frame's rectangle may overlap its neighbours in the sheet:
        // only its triangles are drawn.
        if (const FramePolygon* polygon = frame_->getPolygon()) {
            for (std::size_t i = 0; i < polygon->positions.size(); ++i) {
                Vec2 p = polygon->positions[i];
                if (flippedX_) p.x = full.width - p.x;
                if (flippedY_) p.y = full.height - p.y;
                polygon_.push_back(Vertex{p, polygon->uvs[i], Color4B{255, 255, 255, 255}});
            }
        }
    } else {
        // Texture rectangles are top-down; the frame geometry is bottom-up.
        const Rect up(textureRect_.getMinX(), full.height - textureRect_.getMaxY(), textureRect_.size.width,
                      textureRect_.size.height);
        visibleQuad_ = getFrameSubQuad(*frame_, up, quad_);
    }
    const Size box = textureRect_.size;
    for (Vec2& p : quad_.pos) {
        if (flippedX_) p.x = box.width - p.x;
        if (flippedY_) p.y = box.height - p.y;
    }
}

void Sprite::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    if (!visibleQuad_ || worldOpacity <= 0.f) return;
    const Color3B tint = getColor();
    const Color4B modulate{tint.r, tint.g, tint.b, toByte(worldOpacity)};
    if (!polygon_.empty()) {
        renderer.drawTriangles(frame_->getTexture().get(), polygon_, frame_->getPolygon()->indices, worldTransform, modulate);
        return;
    }
    renderer.drawTexturedQuad(frame_->getTexture().get(), quad_, worldTransform, modulate);
}

} // namespace eng
