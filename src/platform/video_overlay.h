// VideoOverlay: how our local video service plays a rewarded video: a full-screen
// picture over everything (a spinning shuriken crossing the screen, a progress bar and
// "Reward in N s") with a close button. It lives on the scene above every screen and
// is not on the screen stack, so the screens under it (the waiting screen on top)
// stay as they are. It takes every touch and key while it shows; the back key closes
// it like the close button.
//
// Closed before the end (button or back key): onFinished(false). Played to the end:
// onFinished(true). Either way once, and the overlay then removes itself.
// Main thread only.
#pragma once

#include <functional>

#include "engine/ui/color_layer.h"

namespace eng {
class Label;
}

class VideoOverlay : public eng::ColorLayer {
public:
    using FinishedCallback = std::function<void(bool watched)>;

    static constexpr const char* kName = "VIDEO_OVERLAY";
    static constexpr const char* kCloseButtonName = "video-close";
    static constexpr const char* kCountdownName = "video-countdown";
    static constexpr int kZOrder = 10000;          // above any screen the stack adds
    static constexpr eng::Color4B kBackground{14, 11, 34, 255};

    // length: seconds until the reward (> 0).
    static eng::RefPtr<VideoOverlay> create(float length, FinishedCallback onFinished);

    float getRemaining() const { return remaining_; }
    // As a tap on the close button.
    void close();

protected:
    VideoOverlay() = default;
    using eng::ColorLayer::init; // not hidden by the overload below
    bool init(float length, FinishedCallback onFinished);
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void addPicture();
    void addCountdown();
    void addCloseButton();
    void advance(float dt);
    void showCountdown();
    void finish(bool watched);

    float length_ = 0.f;
    float remaining_ = 0.f;
    bool finished_ = false;
    FinishedCallback onFinished_;
    eng::Label* countdown_ = nullptr; // a child
    eng::Node* progress_ = nullptr;   // a child
};
