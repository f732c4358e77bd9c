#include "app/ui_element.h"

#include <cstdlib>

#include "app/utils.h"
#include "engine/core/file_utils.h"
#include "engine/render/color.h"

namespace {

// "x<any one character>y", both decimal numbers, nothing after y.
bool parsePos(const std::string& text, eng::Vec2& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    const float x = std::strtof(s, &end);
    if (end == s || *end == '\0') return false;
    const char* second = end + 1;
    const float y = std::strtof(second, &end);
    if (end == second || *end != '\0') return false;
    out = {x, y};
    return true;
}

} // namespace

bool requireKey(const eng::ValueMap& dict, const char* key, std::string* error) {
    if (dict.count(key)) return true;
    if (error) *error = std::string("missing key '") + key + "'";
    return false;
}

bool UIElement::load(const eng::ValueMap& dict, std::string* error) {
    if (!requireKey(dict, "type", error) || !requireKey(dict, "pos", error)) return false;
    type_ = Utils::getInt(dict, "type", kImage);
    name_ = Utils::getString(dict, "name", "");

    const eng::Value& pos = dict.at("pos");
    eng::Vec2 p;
    if (pos.getType() != eng::Value::Type::String || !parsePos(pos.asString(), p)) {
        if (error) *error = "key 'pos' is \"" + pos.asString() + "\", expected two numbers such as \"640,360\"";
        return false;
    }
    position_ = {p.x, kLayoutHeight - p.y};

    anchor_ = kAnchorTopLeft;
    addPos_ = Utils::getBool(dict, "addPos", false);
    halfAddPos_ = Utils::getBool(dict, "halfAddPos", false);
    scaleSize_ = Utils::getBool(dict, "scaleSize", false);
    scalePos_ = Utils::getBool(dict, "scalePos", false);
    zOrder_ = Utils::getInt(dict, "zorder", 0);
    scale_ = Utils::getFloat(dict, "scale", 1.f);
    if (Utils::getString(dict, "anchor", "") == "middle") anchor_ = kAnchorMiddle;
    return true;
}

void UIElement::getFilePath(std::string& path) {
    const auto& files = eng::FileUtils::getInstance();
    for (const char* ext : {".png", ".jpg"}) {
        std::string candidate = path + ext;
        if (files.isFileExist(candidate)) {
            path = std::move(candidate);
            return;
        }
    }
    path.clear();
}

UIElement::HeightFit UIElement::fitToHeight(float visibleHeight, float contentHeight) const {
    const float c = visibleHeight / kLayoutHeight;
    const float d = visibleHeight - kLayoutHeight;
    HeightFit fit{position_.y, scale_};
    if (scaleSize_) fit.scaleY = c * scale_;
    if (addPos_) {
        fit.y += d;
    } else if (halfAddPos_) {
        fit.y += d / 2.f;
    } else if (scalePos_) {
        fit.y = fit.y * c - contentHeight * (c * fit.scaleY - 1.f);
    }
    return fit;
}

bool readHexColor(const eng::ValueMap& dict, const char* key, eng::Color4B& out, bool& present, std::string* error) {
    present = false;
    const std::string text = Utils::getString(dict, key, "");
    if (text.empty()) return true;
    std::string why;
    const eng::Color4B c = eng::parseHexColor(text, out, &why);
    if (!why.empty()) {
        if (error) *error = std::string("key '") + key + "' is \"" + text + "\", expected hex digits such as \"FF8000\"";
        return false;
    }
    out = c;
    present = true;
    return true;
}
