#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace eng {

RefPtr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return eng::create<Label>(text, fontName, fontSize);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    request_.text = text;
    request_.fontName = fontName;
    request_.fontSize = fontSize;
    changed();
    return true;
}

void Label::setString(const std::string& text) {
    if (request_.text == text) return;
    request_.text = text;
    changed();
}

void Label::setFontName(const std::string& fontName) {
    if (request_.fontName == fontName) return;
    request_.fontName = fontName;
    changed();
}

void Label::setFontSize(float points) {
    if (request_.fontSize == points) return;
    request_.fontSize = points;
    changed();
}

void Label::setTextColor(Color4B color) {
    if (request_.color == color) return;
    request_.color = color;
    changed();
}

void Label::enableOutline(Color4B color, int width) {
    width = std::max(width, 0);
    if (request_.outlineColor == color && request_.outlineWidth == width) return;
    request_.outlineColor = color;
    request_.outlineWidth = width;
    changed();
}

void Label::setDimensions(float width, float height) {
    width = std::max(width, 0.f);
    height = std::max(height, 0.f);
    if (request_.boxWidth == width && request_.boxHeight == height) return;
    request_.boxWidth = width;
    request_.boxHeight = height;
    changed();
}

void Label::setHorizontalAlignment(HAlign align) {
    if (request_.hAlign == align) return;
    request_.hAlign = align;
    changed();
}

void Label::setVerticalAlignment(VAlign align) {
    if (request_.vAlign == align) return;
    request_.vAlign = align;
    changed();
}

void Label::changed() {
    layoutDirty_ = true;
    textureDirty_ = true;
}

void Label::layOut() const {
    if (!layoutDirty_) return;
    textSize_ = Size();
    if (!request_.text.empty()) {
        TextRenderer& text = TextRenderer::getInstance();
        textSize_ = text.measureText(request_);
        // Without a renderer nothing can be measured yet; try again later.
        layoutDirty_ = !text.getRenderer();
    } else {
        layoutDirty_ = false;
    }
    Size content = textSize_;
    if (request_.boxWidth > 0.f) content.width = request_.boxWidth;
    if (request_.boxHeight > 0.f) content.height = request_.boxHeight;
    // The content size is derived from the text, not state of its own: the const
    // getters may bring it up to date.
    const_cast<Label*>(this)->Widget::setContentSize(content);
}

Size Label::getContentSize() const {
    layOut();
    return Widget::getContentSize();
}

Size Label::getTextSize() const {
    layOut();
    return textSize_;
}

void Label::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    if (worldOpacity <= 0.f) return;
    layOut();
    if (textureDirty_) {
        texture_ = nullptr;
        if (!request_.text.empty()) {
            TextRenderer& text = TextRenderer::getInstance();
            const RenderedText out = text.renderText(request_);
            texture_ = out.texture;
            textureDirty_ = !texture_ && !text.getRenderer();
        } else {
            textureDirty_ = false;
        }
    }
    if (!texture_) return;
    // The texture's top-left sits at the box's top-left; the renderer aligned inside it.
    const float w = textSize_.width, h = textSize_.height;
    const float top = getContentSize().height;
    Quad quad;
    quad.pos[0] = {0.f, top - h};
    quad.pos[1] = {w, top - h};
    quad.pos[2] = {w, top};
    quad.pos[3] = {0.f, top};
    quad.uv[0] = {0.f, 1.f};
    quad.uv[1] = {1.f, 1.f};
    quad.uv[2] = {1.f, 0.f};
    quad.uv[3] = {0.f, 0.f};
    const Color3B tint = getColor();
    const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(worldOpacity, 0.f, 1.f) * 255.f));
    renderer.drawTexturedQuad(texture_.get(), quad, worldTransform, Color4B{tint.r, tint.g, tint.b, alpha});
}

} // namespace eng
