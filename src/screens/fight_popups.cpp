#include "screens/fight_popups.h"

// The fight screen brings its hand-over slots with it. A build without it has no
// slots to fill, and this compiles to nothing rather than to a dead dependency; with
// it, the slots are filled here and a changed slot fails the build at this spot.
#if __has_include("fight/fight_hand_over.h") && __has_include("fight/rewarded_video.h")

#include <memory>

#include "app/base_layer.h"
#include "app/layer_manager.h"
#include "fight/fight_hand_over.h"
#include "fight/rewarded_video.h"
#include "platform/app_utils.h"
#include "screens/help_layer.h"
#include "screens/pause_layer.h"

namespace {

// The fight's rewarded videos are the platform's.
class PlatformRewardedVideo final : public RewardedVideo {
public:
    bool isVideoLoaded() const override { return AppUtils::isVideoLoaded(); }
    void showVideo(ResultFn onResult) override { AppUtils::showVideo(std::move(onResult)); }
};

} // namespace

bool FightPopups::connect() {
    FightHandOvers& slots = FightHandOvers::get();
    slots.showPause = [] { LayerManager::getInstance().pushLayer(PauseLayer::create()); };
    slots.showHelp = [] { LayerManager::getInstance().pushLayer(HelpLayer::create()); };
    slots.askForRating = [] { AppUtils::rate(false, true); };
    RewardedVideo::set(std::make_shared<PlatformRewardedVideo>());
    return true;
}

#else

bool FightPopups::connect() {
    return false;
}

#endif
