// The screens around a fight, driven directly with a fight's results: victory and
// defeat pay into the saved progress and lead on, the revive offer offers what the
// player can afford, and the briefing shows what a level holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/shop_manager.h"
#include "engine/ui/widget.h"
#include "game/screen_test_util.h"
#include "platform/app_utils.h"
#include "screens/defeated_layer.h"
#include "screens/reward_layer.h"
#include "screens/save_layer.h"
#include "screens/select_level_layer.h"
#include "screens/shop_entry.h"
#include "screens/victory_layer.h"

using namespace screen_test;

namespace {

struct Progress {
    int zone = 0, level = 0; // the frontier
    int experience = 0, gold = 0, playerLevel = 1;
};

void saveProgress(const Progress& p) {
    SaveManager& save = SaveManager::getInstance();
    save.setInt(SaveKey::ZoneReached, p.zone);
    save.setInt(SaveKey::LevelReached, p.level);
    save.setInt(SaveKey::Experience, p.experience);
    save.setInt(SaveKey::Gold, p.gold);
    save.setInt(SaveKey::PlayerLevel, p.playerLevel);
    ShopManager::getInstance().reload();
}

Progress savedProgress() {
    const SaveManager& save = SaveManager::getInstance();
    return {save.getInt(SaveKey::ZoneReached), save.getInt(SaveKey::LevelReached), save.getInt(SaveKey::Experience),
            save.getInt(SaveKey::Gold), save.getInt(SaveKey::PlayerLevel)};
}

// The fight screen of (zone, level) as the only screen, as when a fight has just ended.
void playing(test_support::HeadlessHarness& h, int zone, int level) {
    ASSERT_TRUE(LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(zone)));
    ASSERT_TRUE(LevelManager::getInstance().getCurrentZone()->setCurrentLevel(static_cast<unsigned>(level)));
    LayerManager::getInstance().setLayer(FakeFight::make());
    h.stepFrames(1);
}

const Level& levelOf(int zone, int level) {
    return LevelManager::getInstance().getZones()[static_cast<std::size_t>(zone)].getLevels()[static_cast<std::size_t>(level)];
}

int countNamed(const std::string& name) {
    BaseLayer* layer = top();
    if (!layer) return 0;
    return static_cast<int>(std::count_if(layer->getChildren().begin(), layer->getChildren().end(),
                                          [&](const auto& child) { return child->getName() == name; }));
}

} // namespace

TEST(VictoryLayer, FirstWinsMoveTheFrontierAndReplaysPayTheirOwnRewards) {
    struct Case {
        const char* what;
        int zone, level;    // the level won
        Progress before;
        int frontierZone, frontierLevel;
        bool first;
    };
    const Case cases[] = {
        {"furthest level 3 of a 5-level zone", 0, 3, {0, 3}, 0, 4, true},
        {"its last level leads to the next zone", 0, 4, {0, 4}, 1, 0, true},
        {"an earlier level of the same zone", 0, 1, {0, 3}, 0, 3, false},
        {"a level of a zone already passed", 1, 2, {2, 0}, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        Progress before = c.before;
        before.gold = 1000;
        before.playerLevel = 15; // no level-up to get in the way
        saveProgress(before);
        playing(game.h, c.zone, c.level);
        FightResults::_currentGold = 33;

        LayerManager::getInstance().pushLayer(VictoryLayer::create());
        ASSERT_EQ(topName(), "Victory");
        const Level& won = levelOf(c.zone, c.level);
        const int exp = c.first ? won.exp : won.nextExp;
        const int gold = c.first ? won.gold : won.nextGold;
        const Progress after = savedProgress();
        EXPECT_EQ(after.zone, c.frontierZone);
        EXPECT_EQ(after.level, c.frontierLevel);
        EXPECT_EQ(after.gold, 1000 + gold + 33);
        EXPECT_EQ(after.experience, exp);
        EXPECT_EQ(textOf("expText"), std::to_string(exp));
        EXPECT_EQ(textOf("goldText"), std::to_string(gold + 33));
        if (!c.first) {
            EXPECT_NE(won.exp, won.nextExp) << "the case tells the two apart";
        }
    }
}

TEST(DefeatedLayer, LevelsUpOnceAtMostAndNeverPastFifteen) {
    struct Case {
        const char* what;
        int playerLevel, experience, earned;
        int wantLevel, wantExperience;
    };
    const Case cases[] = {
        {"short of level 1's 100", 1, 0, 99, 1, 99},
        {"exactly level 1's 100", 1, 0, 100, 2, 0},
        {"enough for two levels gains one", 1, 95, 300, 2, 295},
        {"level 14 reaches the top", 14, 1000, 800, 15, 0},
        {"level 15 only gathers experience", 15, 5000, 2500, 15, 7500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        saveProgress({0, 0, c.experience, 10, c.playerLevel});
        playing(game.h, 0, 0);
        FightResults::_currentExp = c.earned;
        FightResults::_currentGold = 17;
        LayerManager::getInstance().pushLayer(DefeatedLayer::create());
        ASSERT_EQ(topName(), "Defeated");
        const Progress after = savedProgress();
        EXPECT_EQ(after.playerLevel, c.wantLevel);
        EXPECT_EQ(after.experience, c.wantExperience);
        EXPECT_EQ(after.gold, 27);
        EXPECT_EQ(textOf("expText"), std::to_string(c.earned));
        EXPECT_EQ(textOf("goldText"), "17");
        EXPECT_EQ(widget("level-up")->isVisible(), c.wantLevel != c.playerLevel);
    }
}

TEST(VictoryLayer, NextLeadsToTheNextLevelOrZoneAndEndsAfterTheLastOne) {
    {
        SCOPED_TRACE("an ordinary level: the next fight at once");
        LaunchedGame game;
        saveProgress({0, 1});
        playing(game.h, 0, 1);
        LayerManager::getInstance().pushLayer(VictoryLayer::create());
        ASSERT_TRUE(tapWidget(game.h, "next"));
        EXPECT_EQ(topName(), "Game");
        EXPECT_EQ(FakeFight::made, 2);
        EXPECT_EQ(LevelManager::getInstance().getCurrentZone()->getCurrentLevelIndex(), 2);
    }
    {
        SCOPED_TRACE("a zone's last level: the next zone's map through the loading screen");
        LaunchedGame game;
        saveProgress({0, 4});
        playing(game.h, 0, 4);
        LayerManager::getInstance().pushLayer(VictoryLayer::create());
        ASSERT_TRUE(tapWidget(game.h, "next"));
        EXPECT_EQ(topName(), "Loading");
        EXPECT_EQ(LevelManager::getInstance().getCurrentZoneIndex(), 1);
        ASSERT_TRUE(stepUntil(game.h, [] { return topName() == "forest"; }));
        EXPECT_TRUE(widget("level00-normal")->isVisible()) << "the new frontier is open";
    }
    {
        SCOPED_TRACE("the last level of the last zone");
        LaunchedGame game;
        const int lastZone = static_cast<int>(LevelManager::getInstance().getZones().size()) - 1;
        const int lastLevel =
            static_cast<int>(LevelManager::getInstance().getZones()[static_cast<std::size_t>(lastZone)].getLevels().size()) - 1;
        saveProgress({lastZone, lastLevel});
        playing(game.h, lastZone, lastLevel);
        LayerManager::getInstance().pushLayer(VictoryLayer::create());
        auto* next = dynamic_cast<eng::Widget*>(widget("next"));
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->isEnabled());
        next->releaseUpEvent();
        EXPECT_EQ(topName(), "Victory");
        EXPECT_EQ(savedProgress().zone, lastZone + 1) << "the frontier passes the last zone";
    }
}

TEST(VictoryLayer, UnlocksOfTheLevelShowAndReachTheShop) {
    LaunchedGame game;
    saveProgress({0, 3});
    playing(game.h, 0, 3); // unlocks power-ups 4 and 7
    ASSERT_TRUE(ShopManager::getInstance().getPowerUpById(4).locked);
    LayerManager::getInstance().pushLayer(VictoryLayer::create());
    EXPECT_TRUE(widget("unlockText")->isVisible());
    EXPECT_EQ(countNamed("item"), 4) << "a frame and an icon for each of the two";
    // The shipped settings name no store page: no rate button that would open nothing.
    EXPECT_FALSE(AppUtils::hasStorePage());
    EXPECT_FALSE(widget("rate")->isVisible());
    EXPECT_FALSE(ShopManager::getInstance().getPowerUpById(4).locked);
    EXPECT_FALSE(ShopManager::getInstance().getPowerUpById(7).locked);

    SCOPED_TRACE("won again: nothing new");
    LayerManager::getInstance().popLayer();
    LayerManager::getInstance().pushLayer(VictoryLayer::create());
    EXPECT_FALSE(widget("unlockText")->isVisible());
    EXPECT_EQ(countNamed("item"), 0);
}

TEST(ResultScreens, UpgradePushesTheShopWhenThereIsOneAndElseDoesNothing) {
    LaunchedGame game;
    saveProgress({0, 0});
    playing(game.h, 0, 0);
    LayerManager::getInstance().pushLayer(DefeatedLayer::create());
    ScreenRegistry::setMaker(ScreenRegistry::kShop, nullptr); // a build without the shop
    ASSERT_TRUE(tapWidget(game.h, "upgrade"));
    EXPECT_EQ(topName(), "Defeated") << "no shop in this build: the tap does nothing";
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 2u);

    ScreenRegistry::setMaker(ScreenRegistry::kShop, [] { return eng::RefPtr<BaseLayer>(TestLayer::make("Shop")); });
    ShopBackLayer::_backLayer = ShopBackLayer::kZoneMap;
    ASSERT_TRUE(tapWidget(game.h, "upgrade"));
    EXPECT_EQ(topName(), "Shop");
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 3u) << "pushed over the defeat screen";
    EXPECT_EQ(ShopBackLayer::_backLayer, ShopBackLayer::kResultScreen);
    ScreenRegistry::setMaker(ScreenRegistry::kShop, nullptr);
}

TEST(DefeatedLayer, RetryAndMapLeaveAtOnceAndTheUnlockRowFollowsTheShop) {
    LaunchedGame game;
    saveProgress({0, 0});
    playing(game.h, 0, 0); // unlocks power-up 1, locked on a new save
    LayerManager::getInstance().pushLayer(DefeatedLayer::create());
    EXPECT_TRUE(widget("item-slot")->isVisible());
    EXPECT_TRUE(widget("unlock-label")->isVisible());
    EXPECT_EQ(countNamed("item"), 2);
    EXPECT_FALSE(widget("unlockNowItem")->isVisible()) << "no video";

    // Unlocked meanwhile (in the shop, over this screen): back here the row goes.
    LayerManager::getInstance().pushLayer(TestLayer::make("Shop"));
    SaveManager::getInstance().addInt(SaveKey::VideoPowerUps, 1);
    ShopManager::getInstance().reload();
    LayerManager::getInstance().popLayer();
    game.h.stepFrames(1);
    EXPECT_FALSE(widget("item-slot")->isVisible());
    EXPECT_FALSE(widget("unlock-label")->isVisible()) << "no caption over an empty place";
    for (const auto& child : top()->getChildren())
        if (child->getName() == "item") {
            EXPECT_FALSE(child->isVisible());
        }

    ASSERT_TRUE(tapWidget(game.h, "retry"));
    EXPECT_EQ(topName(), "Game");
    EXPECT_EQ(FakeFight::made, 2);

    LayerManager::getInstance().pushLayer(DefeatedLayer::create());
    ASSERT_TRUE(tapWidget(game.h, "map"));
    EXPECT_EQ(topName(), "beach01") << "straight to the level map, no loading screen";
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
}

TEST(UnlockOffer, AWatchedVideoUnlocksTheLevelsPowerUpsAndAnAbandonedOneNothing) {
    for (const float reward : {AppUtils::kRewarded, AppUtils::kNoReward}) {
        SCOPED_TRACE(reward);
        LaunchedGame game;
        auto videos = std::make_shared<FakeVideos>();
        videos->reward = reward;
        AppUtils::setVideoService(videos);
        saveProgress({0, 3});
        playing(game.h, 0, 3);
        LayerManager::getInstance().pushLayer(DefeatedLayer::create());
        ASSERT_TRUE(widget("unlockNowItem")->isVisible());
        ASSERT_TRUE(tapWidget(game.h, "unlockNowItem"));
        EXPECT_EQ(videos->shows, 1);
        EXPECT_FALSE(widget("unlockNowItem")->isVisible());
        const bool rewarded = reward == AppUtils::kRewarded;
        const std::set<int> unlocked = rewarded ? std::set<int>{4, 7} : std::set<int>{};
        EXPECT_EQ(SaveManager::getInstance().getInts(SaveKey::VideoPowerUps), unlocked);
        EXPECT_EQ(ShopManager::getInstance().getPowerUpById(7).locked, !rewarded);
        EXPECT_EQ(widget("item-slot")->isVisible(), !rewarded);
        EXPECT_EQ(widget("unlock-label")->isVisible(), !rewarded);
    }
}

TEST(SaveLayer, OffersWhatThePlayerCanAfford) {
    struct Case {
        const char* what;
        int zone, gold;
        bool video;
        bool offered, goldButton, freeButton;
    };
    const Case cases[] = {
        {"250 gold in zone 0 and no video: nothing", 0, 250, false, false, false, false},
        {"250 gold and a video: the free revive alone", 0, 250, true, true, false, true},
        {"300 gold and no video: the gold revive alone", 0, 300, false, true, true, false},
        {"both", 0, 300, true, true, true, true},
        {"zone 1 costs 1000", 1, 999, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        if (c.video) AppUtils::setVideoService(std::make_shared<FakeVideos>());
        saveProgress({0, 0, 0, c.gold});
        playing(game.h, c.zone, 0);
        auto offer = SaveLayer::create();
        ASSERT_EQ(offer != nullptr, c.offered);
        if (!offer) continue;
        LayerManager::getInstance().pushLayer(offer);
        EXPECT_EQ(widget("goldButton")->isVisible(), c.goldButton);
        EXPECT_EQ(widget("goldButtonText")->isVisible(), c.goldButton);
        EXPECT_EQ(widget("freeSaveButton")->isVisible(), c.freeButton);
        // The one button left stands in the middle.
        if (c.goldButton != c.freeButton) {
            EXPECT_FLOAT_EQ(widget(c.goldButton ? "goldButton" : "freeSaveButton")->getPositionX(), SaveLayer::kCentredX);
        }
        EXPECT_EQ(textOf("goldText"), std::to_string(c.gold));
        EXPECT_EQ(textOf("goldButtonText"), std::to_string(SaveLayer::getRevivePrice(c.zone)));
    }
}

TEST(SaveLayer, RevivesForGoldOrAWatchedVideoAndDeclinesOnNext) {
    struct Case {
        const char* what;
        const char* tap;
        float reward;
        std::vector<int> revives;
        bool offerStays;
    };
    const Case cases[] = {
        {"gold", "goldButton", 0, {300}, false},
        {"a watched video", "freeSaveButton", AppUtils::kRewarded, {0}, false},
        {"a video closed early", "freeSaveButton", AppUtils::kNoReward, {}, true},
        {"next declines", "next", 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        auto videos = std::make_shared<FakeVideos>();
        videos->reward = c.reward;
        AppUtils::setVideoService(videos);
        saveProgress({0, 0, 0, 500});
        playing(game.h, 0, 0);
        LayerManager::getInstance().pushLayer(SaveLayer::create());
        ASSERT_TRUE(tapWidget(game.h, c.tap));
        EXPECT_EQ(FakeFight::revives, c.revives);
        EXPECT_EQ(topName(), c.offerStays ? "Save" : "Game");
        if (c.offerStays) {
            EXPECT_FALSE(widget("freeSaveButton")->isVisible());
        }
    }
}

TEST(SaveLayer, CountsDownFromNineToZeroAndClosesOneSecondLater) {
    LaunchedGame game;
    saveProgress({0, 0, 0, 500});
    playing(game.h, 0, 0);
    LayerManager::getInstance().pushLayer(SaveLayer::create());
    std::vector<std::string> shown{textOf("saveTimeText")};
    int frames = 0;
    while (topName() == "Save" && frames < 20 * 60) {
        game.h.stepFrames(1);
        ++frames;
        if (topName() == "Save" && textOf("saveTimeText") != shown.back()) shown.push_back(textOf("saveTimeText"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(topName(), "Game");
    EXPECT_NEAR(frames, 10 * 60, 2) << "ten seconds at 60 frames a second";
    EXPECT_TRUE(FakeFight::revives.empty());
}

TEST(SaveLayer, PricesAndBriefingPicturesExistForEveryZone) {
    EXPECT_EQ(SaveLayer::getRevivePrice(0), 300);
    EXPECT_EQ(SaveLayer::getRevivePrice(1), 1000);
    EXPECT_EQ(SaveLayer::getRevivePrice(2), 1500);
    for (int zone = 3; zone < 8; ++zone) EXPECT_GT(SaveLayer::getRevivePrice(zone), SaveLayer::getRevivePrice(zone - 1));
    EXPECT_EQ(RewardLayer::getMonsterPictures(0, 0), (std::vector<int>{2, 3}));
    EXPECT_EQ(RewardLayer::getMonsterPictures(2, 7), (std::vector<int>{14, 12, 10, 11, 13, 15}));
    EXPECT_TRUE(RewardLayer::getMonsterPictures(0, 4).empty()) << "a boss level";
    for (int zone = 3; zone < 6; ++zone)
        for (int level = 0; level < 12; ++level) EXPECT_NO_THROW(RewardLayer::getMonsterPictures(zone, level));
    EXPECT_FALSE(RewardLayer::getMonsterPictures(3, 0).empty());
}

TEST(RewardLayer, ShowsTheLevelsEnemiesOrBossAndWhatAWinPays) {
    struct Case {
        const char* what;
        int zone, level;
        Progress frontier;
        bool boss, first;
        int pictures;
    };
    const Case cases[] = {
        {"first level, first win", 0, 0, {0, 0}, false, true, 2},
        {"a boss level", 0, 4, {0, 4}, true, true, 0},
        {"a replay", 0, 3, {1, 0}, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        saveProgress(c.frontier);
        ASSERT_TRUE(LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(c.zone)));
        LayerManager::getInstance().setLayer(SelectLevelLayer::create());
        SelectLevelLayer::openLevel(c.level);
        ASSERT_EQ(topName(), "Reward");
        const Level& l = levelOf(c.zone, c.level);
        EXPECT_EQ(textOf("expText"), std::to_string(c.first ? l.exp : l.nextExp));
        EXPECT_EQ(textOf("goldText"), std::to_string(c.first ? l.gold : l.nextGold));
        EXPECT_EQ(widget("monsterText")->isVisible(), !c.boss);
        EXPECT_EQ(countNamed("boss"), c.boss ? 1 : 0);
        EXPECT_EQ(countNamed("monster"), c.pictures);
        if (c.pictures > 1) {
            // The row grows to the left of "monsterNode".
            std::vector<float> xs;
            for (const auto& child : top()->getChildren())
                if (child->getName() == "monster") xs.push_back(child->getPositionX());
            EXPECT_FLOAT_EQ(xs.front(), widget("monsterNode")->getPositionX());
            EXPECT_LT(xs.back(), xs.front());
        }
        // The back key closes the briefing as "map" does.
        game.h.pressKey(eng::KeyCode::Back);
        game.h.releaseKey(eng::KeyCode::Back);
        EXPECT_EQ(topName(), LevelManager::getInstance().getCurrentZone()->getName());
    }
}
