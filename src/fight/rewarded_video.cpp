#include "fight/rewarded_video.h"

namespace {

// No video service yet: nothing is ever loaded, and a request answers "not watched".
class NoRewardedVideo final : public RewardedVideo {
public:
    bool isVideoLoaded() const override { return false; }
    void showVideo(ResultFn onResult) override {
        if (onResult) onResult(0.0f);
    }
};

std::shared_ptr<RewardedVideo>& source() {
    static std::shared_ptr<RewardedVideo> s = std::make_shared<NoRewardedVideo>();
    return s;
}

} // namespace

RewardedVideo& RewardedVideo::get() { return *source(); }

void RewardedVideo::set(std::shared_ptr<RewardedVideo> s) {
    source() = s ? std::move(s) : std::make_shared<NoRewardedVideo>();
}
