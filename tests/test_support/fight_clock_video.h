// FightClockVideo: rewarded videos that answer on the fight's own clock. The game's
// local video service loads on a worker thread in real time, so whether a video is
// there at a given fight step would depend on how busy the machine is; this one has a
// video loaded once the fight has run loadFrames steps, and a shown video closes at
// once with the reward given (watched to the end unless told otherwise). The fight
// screen harness puts it in by default.
#pragma once

#include <cstdint>
#include <functional>

#include "fight/rewarded_video.h"

namespace test_support {

class FightClockVideo : public RewardedVideo {
public:
    // The shipped service's start-up and first load: 0.5 s + 1.5 s.
    static constexpr std::uint64_t kShippedLoadFrames = 120;

    // fightFrames: the steps the fight under way has run (0 without one).
    explicit FightClockVideo(std::function<std::uint64_t()> fightFrames, std::uint64_t loadFrames = kShippedLoadFrames)
        : fightFrames_(std::move(fightFrames)), loadFrames_(loadFrames) {}

    bool isVideoLoaded() const override { return fightFrames_() >= loadFrames_; }
    void showVideo(ResultFn onResult) override {
        ++shown;
        if (onResult) onResult(reward);
    }

    float reward = kWatched; // what a shown video reports
    int shown = 0;

private:
    std::function<std::uint64_t()> fightFrames_;
    std::uint64_t loadFrames_;
};

} // namespace test_support
