// Label: a text widget. Text, font file (resolved through FileUtils, else the default
// font), size in points, fill colour with alpha, optional outline, and an optional
// fixed box with alignment and word wrapping.
//
// Content size is the box when one is set, else the rendered text's size. Setters only
// note the change: the text is laid out when its size is first asked for (or it is
// drawn) and rasterised when it is drawn, once however many setters ran in between,
// and not again until something changes (TextRenderer also caches identical requests).
// A label that is never drawn is never rasterised. setColor tints and the node opacity
// fades on top of the text colour.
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
    Color4B getOutlineColor() const { return request_.outlineColor; }
    int getOutlineWidth() const { return request_.outlineWidth; }
    void disableOutline() { enableOutline(request_.outlineColor, 0); }
    // A box of width x height points (0 = no box in that direction); a width wraps lines.
    void setDimensions(float width, float height);
    void setHorizontalAlignment(HAlign align);
    void setVerticalAlignment(VAlign align);

    // Rendered text size in points (0 x 0 for empty text).
    Size getTextSize() const;
    // The box, or the text's size: lays the text out first when it changed.
    Size getContentSize() const override;

    void draw(Renderer& renderer, const Affine& worldTransform, float worldOpacity) override;

protected:
    Label() = default;
    template <class T, class... Args>
    friend RefPtr<T> eng::create(Args&&... args);

private:
    void changed();
    // Measures the text (no rasterising) when it changed since the last measure.
    void layOut() const;

    TextRequest request_;
    std::shared_ptr<Texture> texture_;
    // Laid out lazily from const getters; what they cache is not the label's value.
    mutable Size textSize_;
    mutable bool layoutDirty_ = true;
    bool textureDirty_ = true;
};

} // namespace eng
