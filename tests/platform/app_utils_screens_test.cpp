// AppUtils gets the screens it shows (a message, the waiting screen, the rating prompt)
// from the makers the launch sets. Without them (a tool or a test that never set them)
// it shows no screen and says which one is missing, and every caller still hears back
// exactly once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/service_screens.h"
#include "game/screen_test_util.h"

using namespace screen_test;

namespace {

// Clears the makers for one test and puts the launch's back afterwards.
struct NoServiceScreens {
    ServiceScreens saved = ServiceScreens::get();
    NoServiceScreens() { ServiceScreens::get() = ServiceScreens{}; }
    ~NoServiceScreens() { ServiceScreens::get() = saved; }
};

// A provider with a video loaded that keeps it on screen until close() is called.
class HeldVideos : public AppUtils::VideoService {
public:
    bool isReady() const override { return true; }
    bool isLoaded() const override { return !onClosed_; }
    bool isLoading() const override { return false; }
    void load() override {}
    void show(AppUtils::VideoCallback onClosed) override { onClosed_ = std::move(onClosed); }
    void close(float reward) {
        AppUtils::VideoCallback done = std::move(onClosed_);
        onClosed_ = nullptr;
        if (done) done(reward);
    }

private:
    AppUtils::VideoCallback onClosed_;
};

struct Case {
    const char* name;
    std::function<void(std::vector<float>& rewards)> act; // what the game asks of AppUtils
    std::vector<float> rewards;                            // what the callbacks heard
    const char* warning;                                   // part of what stderr says
};

} // namespace

TEST(AppUtilsScreens, WithoutMakersNoScreenShowsAWarningNamesItAndCallbacksRunOnce) {
    const Case cases[] = {
        {"a message after a video that cannot show",
         [](std::vector<float>& rewards) {
             AppUtils::setVideoService(nullptr);
             AppUtils::showVideo([&rewards](float r) { rewards.push_back(r); });
         },
         {AppUtils::kNoReward},
         "no message screen is set; not shown: The ad is not initialized, try again later."},
        {"a watched video without its waiting screen",
         [](std::vector<float>& rewards) {
             auto videos = std::make_shared<HeldVideos>();
             AppUtils::setVideoService(videos);
             AppUtils::showVideo([&rewards](float r) { rewards.push_back(r); });
             EXPECT_TRUE(AppUtils::isVideoShowing());
             EXPECT_TRUE(rewards.empty()) << "paid before the video closed";
             videos->close(AppUtils::kRewarded);
             EXPECT_FALSE(AppUtils::isVideoShowing());
         },
         {AppUtils::kRewarded},
         "no waiting screen is set; the video shows without it"},
        {"the rating prompt after a fight",
         [](std::vector<float>&) { EXPECT_FALSE(AppUtils::rate(false, true)); },
         {},
         "no rating prompt is set; not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchedGame game;
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        NoServiceScreens none;
        LayerManager::getInstance().setLayer(TestLayer::make("SelectZone"));
        std::vector<float> rewards;
        testing::internal::CaptureStderr();
        c.act(rewards);
        game.h.stepFrames(2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        // Nothing was pushed, and nothing of the screen under it was popped.
        EXPECT_EQ(topName(), "SelectZone");
        EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
    }
}
