// The way through the game as a player walks it, from launch, with taps on the
// widgets where they are drawn: the main menu loads, start, the zone map, zone 0, the
// level map, level 0, the briefing, the fight's loading screen, the fight (a stand-in in
// the first walk; in the second the real fight screen, won with touches on its HUD),
// victory with the fight's gold, and back through the menu's loading screen to the
// level map, which then offers level 1.
#include <gtest/gtest.h>

#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/skeleton_manager.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/widget.h"
#include "game/screen_test_util.h"
#include "screens/select_level_layer.h"
#include "screens/select_zone_layer.h"
#include "screens/victory_layer.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"
#include "test_support/hud_touches.h"

using namespace screen_test;

namespace {

constexpr int kFightGold = 42; // gold the fight's kills paid
constexpr int kFightFrameLimit = 60 * 300; // five minutes of the fight's steps

bool isCachedTexture(const std::string& picture) {
    return eng::TextureCache::getInstance().getTextureForKey(picture) != nullptr;
}

} // namespace

TEST(ScreensFlow, FromLaunchThroughABriefingAndAVictoryBackToTheNextLevel) {
    LaunchedGame game;
    auto& h = game.h;
    SaveManager::getInstance().resetForTests(); // the main menu's start loads it
    ASSERT_TRUE(h.isReady()) << h.getError();
    h.stepFrames(1);

    // The main menu loads the menu area behind its bar; its buttons wait.
    ASSERT_EQ(topName(), "Main");
    EXPECT_NE(widget(MainLayer::kLoadingChild), nullptr);
    EXPECT_FALSE(widget("start")->isVisible());
    EXPECT_TRUE(widget("loading-bar00")->isVisible());
    EXPECT_EQ(textOf("versionText"), "Ver " + AppUtils::getVersionName());
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); })) << "the menu's loading never ended";
    EXPECT_EQ(widget(MainLayer::kLoadingChild), nullptr) << "the loading screen is gone";
    EXPECT_TRUE(widget("start")->isVisible());
    EXPECT_FALSE(widget("loading-bar00")->isVisible());
    EXPECT_FALSE(widget("moreapp")->isVisible());
    EXPECT_TRUE(isCachedTexture("bg-zonemap.png"));
    EXPECT_TRUE(SkeletonManager::getInstance().isCached(SkeletonType::Kunoichi));

    // Start: anywhere on the screen.
    ASSERT_TRUE(tapWidget(h, "start"));
    ASSERT_EQ(topName(), "SelectZone");
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
    EXPECT_EQ(SaveManager::getInstance().getPlayerType(), PlayerType::Kunoichi);
    eng::Node* fighter = widget(SelectZoneLayer::kFighterName);
    ASSERT_NE(fighter, nullptr);
    const eng::Vec2 onFirstZone = centreOnScreen(*widget("zone-beach01"));
    EXPECT_FLOAT_EQ(fighter->getPositionX(), onFirstZone.x);
    EXPECT_FLOAT_EQ(fighter->getPositionY(), onFirstZone.y);
    EXPECT_EQ(widget(SelectZoneLayer::kZoneMarkerName), nullptr) << "no zone passed yet";
    EXPECT_NE(widget(SelectZoneLayer::kArrowName), nullptr) << "first game";

    ASSERT_TRUE(tapWidget(h, "zone-beach01"));
    ASSERT_EQ(topName(), "beach01");
    ASSERT_TRUE(widget("level00-normal")->isVisible());
    EXPECT_NE(widget("level00-normal")->getChildByName(SelectLevelLayer::kMarkerName), nullptr);
    EXPECT_FALSE(widget("level01-normal")->isVisible());
    EXPECT_TRUE(widget("level01-normal-locked")->isVisible());

    // The briefing over the map: level 0's first-win rewards and its locked unlock.
    ASSERT_TRUE(tapWidget(h, "level00-normal"));
    ASSERT_EQ(topName(), "Reward");
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 2u);
    EXPECT_EQ(textOf("expText"), "110");
    EXPECT_EQ(textOf("goldText"), "150");
    EXPECT_TRUE(widget("item-slot")->isVisible());
    EXPECT_FALSE(widget("unlockNowItem")->isVisible()) << "no video to unlock with";

    // Fight: the fight area loads on its own screen, then the fight replaces it.
    ASSERT_TRUE(tapWidget(h, "fight"));
    ASSERT_EQ(topName(), "Loading");
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
    ASSERT_TRUE(stepUntil(h, [] { return topName() == "Game"; })) << "the fight's loading never ended";
    EXPECT_EQ(FakeFight::made, 1);
    EXPECT_FALSE(isCachedTexture("bg-zonemap.png")) << "a menu-only picture goes";
    EXPECT_TRUE(isCachedTexture("panel-medium.png")) << "the pause popup's stays";
    EXPECT_TRUE(isCachedTexture("game.png"));
    EXPECT_TRUE(SkeletonManager::getInstance().isCached(SkeletonType::Kunoichi)) << "the fighter's skeleton kept";
    EXPECT_TRUE(SkeletonManager::getInstance().isCached(SkeletonType::Goblin));

    // The fight is won: it hands its gold over and pushes the victory screen.
    FightResults::_currentGold = kFightGold;
    LayerManager::getInstance().pushLayer(VictoryLayer::create());
    h.stepFrames(1);
    ASSERT_EQ(topName(), "Victory");
    const SaveManager& save = SaveManager::getInstance();
    EXPECT_EQ(save.getInt(SaveKey::PlayerLevel), 2) << "110 experience passes level 1's 100";
    EXPECT_EQ(save.getInt(SaveKey::Experience), 10);
    EXPECT_EQ(save.getInt(SaveKey::Gold), 150 + kFightGold);
    EXPECT_EQ(save.getInt(SaveKey::ZoneReached), 0);
    EXPECT_EQ(save.getInt(SaveKey::LevelReached), 1);
    EXPECT_EQ(textOf("expText"), "110");
    EXPECT_EQ(textOf("goldText"), std::to_string(150 + kFightGold));
    EXPECT_TRUE(widget("level-up")->getNumberOfRunningActions() > 0) << "the level-up banner blinks";
    EXPECT_TRUE(widget("unlockText")->isVisible());
    EXPECT_FALSE(ShopManager::getInstance().getPowerUpById(1).locked) << "level 0 unlocks power-up 1";

    // Map: back through the menu's loading screen, which drops the fight's pictures.
    ASSERT_TRUE(tapWidget(h, "map"));
    ASSERT_EQ(topName(), "Loading");
    ASSERT_TRUE(stepUntil(h, [] { return topName() == "beach01"; })) << "the menu's loading never ended";
    EXPECT_FALSE(isCachedTexture("game.png"));
    EXPECT_FALSE(SkeletonManager::getInstance().isCached(SkeletonType::Goblin));
    EXPECT_TRUE(widget("level01-normal")->isVisible());
    EXPECT_NE(widget("level01-normal")->getChildByName(SelectLevelLayer::kMarkerName), nullptr);
    EXPECT_EQ(widget("level00-normal")->getChildByName(SelectLevelLayer::kMarkerName), nullptr);
    EXPECT_FALSE(widget("level02-normal")->isVisible());
}

TEST(ScreensFlow, FromLaunchThroughTheRealFightWonOnItsHudBackToTheNextLevel) {
    test_support::FightScreenHarness::resetFightState();
    test_support::HarnessOptions options = LaunchedGame::launchOptions();
    options.frameSize = {320, 180}; // the whole view, drawn cheaply: the taps are in design points
    options.seed = 3;
    LaunchedGame game(options, Fight::Real);
    auto& h = game.h;
    SaveManager::getInstance().resetForTests(); // a new save, loaded by the main menu's start
    ASSERT_TRUE(h.isReady()) << h.getError();
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); })) << "the menu's loading never ended";
    for (const char* name : {"start", "zone-beach01", "level00-normal", "fight"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tapWidget(h, name));
    }
    ASSERT_EQ(topName(), "Loading");
    ASSERT_TRUE(stepUntil(h, [] { return topName() != "Loading"; })) << "the fight's loading never ended";

    // The very first fight opens its help; a tap anywhere closes it.
    auto* fight = dynamic_cast<GameLayer*>(LayerManager::getInstance().getLayerByName("Game"));
    ASSERT_NE(fight, nullptr) << "the loading screen led to " << topName();
    ASSERT_EQ(topName(), "Help");
    h.tap({640.f, 360.f});
    ASSERT_EQ(topName(), "Game");
    EXPECT_EQ(LevelManager::getInstance().getCurrentZoneIndex(), 0);
    EXPECT_EQ(LevelManager::getInstance().getCurrentZone()->getCurrentLevelIndex(), 0);

    // She plays with touches on the HUD until the fight hands over to the victory screen.
    test_support::FightBot bot;
    test_support::HudTouches touches(h.getBackend());
    bot.send = std::ref(touches);
    const SaveManager& save = SaveManager::getInstance();
    int goldBeforeVictory = save.getInt(SaveKey::Gold); // items she picks up pay at once
    for (int frame = 0; topName() == "Game"; ++frame) {
        ASSERT_LT(frame, kFightFrameLimit) << "still fighting, " << fight->getKills() << " kills";
        goldBeforeVictory = save.getInt(SaveKey::Gold);
        bot(*fight);
        h.stepFrames(1);
    }
    ASSERT_EQ(topName(), "Victory");
    EXPECT_GT(touches.getTouchCount(), 0);
    EXPECT_EQ(fight->getKills(), fight->getEnemyTotal());
    EXPECT_GT(GameLayer::_currentGold, 0) << "the kills paid gold";
    EXPECT_EQ(GameLayer::_currentGold, fight->getGoldEarned());

    // The victory paid the level's first-win rewards and moved the frontier on.
    EXPECT_EQ(save.getInt(SaveKey::ZoneReached), 0);
    EXPECT_EQ(save.getInt(SaveKey::LevelReached), 1);
    EXPECT_EQ(save.getInt(SaveKey::PlayerLevel), 2) << "110 experience passes level 1's 100";
    EXPECT_EQ(save.getInt(SaveKey::Experience), 10);
    EXPECT_EQ(save.getInt(SaveKey::Gold), goldBeforeVictory + 150 + GameLayer::_currentGold);
    EXPECT_EQ(textOf("goldText"), std::to_string(150 + GameLayer::_currentGold));

    ASSERT_TRUE(tapWidget(h, "map"));
    ASSERT_TRUE(stepUntil(h, [] { return topName() == "beach01"; })) << "the menu's loading never ended";
    EXPECT_TRUE(widget("level01-normal")->isVisible());
    EXPECT_NE(widget("level01-normal")->getChildByName(SelectLevelLayer::kMarkerName), nullptr);
    EXPECT_FALSE(widget("level02-normal")->isVisible());
    test_support::FightScreenHarness::resetFightState();
}

TEST(ScreensFlow, BackFromTheZoneMapShowsAReadyMainMenuWithoutLoading) {
    LaunchedGame game;
    auto& h = game.h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    ASSERT_TRUE(stepUntil(h, [] { return MainLayer::isMenuLoaded(); }));
    ASSERT_TRUE(tapWidget(h, "start"));
    ASSERT_EQ(topName(), "SelectZone");
    ASSERT_TRUE(tapWidget(h, "back"));
    ASSERT_EQ(topName(), "Main");
    EXPECT_EQ(widget(MainLayer::kLoadingChild), nullptr) << "no second loading in this process";
    EXPECT_TRUE(widget("start")->isVisible());
    EXPECT_TRUE(widget("quit")->isVisible());
    EXPECT_FALSE(widget("shuriken")->isVisible());
}
