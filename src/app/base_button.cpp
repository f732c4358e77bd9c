#include "app/base_button.h"

#include "app/sound_utils.h"

eng::RefPtr<BaseButton> BaseButton::create(const std::string& normal, const std::string& pressed,
                                           const std::string& disabled, eng::TextureResType type) {
    auto button = eng::create<BaseButton>(normal, pressed, disabled, type);
    if (!button) return nullptr;
    // Kept only so clone() can make the same pictures again.
    button->normal_ = normal;
    button->pressed_ = pressed;
    button->disabled_ = disabled;
    button->type_ = type;
    return button;
}

void BaseButton::setText(const std::string& text, eng::Color3B color, const std::string& fontName, float fontSize) {
    setTitleText(text);
    setTitleColor(color);
    setTitleFontName(fontName);
    setTitleFontSize(fontSize);
}

void BaseButton::setTextOutlineColor(eng::Color3B color, int width) {
    outlineColor_ = color;
    outlineWidth_ = width;
    setTitleOutline(color, width);
}

void BaseButton::releaseUpEvent() {
    if (!isVisibleInTree() || !isEnabled()) return;
    // The handlers below may replace the screen and free this button's owner.
    eng::RefPtr<BaseButton> self(this);
    if (!soundPath_.empty()) SoundUtils::playSound(soundPath_, kSoundPriority);
    eng::Button::releaseUpEvent();
}

eng::RefPtr<BaseButton> BaseButton::clone() const {
    auto copy = create(normal_, pressed_, disabled_, type_);
    if (!copy) return nullptr;
    copy->setZoomScale(getZoomScale());
    if (eng::Label* title = getTitleLabel()) {
        const eng::Color4B c = title->getTextColor();
        copy->setTitleText(title->getString());
        copy->setTitleFontName(title->getFontName());
        copy->setTitleFontSize(title->getFontSize());
        copy->setTitleColor({c.r, c.g, c.b});
        if (outlineWidth_ > 0) copy->setTextOutlineColor(outlineColor_, outlineWidth_);
    }
    if (!isIgnoreContentAdaptWithSize()) {
        copy->ignoreContentAdaptWithSize(false);
        copy->setContentSize(getContentSize());
    }
    copy->soundPath_ = soundPath_;
    copy->setName(getName());
    copy->setAnchorPoint(getAnchorPoint());
    copy->setPosition(getPosition());
    copy->setScaleX(getScaleX());
    copy->setScaleY(getScaleY());
    copy->setVisible(isVisible());
    copy->setEnabled(isEnabled());
    return copy;
}
