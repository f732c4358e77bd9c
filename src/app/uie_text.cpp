#include "app/uie_text.h"

#include "app/utils.h"
#include "engine/scene/node.h"

bool UIEText::load(const eng::ValueMap& dict, std::string* error) {
    if (!UIElement::load(dict, error)) return false;
    text_ = Utils::getString(dict, "text", "");
    fontName_ = Utils::getString(dict, "fontName", kDefaultFont);
    fontSize_ = Utils::getInt(dict, "fontSize", kDefaultFontSize);
    bool hasColor = false;
    if (!readHexColor(dict, "fontColor", color_, hasColor, error)) return false;
    outlineColor_ = {0, 0, 0, 255};
    return readHexColor(dict, "outlineColor", outlineColor_, hasOutline_, error);
}
