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
    dirty_ = true;
    // Rendered at once: layouts read the content size right after setting the text.
    refresh();
}

void Label::refresh() {
    if (!dirty_) return;
    texture_ = nullptr;
    textSize_ = Size();
    if (!request_.text.empty()) {
        TextRenderer& text = TextRenderer::getInstance();
        const RenderedText out = text.renderText(request_);
        texture_ = out.texture;
        textSize_ = Size(static_cast<float>(out.width), static_cast<float>(out.height));
        // Without a renderer nothing can be measured yet; try again when drawn.
        dirty_ = !texture_ && !text.getRenderer();
    } else {
        dirty_ = false;
    }
    Size content = textSize_;
    if (request_.boxWidth > 0.f) content.width = request_.boxWidth;
    if (request_.boxHeight > 0.f) content.height = request_.boxHeight;
    setContentSize(content);
}

void Label::draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) {
    refresh();
    if (!texture_ || worldOpacity <= 0.f) return;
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
