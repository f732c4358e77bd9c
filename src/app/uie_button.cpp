#include "app/uie_button.h"

#include "app/utils.h"
#include "engine/scene/node.h"

bool UIEButton::load(const eng::ValueMap& dict, std::string* error) {
    if (!UIElement::load(dict, error)) return false;
    fileName_ = Utils::getString(dict, "fileName", name_);
    iconName_ = Utils::getString(dict, "iconName", "");
    text_ = Utils::getString(dict, "text", "");
    textFont_ = Utils::getString(dict, "textFont", kDefaultFont);
    textSize_ = Utils::getFloat(dict, "textSize", kDefaultTextSize);
    const std::string sound = Utils::getString(dict, "sound", "");
    soundPath_ = sound.empty() ? std::string() : sound + ".mp3";
    zoomScale_ = Utils::getFloat(dict, "zoomScale", kDefaultZoomScale);

    eng::Color4B text{255, 255, 255, 255};
    eng::Color4B outline{0, 0, 0, 255};
    bool hasText = false;
    if (!readHexColor(dict, "textColor", text, hasText, error)) return false;
    if (!readHexColor(dict, "textOutlineColor", outline, hasOutline_, error)) return false;
    textColor_ = {text.r, text.g, text.b};
    outlineColor_ = {outline.r, outline.g, outline.b};
    return true;
}
