#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/skeleton.h"

namespace eng {

namespace {
// Completions one update may report; bounds the work when a tiny or zero-length
// loop meets a huge dt, or callbacks keep queueing zero-length entries.
constexpr int kMaxStepsPerUpdate = 1000;
// Loop ends a looping entry counts at most. A loop far shorter than a frame (or a
// huge dt) would otherwise count past what a long holds; a float track time cannot
// tell loops that far apart anyway.
constexpr double kMaxLoopsCounted = 1e15;

// Index of the last key at or before time, or -1 before the first key.
int keyAt(const std::vector<float>& times, float time) {
    return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}
} // namespace

void applyAnimation(const Animation& animation, float time, SkeletonInstance& skeleton) {
    auto& bones = skeleton.getBones();
    float v[4];
    for (const BoneTimeline& tl : animation.bones) {
        if (!tl.curve.evaluate(time, v)) continue;
        Bone& bone = bones[tl.bone];
        const BoneData& setup = *bone.data;
        switch (tl.property) {
        case BoneProperty::Rotate: bone.rotation = setup.rotation + v[0]; break;
        case BoneProperty::Translate: bone.x = setup.x + v[0]; bone.y = setup.y + v[1]; break;
        case BoneProperty::TranslateX: bone.x = setup.x + v[0]; break;
        case BoneProperty::TranslateY: bone.y = setup.y + v[0]; break;
        case BoneProperty::Scale: bone.scaleX = setup.scaleX * v[0]; bone.scaleY = setup.scaleY * v[1]; break;
        case BoneProperty::ScaleX: bone.scaleX = setup.scaleX * v[0]; break;
        case BoneProperty::ScaleY: bone.scaleY = setup.scaleY * v[0]; break;
        case BoneProperty::Shear: bone.shearX = setup.shearX + v[0]; bone.shearY = setup.shearY + v[1]; break;
        case BoneProperty::ShearX: bone.shearX = setup.shearX + v[0]; break;
        case BoneProperty::ShearY: bone.shearY = setup.shearY + v[0]; break;
        }
    }
    auto& slots = skeleton.getSlots();
    for (const SlotColorTimeline& tl : animation.colors) {
        if (!tl.curve.evaluate(time, v)) continue;
        SkeletonColor& c = slots[tl.slot].color;
        switch (tl.property) {
        case SlotColorProperty::Rgba: c = {v[0], v[1], v[2], v[3]}; break;
        case SlotColorProperty::Rgb: c.r = v[0]; c.g = v[1]; c.b = v[2]; break;
        case SlotColorProperty::Alpha: c.a = v[0]; break;
        }
    }
    for (const AttachmentTimeline& tl : animation.attachments) {
        int key = keyAt(tl.times, time);
        if (key < 0) continue;
        Slot& slot = slots[tl.slot];
        slot.attachmentKey = tl.keys[static_cast<size_t>(key)];
        slot.attachment = skeleton.getAttachmentAt(tl.slot, slot.attachmentKey);
    }
    if (animation.drawOrder) {
        int key = keyAt(animation.drawOrder->times, time);
        if (key >= 0 && !animation.drawOrder->orders[key].empty())
            skeleton.getDrawOrder() = animation.drawOrder->orders[key];
    }
}

AnimationState::AnimationState(const SkeletonData& data) : data_(data) {}

const Animation* AnimationState::lookUp(const std::string& name, CompleteCallback& onComplete) const {
    const Animation* animation = data_.findAnimation(name);
    // Callers end one-shot states from the callback; a missing name must not
    // leave them waiting forever.
    if (!animation && onComplete) onComplete();
    return animation;
}

bool AnimationState::setAnimation(const std::string& name, bool loop, CompleteCallback onComplete) {
    const Animation* animation = lookUp(name, onComplete);
    if (!animation) return false;
    auto entry = std::make_shared<Entry>();
    entry->animation = animation;
    entry->loop = loop;
    entry->onComplete = std::move(onComplete);
    queue_.clear();
    current_ = std::move(entry);
    return true;
}

bool AnimationState::addAnimation(const std::string& name, bool loop, CompleteCallback onComplete) {
    const Animation* animation = lookUp(name, onComplete);
    if (!animation) return false;
    auto entry = std::make_shared<Entry>();
    entry->animation = animation;
    entry->loop = loop;
    entry->onComplete = std::move(onComplete);
    if (!current_) current_ = std::move(entry);
    else queue_.push_back(std::move(entry));
    return true;
}

void AnimationState::clearTrack() {
    current_.reset();
    queue_.clear();
}

// The caller keeps the surplus time in its loop and adds it to the new entry.
void AnimationState::startNext() {
    current_ = queue_.front();
    queue_.pop_front();
    current_->trackTime = 0;
}

void AnimationState::fire(const std::shared_ptr<Entry>& entry) {
    // entry is held by the caller, so its callback survives a set/clear it makes.
    if (entry->onComplete) entry->onComplete();
}

void AnimationState::update(float dt) {
    float remaining = std::max(0.0f, dt * timeScale_);
    for (int step = 0; current_; ++step) {
        std::shared_ptr<Entry> entry = current_;
        const float duration = entry->animation->duration;
        const float next = entry->trackTime + remaining;
        if (step >= kMaxStepsPerUpdate) {
            entry->trackTime = next;
            if (entry->loop && duration > 0) {
                const double loops = std::floor(static_cast<double>(next) / duration);
                entry->loopsDone = static_cast<long>(std::min(loops, kMaxLoopsCounted));
            }
            return;
        }
        if (!entry->loop) {
            if (entry->completed) {
                if (queue_.empty()) { entry->trackTime = next; return; }
                startNext(); // a finished one-shot hands all of dt to the queued entry
                continue;
            }
            entry->trackTime = next;
            if (next < duration) return;
            entry->completed = true;
            fire(entry);
            if (current_ != entry || queue_.empty()) return;
            remaining = next - duration;
            startNext();
            continue;
        }
        if (duration <= 0) { // a zero-length loop completes once per update
            entry->trackTime = next;
            fire(entry);
            if (current_ != entry || queue_.empty()) return;
            startNext();
            continue;
        }
        // Loop ends are counted, not derived from trackTime, so float rounding at a
        // boundary can never report the same end twice.
        const float loopEnd = static_cast<float>(entry->loopsDone + 1) * duration;
        if (next < loopEnd) { entry->trackTime = next; return; }
        entry->trackTime = loopEnd;
        ++entry->loopsDone;
        fire(entry);
        if (current_ != entry) return;
        remaining = next - loopEnd;
        if (!queue_.empty()) startNext();
    }
}

void AnimationState::apply(SkeletonInstance& skeleton) const {
    if (current_) applyAnimation(*current_->animation, getAnimationTime(), skeleton);
}

const Animation* AnimationState::getCurrentAnimation() const { return current_ ? current_->animation : nullptr; }
float AnimationState::getTrackTime() const { return current_ ? current_->trackTime : 0.0f; }
bool AnimationState::isLooping() const { return current_ && current_->loop; }

float AnimationState::getAnimationTime() const {
    if (!current_) return 0;
    const float duration = current_->animation->duration;
    if (!current_->loop) return std::min(current_->trackTime, duration);
    if (duration <= 0) return 0;
    // Clamped: once the loop count has hit its cap the difference would leave the loop.
    return std::clamp(current_->trackTime - static_cast<float>(current_->loopsDone) * duration, 0.0f, duration);
}

} // namespace eng
