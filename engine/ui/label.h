// Label: a text widget. Text, font file (resolved through FileUtils, else the default
// font), size in points, fill colour with alpha, optional outline, and an optional
// fixed box with alignment and word wrapping.
//
// Content size is the box when one is set, else the rendered text's size. The text
// is re-rendered only when one of its properties changes (and TextRenderer caches
// identical requests), so drawing an unchanged label is cheap. setColor tints and
// the node opacity fades on top of the text colour.
#pragma once

#include <string>

#include "engine/render/text_renderer.h"
#include "engine/ui/widget.h"

namespace eng {

class Texture;

class Label : public Widget {
public:
    static constexpr float kDefaultFontSize = 30.f;  // points

    static RefPtr<Label> create(const std::string& text = {}, const std::string& fontName = {},
                                float fontSize = kDefaultFontSize);
    bool init() override { return init({}, {}, kDefaultFontSize); }
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return request_.text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return request_.fontName; }
    void setFontSize(float points);
    float getFontSize() const { return request_.fontSize; }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return request_.color; }
    // width in points; 0 disables the outline.
    void enableOutline(Color4B color, int width = 1);
    void disableOutline() { enableOutline(request_.outlineColor, 0); }
    // A box of width x height points (0 = no box in that direction); a width wraps lines.
    void setDimensions(float width, float height);
    void setHorizontalAlignment(HAlign align);
    void setVerticalAlignment(VAlign align);

    // Rendered text size in points (0 x 0 for empty text).
    Size getTextSize() const { return textSize_; }

    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    Label() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    void changed();
    void refresh();

    TextRequest request_;
    std::shared_ptr<Texture> texture_;
    Size textSize_;
    bool dirty_ = true;
};

} // namespace eng
