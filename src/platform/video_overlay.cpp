#include "platform/video_overlay.h"

#include <cmath>
#include <cstdio>

#include "app/base_button.h"
#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace {

constexpr const char* kFont = "HoboStd.otf";
constexpr const char* kTitle = "Rewarded video";
constexpr float kTitleSize = 44.f;
constexpr float kCountdownSize = 36.f;
constexpr float kTitleBelowTop = 110.f;      // points under the top edge
constexpr float kCountdownAboveBottom = 120.f;
constexpr float kBarWidth = 700.f;           // the progress bar, points
constexpr float kBarHeight = 18.f;
constexpr float kBarAboveBottom = 190.f;
constexpr eng::Color4B kBarBack{60, 52, 110, 255};
constexpr eng::Color4B kBarFill{242, 182, 64, 255};
constexpr eng::Color4B kText{248, 235, 208, 255};
constexpr float kShurikenTurnTime = 0.6f;    // s per turn
constexpr float kShurikenCrossTime = 2.f;    // s from one side to the other
constexpr float kShurikenSwing = 240.f;      // points either side of the centre
constexpr float kCloseInset = 70.f;          // points from the top-right corner
// Not "kUpdateKey": inside the overlay that name is eng::Node's own per-frame key.
constexpr const char* kPlayKey = "videoPlay";

} // namespace

eng::RefPtr<VideoOverlay> VideoOverlay::create(float length, FinishedCallback onFinished) {
    return eng::create<VideoOverlay>(length, std::move(onFinished));
}

bool VideoOverlay::init(float length, FinishedCallback onFinished) {
    if (!eng::ColorLayer::init(kBackground)) return false;
    setName(kName);
    length_ = length > 0.f ? length : 1.f;
    remaining_ = length_;
    onFinished_ = std::move(onFinished);

    addPicture();
    addCountdown();
    addCloseButton();

    // Nothing under a playing video may be touched: every touch ends here, after the
    // close button (a child) has had its chance.
    auto touches = eng::TouchListener::create();
    touches->swallowTouches = true;
    touches->onTouchBegan = [](const eng::Touch&) { return true; };
    addEventListener(touches);
    auto keys = eng::KeyboardListener::create();
    keys->onKeyPressed = [](int, eng::KeyEvent& event) { event.stopPropagation(); };
    keys->onKeyReleased = [this](int keyCode, eng::KeyEvent& event) {
        event.stopPropagation();
        if (keyCode == eng::KeyCode::Back) close();
    };
    addEventListener(keys);

    schedule(kPlayKey, [this](float dt) { advance(dt); });
    return true;
}

void VideoOverlay::addPicture() {
    const eng::Size visible = getContentSize();
    auto title = eng::Label::create(kTitle, kFont, kTitleSize);
    title->setTextColor(kText);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(visible.width / 2, visible.height - kTitleBelowTop);
    addChild(title, 1, "video-title");

    auto shuriken = eng::Sprite::create("shuriken.png");
    shuriken->setAnchorPoint({0.5f, 0.5f});
    shuriken->setPosition(visible.width / 2 - kShurikenSwing, visible.height / 2);
    shuriken->setScale(2.f);
    shuriken->runAction(eng::RepeatForever::create(eng::RotateBy::create(kShurikenTurnTime, 360.f)));
    shuriken->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveBy::create(kShurikenCrossTime, {2 * kShurikenSwing, 0.f}),
                               eng::MoveBy::create(kShurikenCrossTime, {-2 * kShurikenSwing, 0.f})})));
    addChild(shuriken, 1, "video-shuriken");

    auto back = eng::ColorLayer::create(kBarBack, kBarWidth, kBarHeight);
    back->setPosition((visible.width - kBarWidth) / 2, kBarAboveBottom);
    addChild(back, 1, "video-bar");
    auto fill = eng::ColorLayer::create(kBarFill, kBarWidth, kBarHeight);
    fill->setPosition(back->getPosition());
    fill->setScaleX(0.f);
    addChild(fill, 2, "video-progress");
    progress_ = fill.get();
}

void VideoOverlay::addCountdown() {
    auto label = eng::Label::create("", kFont, kCountdownSize);
    label->setTextColor(kText);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(getContentSize().width / 2, kCountdownAboveBottom);
    addChild(label, 1, kCountdownName);
    countdown_ = label.get();
    showCountdown();
}

void VideoOverlay::addCloseButton() {
    auto button = BaseButton::create("btn-close.png", "btn-close-active.png", "", eng::TextureResType::Local);
    if (!button) return;
    button->setSoundPath("u1.mp3");
    button->setAnchorPoint({0.5f, 0.5f});
    const eng::Size visible = getContentSize();
    button->setPosition(visible.width - kCloseInset, visible.height - kCloseInset);
    // Reached through the sender: the button must not hold the overlay that holds it.
    button->addClickEventListener([](eng::Widget* sender) {
        if (auto* overlay = dynamic_cast<VideoOverlay*>(sender->getParent())) overlay->close();
    });
    addChild(button, 3, kCloseButtonName);
}

void VideoOverlay::advance(float dt) {
    if (finished_) return;
    remaining_ -= dt;
    if (remaining_ <= 0.f) {
        remaining_ = 0.f;
        showCountdown();
        finish(true);
        return;
    }
    showCountdown();
}

void VideoOverlay::showCountdown() {
    if (progress_) progress_->setScaleX(1.f - remaining_ / length_);
    if (!countdown_) return;
    char text[48];
    std::snprintf(text, sizeof text, "Reward in %d s", static_cast<int>(std::ceil(remaining_)));
    countdown_->setString(text);
}

void VideoOverlay::close() {
    finish(false);
}

void VideoOverlay::finish(bool watched) {
    if (finished_) return;
    finished_ = true;
    unschedule(kPlayKey);
    eng::RefPtr<VideoOverlay> self(this);
    FinishedCallback callback = std::move(onFinished_);
    removeFromParent(true);
    if (callback) callback(watched);
}
