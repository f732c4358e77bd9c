// The widget-making half of the layout elements: each description becomes an engine
// widget (ImageView, BaseButton, Label).
#include "app/base_button.h"
#include "app/uie_button.h"
#include "app/uie_text.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"

namespace {

bool hasFrame(const std::string& name) {
    return !name.empty() && eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name) != nullptr;
}

} // namespace

eng::RefPtr<eng::Node> makePictureNode(const std::string& name) {
    if (hasFrame(name)) return eng::ImageView::create(name, eng::TextureResType::Plist);
    std::string path = name;
    UIElement::getFilePath(path);
    return eng::ImageView::create(path, eng::TextureResType::Local);
}

eng::RefPtr<eng::Node> UIEButton::getNode() const {
    const bool frames = hasFrame(fileName_);
    std::string normal = fileName_;
    std::string pressed = fileName_ + kPressedSuffix;
    if (frames) {
        if (!hasFrame(pressed)) pressed.clear();
    } else {
        getFilePath(normal);
        getFilePath(pressed);
    }
    auto button = BaseButton::create(normal, pressed, "", frames ? eng::TextureResType::Plist : eng::TextureResType::Local);
    if (!button) return nullptr;
    button->setZoomScale(zoomScale_);
    if (!text_.empty()) button->setText(text_, textColor_, textFont_, textSize_);
    if (hasOutline_) button->setTextOutlineColor(outlineColor_, static_cast<int>(kOutlineWidth));
    button->setSoundPath(soundPath_);
    if (!iconName_.empty()) {
        if (auto icon = makePictureNode(iconName_)) {
            icon->setAnchorPoint({0.f, 0.f});
            button->addChild(icon);
        }
    }
    return button;
}

eng::RefPtr<eng::Node> UIEText::getNode() const {
    auto label = eng::Label::create(text_, fontName_, static_cast<float>(fontSize_));
    if (!label) return nullptr;
    label->setTextColor(color_);
    if (hasOutline_) label->enableOutline(outlineColor_, static_cast<int>(kOutlineWidth));
    return label;
}
