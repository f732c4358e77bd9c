// The zone map and the level maps as the saved progress draws them.
#include <gtest/gtest.h>

#include "app/sound_utils.h"
#include "data/shop_manager.h"
#include "engine/core/kv_store.h"
#include "engine/ui/widget.h"
#include "game/screen_test_util.h"
#include "screens/map_screen.h"
#include "screens/select_level_layer.h"
#include "screens/select_zone_layer.h"
#include "screens/shop_entry.h"
#include "test_support/arrow_aim.h"

using namespace screen_test;

namespace {

void saveFrontier(int zone, int level) {
    SaveManager::getInstance().setInt(SaveKey::ZoneReached, zone);
    SaveManager::getInstance().setInt(SaveKey::LevelReached, level);
}

int countNamed(const std::string& name) {
    int n = 0;
    for (const auto& child : top()->getChildren()) n += child->getName() == name;
    return n;
}

void showLevelMap(int zone) {
    ASSERT_TRUE(LevelManager::getInstance().setCurrentZone(static_cast<unsigned>(zone)));
    LayerManager::getInstance().setLayer(SelectLevelLayer::create());
}

} // namespace

TEST(SelectLevelLayer, OpensLevelsUpToTheFrontierWithTheMarkerOnIt) {
    struct Case {
        const char* what;
        int frontierZone, frontierLevel, zone;
        int highestOpen;
        bool marker;
    };
    const Case cases[] = {
        {"a new save", 0, 0, 0, 0, true},
        {"the frontier zone", 0, 3, 0, 3, true},
        {"a zone beyond the frontier", 0, 3, 1, -1, false},
        {"a zone already passed", 2, 1, 1, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        saveFrontier(c.frontierZone, c.frontierLevel);
        showLevelMap(c.zone);
        auto* map = dynamic_cast<SelectLevelLayer*>(top());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getSceneName(), LevelManager::getInstance().getZones()[static_cast<std::size_t>(c.zone)].getName());
        EXPECT_EQ(map->getHighestOpenLevel(), c.highestOpen);
        const int levels = static_cast<int>(LevelManager::getInstance().getCurrentZone()->getLevels().size());
        int markers = 0;
        for (int i = 0; i < levels; ++i) {
            eng::Node* button = map->getLevelButton(i);
            ASSERT_NE(button, nullptr) << i;
            eng::Node* overlay = map->getChildByName(button->getName() + "-locked");
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(button->isVisible(), i <= c.highestOpen) << i;
            EXPECT_EQ(overlay->isVisible(), i > c.highestOpen) << i;
            EXPECT_FALSE(dynamic_cast<eng::Widget*>(overlay)->isTouchEnabled());
            if (button->getChildByName(SelectLevelLayer::kMarkerName)) {
                ++markers;
                EXPECT_EQ(i, c.highestOpen);
            }
        }
        EXPECT_EQ(markers, c.marker ? 1 : 0);
    }
}

TEST(SelectLevelLayer, BossFiguresStandUnderTheirLevelsAndALockedLevelIgnoresTaps) {
    LaunchedGame game;
    saveFrontier(0, 0);
    showLevelMap(0);
    eng::Node* boss = widget("level04-boss");
    ASSERT_NE(boss, nullptr);
    eng::Node* figure = widget(SelectLevelLayer::kBossFigureName);
    ASSERT_NE(figure, nullptr) << "level 4 of zone 0 has a boss";
    EXPECT_FLOAT_EQ(figure->getPositionX(), boss->getBoundingBox().getMidX());
    EXPECT_FLOAT_EQ(figure->getPositionY(), boss->getBoundingBox().getMinY() - SelectLevelLayer::kBossBelow);
    // In front of its medal and of the medal's lock, not half hidden behind them.
    eng::Node* lock = widget("level04-boss-locked");
    ASSERT_NE(lock, nullptr);
    EXPECT_GT(figure->getLocalZOrder(), boss->getLocalZOrder());
    EXPECT_GT(figure->getLocalZOrder(), lock->getLocalZOrder());

    game.h.tap(centreOnScreen(*boss)); // hidden behind its lock
    EXPECT_EQ(topName(), "beach01");
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
}

TEST(SelectZoneLayer, TheFighterStandsOnTheFrontierAndPassedZonesCarryMarkers) {
    struct Case {
        const char* what;
        int zone;
        int markers;
        const char* standsOn; // nullptr: where it was made
    };
    const Case cases[] = {
        {"a new save", 0, 0, "zone-beach01"},
        {"zone 2 reached", 2, 2, "zone-beach02"},
        {"every zone passed", 6, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchedGame game;
        saveFrontier(c.zone, 0);
        LayerManager::getInstance().setLayer(SelectZoneLayer::create());
        EXPECT_EQ(countNamed(SelectZoneLayer::kZoneMarkerName), c.markers);
        eng::Node* fighter = widget(SelectZoneLayer::kFighterName);
        ASSERT_NE(fighter, nullptr);
        const eng::Vec2 want = c.standsOn ? centreOnScreen(*widget(c.standsOn)) : eng::Vec2{};
        EXPECT_FLOAT_EQ(fighter->getPositionX(), want.x);
        EXPECT_FLOAT_EQ(fighter->getPositionY(), want.y);
        for (std::size_t i = 1; i < SelectZoneLayer::kZoneNames.size(); ++i)
            EXPECT_FALSE(widget(std::string(SelectZoneLayer::kZoneNames[i]) + "-locked")->isVisible());
    }
}

TEST(SelectZoneLayer, OnlyTheFirstThreeZonesOpenAMap) {
    LaunchedGame game;
    saveFrontier(0, 0);
    for (const char* zone : {"zone-desert", "zone-darkness", "zone-lava"}) {
        LayerManager::getInstance().setLayer(SelectZoneLayer::create());
        ASSERT_TRUE(tapWidget(game.h, zone));
        EXPECT_EQ(topName(), "SelectZone") << zone;
    }
    const char* maps[] = {"beach01", "forest", "beach02"};
    for (int i = 0; i < 3; ++i) {
        LayerManager::getInstance().setLayer(SelectZoneLayer::create());
        ASSERT_TRUE(tapWidget(game.h, SelectZoneLayer::kZoneNames[static_cast<std::size_t>(i)]));
        EXPECT_EQ(topName(), maps[i]) << "whatever the progress";
    }
}

TEST(MapScreens, TheArrowGuidesOnlyTheFirstGameAndTheShopButtonSaysWhereBackLeads) {
    LaunchedGame game;
    saveFrontier(0, 0);
    LayerManager::getInstance().setLayer(SelectZoneLayer::create());
    eng::Node* arrow = widget(SelectZoneLayer::kArrowName);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), widget("zone-beach01")->getPositionY() + 50.f);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 45.f);
    EXPECT_TRUE(test_support::pointsAt(*arrow, "ic-arrow.png", test_support::boxOnScreen(*widget("zone-beach01"))));
    showLevelMap(0);
    arrow = widget(SelectZoneLayer::kArrowName);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(test_support::pointsAt(*arrow, "ic-arrow.png", test_support::boxOnScreen(*widget("level00-normal"))));
    showLevelMap(1);
    EXPECT_EQ(widget(SelectZoneLayer::kArrowName), nullptr) << "only zone 0 shows it";

    eng::KeyValueStore::getInstance().setBool(MapScreen::kKeyFirstGame, false);
    showLevelMap(0);
    EXPECT_EQ(widget(SelectZoneLayer::kArrowName), nullptr);
    LayerManager::getInstance().setLayer(SelectZoneLayer::create());
    EXPECT_EQ(widget(SelectZoneLayer::kArrowName), nullptr);

    // Without a shop in the build the button does nothing; with one it sets the stack.
    ScreenRegistry::setMaker(ScreenRegistry::kShop, nullptr);
    ASSERT_TRUE(tapWidget(game.h, SelectZoneLayer::kShopButtonName));
    EXPECT_EQ(topName(), "SelectZone");
    ScreenRegistry::setMaker(ScreenRegistry::kShop, [] { return eng::RefPtr<BaseLayer>(TestLayer::make("Shop")); });
    ASSERT_TRUE(tapWidget(game.h, SelectZoneLayer::kShopButtonName));
    EXPECT_EQ(topName(), "Shop");
    EXPECT_EQ(ShopBackLayer::_backLayer, ShopBackLayer::kZoneMap);
    showLevelMap(0);
    ASSERT_TRUE(tapWidget(game.h, SelectZoneLayer::kShopButtonName));
    EXPECT_EQ(topName(), "Shop");
    EXPECT_EQ(LayerManager::getInstance().getLayerCount(), 1u);
    EXPECT_EQ(ShopBackLayer::_backLayer, ShopBackLayer::kLevelMap);
    ScreenRegistry::setMaker(ScreenRegistry::kShop, nullptr);
}

TEST(MapScreens, AReadyVideoBringsTheFlyingShipAndOtherwiseOneIsAskedFor) {
    LaunchedGame game;
    auto videos = std::make_shared<FakeVideos>();
    videos->loaded = false;
    AppUtils::setVideoService(videos);
    LayerManager::getInstance().setLayer(SelectZoneLayer::create());
    EXPECT_EQ(widget(SelectZoneLayer::kShipName), nullptr);
    EXPECT_EQ(videos->loads, 1);
    videos->loaded = true;
    LayerManager::getInstance().setLayer(SelectZoneLayer::create());
    EXPECT_NE(widget(SelectZoneLayer::kShipName), nullptr);
    showLevelMap(0);
    ASSERT_NE(widget(SelectZoneLayer::kShipName), nullptr);
    // Under every level medal, so it never hides one on its way across.
    const int shipZ = widget(SelectZoneLayer::kShipName)->getLocalZOrder();
    EXPECT_LT(shipZ, widget("level00-normal")->getLocalZOrder());
}

TEST(MapScreens, TheMapsPlayTheirMusicOnlyWhenItIsNotTheLastAsked) {
    LaunchedGame game;
    SoundUtils::playMusic("bgm1.mp3", true);
    LayerManager::getInstance().setLayer(SelectZoneLayer::create());
    game.h.stepFrames(1);
    EXPECT_EQ(SoundUtils::getLastMusic(), "bgm3.mp3");
    showLevelMap(0);
    game.h.stepFrames(1);
    EXPECT_EQ(SoundUtils::getLastMusic(), "bgm3.mp3");
}
