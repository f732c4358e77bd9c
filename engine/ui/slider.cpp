#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_frame.h"

namespace eng {

namespace {

constexpr int kTrackZ = 0;
constexpr int kFillZ = 1;
constexpr int kKnobZ = 2;

Size sizeOf(const RefPtr<Sprite>& sprite) {
    return sprite ? sprite->getContentSize() : Size();
}

} // namespace

RefPtr<Slider> Slider::create(const std::string& track, const std::string& fill, const std::string& knob,
                              TextureResType type) {
    return eng::create<Slider>(track, fill, knob, type);
}

RefPtr<Sprite> Slider::makePicture(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    return type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

bool Slider::init(const std::string& track, const std::string& fill, const std::string& knob, TextureResType type) {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    track_ = makePicture(track, type);
    fill_ = makePicture(fill, type);
    knob_ = makePicture(knob, type);
    // The pictures are children so they draw with the slider's transform and opacity.
    if (track_) addChild(track_, kTrackZ);
    if (fill_) addChild(fill_, kFillZ);
    if (knob_) addChild(knob_, kKnobZ);
    layout();
    return true;
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, kMaxPercent);
    layout();
}

int Slider::percentAt(Vec2 worldPoint) const {
    const float trackWidth = sizeOf(track_).width;
    if (trackWidth <= 0.f) return percent_;
    const float inset = sizeOf(knob_).width / 2;
    const float x = convertToNodeSpace(worldPoint).x - inset;
    const long value = std::lround(x / trackWidth * static_cast<float>(kMaxPercent));
    return static_cast<int>(std::clamp<long>(value, 0, kMaxPercent));
}

void Slider::layout() {
    const Size track = sizeOf(track_);
    const Size knob = sizeOf(knob_);
    const float inset = knob.width / 2;
    const Size box{track.width + knob.width, std::max(track.height, knob.height)};
    Widget::setContentSize(box);
    const float middle = box.height / 2;
    const float fraction = static_cast<float>(percent_) / static_cast<float>(kMaxPercent);
    if (track_) {
        track_->setAnchorPoint({0.f, 0.5f});
        track_->setPosition(inset, middle);
    }
    if (fill_) {
        // Only the part up to the value shows, cut from the picture's left.
        const Size full = fill_->getSpriteFrame() ? fill_->getSpriteFrame()->getOriginalSize() : fill_->getContentSize();
        fill_->setTextureRect(Rect(0.f, 0.f, full.width * fraction, full.height));
        fill_->setAnchorPoint({0.f, 0.5f});
        fill_->setPosition(inset + (track.width - full.width) / 2, middle);
        fill_->setVisible(percent_ > 0);
    }
    if (knob_) {
        knob_->setAnchorPoint({0.5f, 0.5f});
        knob_->setPosition(inset + track.width * fraction, middle);
    }
}

void Slider::nudge(int delta) {
    if (!isEnabled() || !isVisibleInTree()) return;
    const int before = percent_;
    setPercent(percent_ + delta);
    if (percent_ != before) report(true);
}

void Slider::report(bool finished) {
    if (!onChange_) return;
    RefPtr<Slider> keep(this);
    ChangeCallback callback = onChange_; // the handler may replace itself
    callback(this, percent_, finished);
}

void Slider::onTouchStep(TouchEventType type, const Touch& touch) {
    const int before = percent_;
    if (type != TouchEventType::Canceled) setPercent(percentAt(touch.location));
    switch (type) {
    case TouchEventType::Began:
        dragging_ = true;
        report(false);
        break;
    case TouchEventType::Moved:
        if (percent_ != before) report(false);
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
        dragging_ = false;
        report(true);
        break;
    }
}

void Slider::onExit() {
    // Frozen or removed mid-drag: the finger's end never comes, so the drag ends here.
    const bool wasDragging = dragging_;
    dragging_ = false;
    Widget::onExit();
    if (wasDragging) report(true);
}

} // namespace eng
