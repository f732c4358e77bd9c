// The rating prompt: each place's counter decides when it shows; its buttons set the
// counter back, "rate" opens the store page half a second later.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/kv_store.h"
#include "platform/rate_prompt.h"
#include "platform/video_test_util.h"
#include "screens/rate_dialog_layer.h"

using namespace screen_test;
using namespace video_test;

namespace {

eng::KeyValueStore& store() { return eng::KeyValueStore::getInstance(); }

BaseLayer* showScreen() {
    auto screen = TestLayer::make("SelectZone");
    LayerManager::getInstance().setLayer(screen);
    return screen.get();
}

// Asks from the game n times, each shown prompt answered by tapping `answer`; returns
// which requests showed it and checks the counter after each.
std::string ask(test_support::HeadlessHarness& h, int n, const char* answer, std::vector<int>* counts) {
    std::string shown;
    for (int i = 0; i < n; ++i) {
        const bool prompt = AppUtils::rate(false, true);
        shown += prompt ? "P" : ".";
        counts->push_back(store().getInt(AppUtils::kKeyRateCountGame, RatePrompt::kDefaultCount));
        if (!prompt) continue;
        EXPECT_EQ(topName(), "RateDialog");
        EXPECT_TRUE(tapWidget(h, answer));
        h.stepFrames(40); // "rate" answers half a second later
    }
    return shown;
}

} // namespace

TEST(RatePrompt, EachAnswerSetsWhenThePlaceAsksAgain) {
    struct Case {
        const char* answer;
        int requests;
        std::string shown;
        std::vector<int> counts;
    };
    const Case cases[] = {
        // From the default -2: shown on the second request; "later" brings it back on
        // the third request after.
        {"later", 5, ".P..P", {-1, 0, -2, -1, 0}},
        // "no" (dislike): on the seventh request after.
        {"dislike", 9, ".P......P", {-1, 0, -6, -5, -4, -3, -2, -1, 0}},
        // "rate": never again, and the counter stays at 1.
        {"rate", 5, ".P...", {-1, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        LaunchedGame game;
        LocalVideos videos(fastVideos());
        showScreen();
        std::vector<int> counts;
        EXPECT_EQ(ask(game.h, c.requests, c.answer, &counts), c.shown);
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(topName(), "SelectZone") << "every answer closes the prompt";
        const bool rated = std::string(c.answer) == "rate";
        EXPECT_EQ(videos.links->opened, rated ? std::vector<std::string>{"market://details?id=test"}
                                              : std::vector<std::string>{});
    }
}

TEST(RatePrompt, RateWaitsHalfASecondAndTheBackKeyMeansLater) {
    LaunchedGame game;
    LocalVideos videos(fastVideos());
    showScreen();
    store().setInt(AppUtils::kKeyRateCountMain, -1);
    ASSERT_TRUE(AppUtils::rate(false, false));
    EXPECT_EQ(store().getString(AppUtils::kKeyRateCountPlace), AppUtils::kKeyRateCountMain);
    ASSERT_TRUE(tapWidget(game.h, "rate"));
    game.h.stepFrames(20); // a third of a second
    EXPECT_EQ(topName(), "RateDialog");
    EXPECT_TRUE(videos.links->opened.empty());
    game.h.stepFrames(15);
    EXPECT_EQ(topName(), "SelectZone");
    EXPECT_EQ(store().getInt(AppUtils::kKeyRateCountMain), RatePrompt::kRated);
    EXPECT_EQ(videos.links->opened.size(), 1u);
    EXPECT_FALSE(store().has(AppUtils::kKeyRateCountGame)) << "the other place's counter is its own";

    store().setInt(AppUtils::kKeyRateCountGame, -1);
    ASSERT_TRUE(AppUtils::rate(false, true));
    game.h.pressKey(eng::KeyCode::Back);
    game.h.releaseKey(eng::KeyCode::Back);
    EXPECT_EQ(topName(), "SelectZone");
    EXPECT_EQ(store().getInt(AppUtils::kKeyRateCountGame), RatePrompt::kAfterLater);
}

// With no store page set (the shipped settings), "rate" is still recorded and opens
// nothing, and the victory screen offers no rate button.
TEST(RatePrompt, WithoutAStorePageTheAnswerIsRecordedAndNothingOpens) {
    LaunchedGame game;
    LocalVideos videos(fastVideos(), "", "");
    EXPECT_FALSE(AppUtils::hasStorePage());
    showScreen();
    store().setInt(AppUtils::kKeyRateCountMain, -1);
    ASSERT_TRUE(AppUtils::rate(false, false));
    ASSERT_TRUE(tapWidget(game.h, "rate"));
    game.h.stepFrames(40);
    EXPECT_EQ(topName(), "SelectZone");
    EXPECT_EQ(store().getInt(AppUtils::kKeyRateCountMain), RatePrompt::kRated);
    EXPECT_TRUE(videos.links->opened.empty());
    EXPECT_TRUE(AppUtils::rate(true, true));
    EXPECT_TRUE(videos.links->opened.empty());
}

TEST(RatePrompt, AStoredPlaceThatNamesNoCounterTouchesNothing) {
    LaunchedGame game;
    showScreen();
    // The progress itself, say, named by a damaged store: it must never be written.
    const std::string progressKey = "KEY_KUNOICHI_DATA";
    const auto before = store().getBytes(progressKey);
    store().setString(RatePrompt::kKeyPlace, progressKey);
    EXPECT_EQ(RateDialogLayer::create(), nullptr);
    EXPECT_EQ(store().getBytes(progressKey), before);
    store().setString(RatePrompt::kKeyPlace, "");
    EXPECT_EQ(RateDialogLayer::create(), nullptr) << "no place: no prompt";

    // A count the game never writes does not overflow.
    RatePrompt::setPlace(true);
    store().setInt(AppUtils::kKeyRateCountGame, INT_MAX);
    EXPECT_NE(RateDialogLayer::create(), nullptr);
    EXPECT_EQ(store().getInt(AppUtils::kKeyRateCountGame), INT_MAX);
}
