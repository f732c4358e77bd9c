// UIEButton: a BaseButton element (type 2). Its pressed picture is the normal one's
// name + "-active"; it may carry a caption, a click sound and an icon laid over it.
#pragma once

#include "app/ui_element.h"
#include "engine/scene/geometry.h"

class UIEButton : public UIElement {
public:
    static constexpr const char* kDefaultFont = "HoboStd.otf";
    static constexpr float kDefaultTextSize = 36.f;  // points
    static constexpr float kDefaultZoomScale = 0.1f; // growth while pressed, fraction of size
    static constexpr float kOutlineWidth = 1.f;      // points
    static constexpr const char* kPressedSuffix = "-active";

    eng::RefPtr<eng::Node> getNode() const override;
    bool load(const eng::ValueMap& dict, std::string* error) override;

    const std::string& getFileName() const { return fileName_; }
    const std::string& getIconName() const { return iconName_; }
    const std::string& getText() const { return text_; }
    const std::string& getTextFont() const { return textFont_; }
    const std::string& getSoundPath() const { return soundPath_; } // with ".mp3", or empty
    float getTextSize() const { return textSize_; }
    float getZoomScale() const { return zoomScale_; }
    eng::Color3B getTextColor() const { return textColor_; }
    eng::Color3B getOutlineColor() const { return outlineColor_; }
    bool hasOutline() const { return hasOutline_; }

private:
    std::string fileName_;
    std::string iconName_;
    std::string text_;
    std::string textFont_ = kDefaultFont;
    std::string soundPath_;
    float textSize_ = kDefaultTextSize;
    float zoomScale_ = kDefaultZoomScale;
    eng::Color3B textColor_;
    eng::Color3B outlineColor_;
    bool hasOutline_ = false;
};
