// RewardedVideo: the fight's door to rewarded videos (the emergency kit is offered only
// while one is loaded). By default it asks the platform services (AppUtils, over the
// game's own local video service); tests set their own.
// Main thread only, except that a video's result may come on any thread (the fight
// moves it to the main thread).
#pragma once

#include <functional>
#include <memory>

class RewardedVideo {
public:
    // The reward of a closed video: 1 (kWatched) means watched to the end.
    using ResultFn = std::function<void(float reward)>;
    static constexpr float kWatched = 1.0f;

    virtual ~RewardedVideo() = default;
    virtual bool isVideoLoaded() const = 0;
    // Shows the loaded video; onResult once when it closes.
    virtual void showVideo(ResultFn onResult) = 0;

    // The source the fight asks; never null (the platform's when none was set).
    static RewardedVideo& get();
    // Replaces the source; null goes back to the platform's.
    static void set(std::shared_ptr<RewardedVideo> source);
};
