#include "engine/scene/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/director.h"

namespace eng {

namespace {
// Bounds the restarts of one RepeatForever step when the inner action is tiny.
constexpr int kMaxRepeatsPerStep = 1000;
} // namespace

// --- MoveBy / MoveTo ---

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    RefPtr<MoveBy> a(new MoveBy());
    a->initDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Moves made by others since the last step shift our path instead of being undone.
    const Vec2 current = target_->getPosition();
    start_ += current - previous_;
    const Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position) {
    RefPtr<MoveTo> a(new MoveTo());
    a->initDuration(duration);
    a->end_ = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    target_->setPosition(t >= 1.f ? end_ : start_ + (end_ - start_) * t);
}

// --- ScaleTo / ScaleBy ---

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    RefPtr<ScaleTo> a(new ScaleTo());
    a->initDuration(duration);
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (t >= 1.f) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
        return;
    }
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    RefPtr<ScaleBy> a(new ScaleBy());
    a->initDuration(duration);
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    return a;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- RotateBy ---

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    RefPtr<RotateBy> a(new RotateBy());
    a->initDuration(duration);
    a->delta_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = target->getRotationSkewY();
}

void RotateBy::update(float t) {
    target_->setRotationSkewX(startX_ + delta_ * t);
    target_->setRotationSkewY(startY_ + delta_ * t);
}

// --- Blink ---

RefPtr<Blink> Blink::create(float duration, int times) {
    RefPtr<Blink> a(new Blink());
    a->initDuration(duration);
    a->times_ = std::max(1, times);
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (t >= 1.f) {
        target_->setVisible(originalVisible_);
        return;
    }
    const float slice = 1.f / static_cast<float>(times_);
    const float m = std::fmod(t, slice);
    // Each slice shows the opposite of the original state, then the original.
    target_->setVisible(m < slice * 0.5f ? !originalVisible_ : originalVisible_);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- DelayTime / CallFunc ---

RefPtr<DelayTime> DelayTime::create(float duration) {
    RefPtr<DelayTime> a(new DelayTime());
    a->initDuration(duration);
    return a;
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> a(new CallFunc());
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::execute() {
    if (fn_) fn_();
}

// --- Sequence ---

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    RefPtr<Sequence> a(new Sequence());
    std::erase(actions, nullptr);
    for (const auto& inner : actions) a->duration_ += inner->getDuration();
    a->actions_ = std::move(actions);
    return a;
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::stop() {
    if (current_ < actions_.size() && actions_[current_]->getTarget()) actions_[current_]->stop();
    FiniteTimeAction::stop();
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

float Sequence::step(float dt) {
    float remaining = std::max(0.f, dt);
    while (current_ < actions_.size()) {
        // Held: a step may stop this sequence (and drop the last reference).
        RefPtr<FiniteTimeAction> inner = actions_[current_];
        const float surplus = inner->step(remaining);
        if (!target_) return 0.f; // stopped from inside the step
        if (!inner->isDone()) return 0.f;
        inner->stop();
        if (++current_ == actions_.size()) return surplus;
        actions_[current_]->startWithTarget(target_);
        remaining = surplus;
        // A timed step with no time left waits for the next frame; a zero-length
        // one runs now.
        if (remaining <= 0.f && actions_[current_]->getDuration() > 0.f) return 0.f;
    }
    return remaining;
}

// --- RepeatForever ---

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> inner) {
    if (!inner) return nullptr;
    RefPtr<RepeatForever> a(new RepeatForever());
    a->inner_ = std::move(inner);
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_->getTarget()) inner_->stop();
    Action::stop();
}

float RepeatForever::step(float dt) {
    float remaining = std::max(0.f, dt);
    for (int i = 0; i < kMaxRepeatsPerStep; ++i) {
        const float surplus = inner_->step(remaining);
        if (!target_ || !inner_->isDone()) return 0.f;
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length inner action runs once a frame rather than spinning.
        if (inner_->getDuration() <= 0.f || surplus <= 0.f) return 0.f;
        remaining = surplus;
    }
    return 0.f;
}

// --- Follow ---

RefPtr<Follow> Follow::create(Node* followed, Rect world) {
    if (!followed) return nullptr;
    RefPtr<Follow> a(new Follow());
    a->followed_ = followed;
    a->world_ = world;
    return a;
}

RefPtr<Follow> Follow::create(Node* followed, Rect world, Size screen) {
    RefPtr<Follow> a = create(followed, world);
    if (a) {
        a->screen_ = screen;
        a->explicitScreen_ = true;
    }
    return a;
}

void Follow::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!explicitScreen_) screen_ = Director::getInstance().getVisibleSize();
}

namespace {
// One axis: where the camera puts the world so that `centre` is mid-screen.
float clampAxis(float wanted, float screen, float worldMin, float worldLength) {
    if (worldLength <= 0.f) return wanted;
    if (worldLength < screen) return (screen - worldLength) * 0.5f - worldMin;
    const float lowest = screen - (worldMin + worldLength); // world's right edge at screen's right
    const float highest = -worldMin;                        // world's left edge at screen's left
    return std::clamp(wanted, lowest, highest);
}
} // namespace

float Follow::step(float) {
    const Vec2 p = followed_->getPosition();
    const bool clamp = world_.size.width > 0.f && world_.size.height > 0.f;
    float x = screen_.width * 0.5f - p.x;
    float y = screen_.height * 0.5f - p.y;
    if (clamp) {
        x = clampAxis(x, screen_.width, world_.getMinX(), world_.size.width);
        y = clampAxis(y, screen_.height, world_.getMinY(), world_.size.height);
    }
    target_->setPosition(x, y);
    return 0.f;
}

} // namespace eng
