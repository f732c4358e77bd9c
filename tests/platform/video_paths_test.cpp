// Every way a rewarded video pays, through the game's own local service: the video
// loads on the service's thread, plays over the waiting screen and pays when watched
// to the end. The free revive, the flying ship's gold, the defeat screen's unlocks and
// the shop's unlock, each tapped as a player does.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/utils.h"
#include "data/shop_manager.h"
#include "engine/core/kv_store.h"
#include "platform/video_test_util.h"
#include "screens/defeated_layer.h"
#include "screens/save_layer.h"
#include "screens/shop_layer.h"

using namespace screen_test;
using namespace video_test;

namespace {

SaveManager& save() { return SaveManager::getInstance(); }

// Waits for the video that a tap started to play through and close.
void watchToTheEnd(test_support::HeadlessHarness& h) {
    ASSERT_EQ(topName(), "Waiting") << "the waiting screen is under the video";
    ASSERT_NE(overlay(), nullptr);
    ASSERT_TRUE(stepUntil(h, [] { return overlay() == nullptr && !AppUtils::isVideoShowing(); }, 10));
}

void readyVideo(test_support::HeadlessHarness& h) {
    ASSERT_TRUE(stepUntil(h, [] { return AppUtils::isVideoLoaded(); }, 10));
}

} // namespace

TEST(VideoPaths, TheFreeReviveRevivesAfterAWatchedVideo) {
    LaunchedGame game;
    LocalVideos videos(fastVideos());
    readyVideo(game.h);
    save().setInt(SaveKey::Gold, 0); // too poor for the gold revive: only the free one
    LayerManager::getInstance().setLayer(FakeFight::make());
    LayerManager::getInstance().pushLayer(SaveLayer::create());
    ASSERT_EQ(topName(), "Save");
    ASSERT_TRUE(tapWidget(game.h, "freeSaveButton"));
    watchToTheEnd(game.h);
    EXPECT_EQ(FakeFight::revives, std::vector<int>{0}) << "revived for nothing";
    EXPECT_EQ(topName(), "Game") << "the offer and the waiting screen are gone, the fight goes on";
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
}

TEST(VideoPaths, TheFlyingShipPaysItsGoldAfterAWatchedVideo) {
    LaunchedGame game;
    LocalVideos videos(fastVideos());
    readyVideo(game.h);
    save().setInt(SaveKey::Gold, 40);
    auto screen = TestLayer::make("SelectZone");
    LayerManager::getInstance().setLayer(screen);
    auto ship = Utils::makeFlyingShip();
    ASSERT_NE(ship, nullptr);
    screen->addChild(ship, 3, "ship");
    game.h.tap(centreOnScreen(*ship->getChildByName("shipTouch")));
    ASSERT_TRUE(tapWidget(game.h, "yes"));
    watchToTheEnd(game.h);
    EXPECT_EQ(save().getInt(SaveKey::Gold), 240);
    ASSERT_EQ(topName(), "Dialog");
    EXPECT_EQ(textOf("msg"), "You got 200 gold coins");
    EXPECT_EQ(ship->getParent(), nullptr);
    EXPECT_TRUE(eng::KeyValueStore::getInstance().has("KEY_BALLOON_SHOW"));
}

TEST(VideoPaths, TheDefeatScreensUnlocksComeWithAWatchedVideo) {
    LaunchedGame game;
    LocalVideos videos(fastVideos());
    readyVideo(game.h);
    save().setInt(SaveKey::LevelReached, 3);
    ShopManager::getInstance().reload();
    ASSERT_TRUE(LevelManager::getInstance().getCurrentZone()->setCurrentLevel(3)); // unlocks 4 and 7
    LayerManager::getInstance().setLayer(FakeFight::make());
    LayerManager::getInstance().pushLayer(DefeatedLayer::create());
    ASSERT_TRUE(tapWidget(game.h, "unlockNowItem"));
    watchToTheEnd(game.h);
    EXPECT_EQ(save().getInts(SaveKey::VideoPowerUps), (std::set<int>{4, 7}));
    EXPECT_FALSE(ShopManager::getInstance().getPowerUpById(7).locked);
    EXPECT_EQ(topName(), "Defeated");
}

TEST(VideoPaths, TheShopUnlocksAPowerUpAfterAWatchedVideoAndNotAfterAClosedOne) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        LaunchedGame game;
        VideoSettings v = fastVideos();
        if (!watched) v.length = 60;
        LocalVideos videos(v);
        readyVideo(game.h);
        ShopManager::getInstance().reload();
        ShopLayer::_backLayer = ShopBackLayer::kZoneMap;
        LayerManager::getInstance().setLayer(ShopLayer::create());
        ASSERT_TRUE(tapWidget(game.h, "unlockNow")) << "the first power-up is locked and a video is ready";
        if (watched) {
            watchToTheEnd(game.h);
        } else {
            ASSERT_NE(overlay(), nullptr);
            game.h.tap(centreOnScreen(*overlay()->getChildByName(VideoOverlay::kCloseButtonName)));
            ASSERT_TRUE(stepUntil(game.h, [] { return !AppUtils::isVideoShowing(); }, 10));
        }
        game.h.stepFrames(2);
        EXPECT_EQ(topName(), "Shop");
        EXPECT_EQ(save().getInts(SaveKey::VideoPowerUps), watched ? std::set<int>{1} : std::set<int>{});
        EXPECT_EQ(ShopManager::getInstance().getPowerUpById(1).locked, !watched);
        eng::Node* unlock = widget("unlockNow");
        EXPECT_FALSE(unlock->isVisible());
    }
}
