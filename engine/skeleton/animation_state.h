// Playback of animations on one track (track 0): a current entry plus a queue.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct Animation;
struct SkeletonData;
class SkeletonInstance;

// Poses skeleton with animation at time seconds, at full strength, over whatever
// pose it has (normally the setup pose): before an animation's first key a
// property keeps that pose, after its last key it holds the last key.
void applyAnimation(const Animation& animation, float time, SkeletonInstance& skeleton);

class AnimationState {
public:
    // Called at each loop end of a looping entry, once at the end of a one-shot.
    using CompleteCallback = std::function<void()>;

    explicit AnimationState(const SkeletonData& data); // data must outlive the state

    // Replaces the current entry and clears the queue. When the data has no such
    // animation: returns false, leaves the track as it was and calls onComplete
    // (if given) at once, before returning, so a one-shot caller moves on.
    bool setAnimation(const std::string& name, bool loop, CompleteCallback onComplete = {});
    // Queues after the last entry with no delay: it starts when the entry before it
    // completes (one-shot end, or the next loop end), with the surplus time carried
    // over. On an empty track (or after a finished one-shot) it starts at once.
    // A missing name behaves as in setAnimation.
    bool addAnimation(const std::string& name, bool loop, CompleteCallback onComplete = {});
    void clearTrack(); // drops current and queued entries without calling back

    // Advances by dt seconds times the time scale; fires callbacks. Callbacks may
    // call set/add/clear on this state; they must not destroy it.
    void update(float dt);
    // Applies the current entry at full strength onto skeleton (which should be in
    // its setup pose). An empty track leaves the skeleton untouched.
    void apply(SkeletonInstance& skeleton) const;

    void setTimeScale(float scale) { timeScale_ = scale; } // >= 0, default 1
    float getTimeScale() const { return timeScale_; }
    const Animation* getCurrentAnimation() const; // nullptr when the track is empty
    float getTrackTime() const;                   // seconds since the current entry started
    float getAnimationTime() const;               // time used to pose: wrapped or held at the end
    bool isLooping() const;
    bool hasQueue() const { return !queue_.empty(); }

private:
    struct Entry {
        const Animation* animation = nullptr;
        bool loop = false;
        float trackTime = 0;
        bool completed = false; // one-shot: end reached and callback fired
        long loopsDone = 0;     // looping: loop ends already reported
        CompleteCallback onComplete;
    };
    const Animation* lookUp(const std::string& name, CompleteCallback& onComplete) const;
    void startNext();
    void fire(const std::shared_ptr<Entry>& entry);

    const SkeletonData& data_;
    std::shared_ptr<Entry> current_;
    std::deque<std::shared_ptr<Entry>> queue_;
    float timeScale_ = 1.0f;
};

} // namespace eng
