#include "screens/frame_animation.h"

#include <algorithm>

#include "engine/ui/sprite.h"

eng::RefPtr<FrameAnimation> FrameAnimation::create(Frames frames, float secondsPerFrame) {
    eng::RefPtr<FrameAnimation> action(new FrameAnimation());
    action->initDuration(static_cast<float>(frames.size()) * std::max(0.f, secondsPerFrame));
    action->frames_ = std::move(frames);
    return action;
}

void FrameAnimation::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
}

void FrameAnimation::update(float t) {
    auto* sprite = dynamic_cast<eng::Sprite*>(getTarget());
    if (!sprite || frames_.empty()) return;
    // Frame k covers [k, k + 1) of the run; the very end (t = 1) still shows the last.
    const int count = static_cast<int>(frames_.size());
    const int index = std::clamp(static_cast<int>(t * static_cast<float>(count)), 0, count - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(frames_[static_cast<std::size_t>(index)]);
}
