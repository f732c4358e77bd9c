#include "fight/rewarded_video.h"

#include "platform/app_utils.h"

namespace {

// The platform services' rewarded videos; with none loaded the kit stays away.
class PlatformRewardedVideo final : public RewardedVideo {
public:
    bool isVideoLoaded() const override { return AppUtils::isVideoLoaded(); }
    void showVideo(ResultFn onResult) override { AppUtils::showVideo(std::move(onResult)); }
};

std::shared_ptr<RewardedVideo>& source() {
    static std::shared_ptr<RewardedVideo> s = std::make_shared<PlatformRewardedVideo>();
    return s;
}

} // namespace

RewardedVideo& RewardedVideo::get() { return *source(); }

void RewardedVideo::set(std::shared_ptr<RewardedVideo> s) {
    source() = s ? std::move(s) : std::make_shared<PlatformRewardedVideo>();
}
