#include "uigen/layout.h"

#include <cstdio>

namespace uigen {
namespace {

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

eng::ValueMap common(int type, const std::string& name, const Place& at) {
    eng::ValueMap e{{"type", type}, {"name", name}, {"pos", number(at.x) + "," + number(at.y)}};
    if (at.middle) e["anchor"] = "middle";
    if (at.z != 0) e["zorder"] = at.z;
    if (at.scale != 1.f) e["scale"] = static_cast<double>(at.scale);
    if (at.addPos) e["addPos"] = true;
    if (at.halfAddPos) e["halfAddPos"] = true;
    if (at.scaleSize) e["scaleSize"] = true;
    if (at.scalePos) e["scalePos"] = true;
    return e;
}

} // namespace

eng::ValueMap image(const std::string& name, const std::string& fileName, const Place& at) {
    eng::ValueMap e = common(0, name, at);
    if (fileName != name) e["fileName"] = fileName;
    return e;
}

eng::ValueMap button(const std::string& name, const std::string& fileName, const Place& at, const Caption& caption,
                     const std::string& sound, const std::string& iconName) {
    eng::ValueMap e = common(2, name, at);
    if (fileName != name) e["fileName"] = fileName;
    if (!caption.text.empty()) {
        e["text"] = caption.text;
        e["textSize"] = static_cast<double>(caption.size);
        e["textColor"] = caption.color;
        if (!caption.outline.empty()) e["textOutlineColor"] = caption.outline;
        if (!caption.font.empty()) e["textFont"] = caption.font;
    }
    if (!sound.empty()) e["sound"] = sound;
    if (!iconName.empty()) e["iconName"] = iconName;
    return e;
}

eng::ValueMap text(const std::string& name, const std::string& str, const Place& at, int fontSize,
                   const std::string& color, const std::string& outline) {
    eng::ValueMap e = common(3, name, at);
    e["text"] = str;
    e["fontSize"] = fontSize;
    e["fontColor"] = color;
    if (!outline.empty()) e["outlineColor"] = outline;
    return e;
}

eng::ValueMap scene(const std::string& name, const std::string& plistName, eng::ValueVector elements) {
    eng::ValueMap s{{"name", name}, {"elements", std::move(elements)}};
    if (!plistName.empty()) s["plistName"] = plistName;
    return s;
}

} // namespace uigen
