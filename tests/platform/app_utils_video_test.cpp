// AppUtils over the local video service, in a launched game: what showing a video
// gives in each state of the service, the waiting screen under a playing video, the
// load retries, and the threads the answers take.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/kv_store.h"
#include "platform/video_test_util.h"

using namespace screen_test;
using namespace video_test;

namespace {

// A plain screen to come back to.
BaseLayer* showScreen() {
    auto screen = TestLayer::make("SelectZone");
    LayerManager::getInstance().setLayer(screen);
    return screen.get();
}

struct Answers {
    std::vector<float> rewards;
    std::vector<std::thread::id> threads;
    AppUtils::VideoCallback callback() {
        return [this](float r) {
            rewards.push_back(r);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

} // namespace

TEST(AppUtilsVideos, ShowingBeforeTheServiceIsReadyPaysNothingAndSaysSo) {
    LaunchedGame game;
    VideoSettings v = fastVideos();
    v.initDelay = 60; // not ready during the test
    LocalVideos videos(v);
    showScreen();
    Answers answers;
    AppUtils::showVideo(answers.callback());
    EXPECT_EQ(answers.rewards, std::vector<float>{AppUtils::kNoReward});
    ASSERT_EQ(topName(), "Dialog");
    EXPECT_EQ(textOf("msg"), AppUtils::kNotInitializedMessage);
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_TRUE(tapWidget(game.h, "ok"));
    EXPECT_EQ(topName(), "SelectZone");
}

TEST(AppUtilsVideos, ShowingWhileALoadIsPendingPaysNothingAndSaysSo) {
    LaunchedGame game;
    VideoSettings v = fastVideos();
    v.loadDelay = 60;
    LocalVideos videos(v);
    showScreen();
    ASSERT_TRUE(stepUntil(game.h, [] { return AppUtils::isInitialized(); }, 10));
    EXPECT_TRUE(AppUtils::isVideoLoading()) << "a ready service starts loading by itself";
    Answers answers;
    AppUtils::showVideo(answers.callback());
    EXPECT_EQ(answers.rewards, std::vector<float>{AppUtils::kNoReward});
    ASSERT_EQ(topName(), "Dialog");
    EXPECT_EQ(textOf("msg"), AppUtils::kLoadingMessage);
}

TEST(AppUtilsVideos, AWatchedVideoPaysOneOnTheMainThreadAndTakesTheWaitingScreenAway) {
    LaunchedGame game;
    LocalVideos videos(fastVideos());
    BaseLayer* screen = showScreen();
    ASSERT_TRUE(stepUntil(game.h, [] { return AppUtils::isVideoLoaded(); }, 10));
    Answers answers;
    AppUtils::showVideo(answers.callback());
    EXPECT_TRUE(answers.rewards.empty()) << "nothing until the video closes";
    EXPECT_EQ(topName(), "Waiting");
    ASSERT_NE(overlay(), nullptr) << "the video is on the scene";
    EXPECT_FALSE(LayerManager::getInstance().isLayerInStack(dynamic_cast<BaseLayer*>(static_cast<eng::Node*>(overlay()))));
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 2u) << "only the waiting screen was pushed";
    EXPECT_FALSE(AppUtils::isVideoLoaded()) << "a shown video is used up";

    ASSERT_TRUE(stepUntil(game.h, [&] { return !answers.rewards.empty(); }, 10));
    EXPECT_EQ(answers.rewards, std::vector<float>{AppUtils::kRewarded});
    EXPECT_EQ(answers.threads.front(), std::this_thread::get_id()) << "the game hears it on the main thread";
    EXPECT_EQ(top(), screen) << "the waiting screen is gone";
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_TRUE(stepUntil(game.h, [] { return AppUtils::isVideoLoaded(); }, 10)) << "the next video was asked for";
    EXPECT_EQ(videos.service->getAnsweredLoads(), 2);
    EXPECT_GT(videos.service->answers(), 0);
    EXPECT_EQ(videos.service->answersOnMainThread(), 0) << "the service answers from its own thread";
}

TEST(AppUtilsVideos, AVideoClosedEarlyPaysNothingAndTakesTheWaitingScreenAway) {
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        LaunchedGame game;
        VideoSettings v = fastVideos();
        v.length = 60;
        LocalVideos videos(v);
        BaseLayer* screen = showScreen();
        ASSERT_TRUE(stepUntil(game.h, [] { return AppUtils::isVideoLoaded(); }, 10));
        Answers answers;
        AppUtils::showVideo(answers.callback());
        ASSERT_NE(overlay(), nullptr);
        game.h.stepFrames(30);
        EXPECT_TRUE(answers.rewards.empty());
        if (backKey) {
            game.h.pressKey(eng::KeyCode::Back);
            game.h.releaseKey(eng::KeyCode::Back);
        } else {
            eng::Node* close = overlay()->getChildByName(VideoOverlay::kCloseButtonName);
            ASSERT_NE(close, nullptr);
            game.h.tap(centreOnScreen(*close));
        }
        ASSERT_TRUE(stepUntil(game.h, [&] { return !answers.rewards.empty(); }, 10));
        EXPECT_EQ(answers.rewards, std::vector<float>{AppUtils::kNoReward});
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
        EXPECT_EQ(overlay(), nullptr);
    }
}

TEST(AppUtilsVideos, SixFailedLoadsInARowStopTheRetriesUntilAVideoIsAskedFor) {
    LaunchedGame game;
    VideoSettings v = fastVideos();
    v.failedLoads = 6;
    LocalVideos videos(v);
    showScreen();
    ASSERT_TRUE(stepUntil(game.h, [&] { return videos.service->getAnsweredLoads() == 6 && !AppUtils::isVideoLoading(); }, 10));
    game.h.stepFrames(30);
    EXPECT_EQ(videos.service->getAnsweredLoads(), 6) << "no seventh load by itself";
    EXPECT_FALSE(AppUtils::isVideoLoaded());
    EXPECT_EQ(AppUtils::getRetryCount(), 0);

    // Showing now tells the service's reason and asks again; the seventh load fills.
    Answers answers;
    AppUtils::showVideo(answers.callback());
    EXPECT_EQ(answers.rewards, std::vector<float>{AppUtils::kNoReward});
    ASSERT_EQ(topName(), "Dialog");
    EXPECT_EQ(textOf("msg"), LocalVideoService::kNoVideoMessage);
    ASSERT_TRUE(stepUntil(game.h, [] { return AppUtils::isVideoLoaded(); }, 10));
    EXPECT_EQ(videos.service->getAnsweredLoads(), 7);
}

TEST(AppUtilsVideos, FiveFailedLoadsAreRetriedAndTheSixthFills) {
    LaunchedGame game;
    VideoSettings v = fastVideos();
    v.failedLoads = 5;
    LocalVideos videos(v);
    ASSERT_TRUE(stepUntil(game.h, [] { return AppUtils::isVideoLoaded(); }, 10));
    EXPECT_EQ(videos.service->getAnsweredLoads(), 6);
    EXPECT_EQ(AppUtils::getRetryCount(), 0);
}

TEST(AppUtilsVideos, AServiceThatNeverFillsNeverHasAVideo) {
    LaunchedGame game;
    VideoSettings v = fastVideos();
    v.fill = false;
    LocalVideos videos(v);
    showScreen();
    ASSERT_TRUE(stepUntil(game.h, [&] { return videos.service->getAnsweredLoads() == 6 && !AppUtils::isVideoLoading(); }, 10));
    Answers answers;
    AppUtils::showVideo(answers.callback());
    EXPECT_EQ(answers.rewards, std::vector<float>{AppUtils::kNoReward});
    EXPECT_EQ(textOf("msg"), LocalVideoService::kNoVideoMessage);
    EXPECT_EQ(overlay(), nullptr);
}

TEST(AppUtilsVideos, WithoutAnApplicationIdentifierTheServiceNeverStarts) {
    LaunchedGame game;
    testing::internal::CaptureStderr();
    LocalVideos videos(fastVideos(), "", "", "");
    showScreen();
    // The refusal comes from the service's thread and is taken in on a later frame.
    ASSERT_TRUE(stepUntil(game.h, [&] { return videos.service->answers() >= 1; }, 10));
    game.h.stepFrames(2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(LocalVideoService::kNoAppIdMessage), std::string::npos) << err;
    EXPECT_FALSE(AppUtils::isInitialized());
    Answers answers;
    AppUtils::showVideo(answers.callback());
    EXPECT_EQ(answers.rewards, std::vector<float>{AppUtils::kNoReward});
    EXPECT_EQ(textOf("msg"), AppUtils::kNotInitializedMessage);
}

TEST(AppUtilsLinks, TheStorePageOpensTheAppLinkElseTheWebLinkAndNothingElse) {
    struct Case {
        const char* what;
        std::string appLink, webLink;
        bool appRefused;
        std::vector<std::string> opened;
    };
    const std::string app = "market://details?id=test", web = "https://kunoichi.example.com/";
    const Case cases[] = {
        {"the store app opens", app, web, false, {app}},
        {"no store app: the web page", app, web, true, {app, web}},
        {"no app link: the web page", "", web, false, {web}},
        {"no links: nothing", "", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        LocalVideos videos(fastVideos(), c.appLink, c.webLink);
        if (c.appRefused) videos.links->refused.insert(c.appLink);
        EXPECT_TRUE(AppUtils::rate(true, true));
        EXPECT_EQ(videos.links->opened, c.opened);
        EXPECT_FALSE(eng::KeyValueStore::getInstance().has(AppUtils::kKeyRateCountPlace)) << "the counters are not touched";
        EXPECT_FALSE(eng::KeyValueStore::getInstance().has(AppUtils::kKeyRateCountGame));
    }
}

TEST(VideoOverlay, ItsCountdownRunsUnderItsOwnKeyNotUnderTheNodesUpdate) {
    LaunchedGame game;
    BaseLayer* screen = showScreen();
    std::vector<bool> answers;
    auto video = VideoOverlay::create(0.5f, [&answers](bool watched) { answers.push_back(watched); });
    ASSERT_NE(video, nullptr);
    screen->addChild(video);
    // Turning the node's own per-frame update on and off is no business of the countdown.
    video->scheduleUpdate();
    video->unscheduleUpdate();
    game.h.stepFrames(60);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the half-second video played to its end";
}
