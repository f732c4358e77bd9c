// UIEText: a text element (type 3) with an optional outline.
#pragma once

#include "app/ui_element.h"
#include "engine/scene/geometry.h"

class UIEText : public UIElement {
public:
    static constexpr const char* kDefaultFont = "HoboStd.otf";
    static constexpr int kDefaultFontSize = 30; // points
    static constexpr float kOutlineWidth = 1.f; // points

    eng::RefPtr<eng::Node> getNode() const override;
    bool load(const eng::ValueMap& dict, std::string* error) override;

    const std::string& getFontName() const { return fontName_; }
    const std::string& getText() const { return text_; }
    int getFontSize() const { return fontSize_; }
    eng::Color4B getColor() const { return color_; }
    eng::Color4B getOutlineColor() const { return outlineColor_; }
    bool hasOutline() const { return hasOutline_; }

private:
    std::string fontName_ = kDefaultFont;
    std::string text_;
    int fontSize_ = kDefaultFontSize;
    eng::Color4B color_;
    eng::Color4B outlineColor_;
    bool hasOutline_ = false;
};
