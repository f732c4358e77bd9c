// A purchase, an unlock and a reward are saved before the screen shows them: the game
// killed (SIGKILL, no chance to flush anything) the moment after keeps each, and the
// relaunched shop shows the same.
//
// The game is this test binary run again as a child, walking to the screen and waiting
// there to be killed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "app/utils.h"
#include "data/shop_manager.h"
#include "game/kill_child.h"
#include "game/screen_test_util.h"
#include "screens/shop_layer.h"
#include "screens/shop_pictures.h"

using namespace screen_test;

namespace {

constexpr const char* kSaveDirVar = "KUNOICHI_SHOPKILL_SAVE_DIR";
constexpr const char* kShownVar = "KUNOICHI_SHOPKILL_SHOWN_FILE";
constexpr const char* kWhatVar = "KUNOICHI_SHOPKILL_WHAT";
constexpr int kStarterScroll = 17; // 150 gold, always unlocked
constexpr int kIronCharm = 1;      // locked on a new save

constexpr const char* kChildTest = "ShopKill.DISABLED_ChildShowsTheChangeAndWaits";

void openShop() {
    ShopManager::getInstance().reload();
    ShopLayer::_backLayer = ShopBackLayer::kZoneMap;
    LayerManager::getInstance().setLayer(ShopLayer::create());
}

} // namespace

// Run only by the test below, as a child process.
TEST(ShopKill, DISABLED_ChildShowsTheChangeAndWaits) {
    const char* saveDir = std::getenv(kSaveDirVar);
    const char* shownFile = std::getenv(kShownVar);
    const char* what = std::getenv(kWhatVar);
    if (!saveDir || !shownFile || !what) GTEST_SKIP() << "run by ShopKill tests only";
    LaunchedGame game(LaunchedGame::launchOptions(saveDir));
    ASSERT_TRUE(game.h.isReady()) << game.h.getError();
    auto videos = std::make_shared<FakeVideos>(); // watched to the end
    AppUtils::setVideoService(videos);
    const std::string change = what;
    if (change == "purchase") {
        SaveManager::getInstance().setInt(SaveKey::Gold, 150);
        openShop();
        auto* shop = dynamic_cast<ShopLayer*>(top());
        ASSERT_NE(shop, nullptr);
        shop->onItemClicked(kStarterScroll, shop->getItemNode(kStarterScroll)->getChildByName(ShopPictures::kHighlight));
        ASSERT_TRUE(tapWidget(game.h, "purchase"));
        game.h.stepFrames(1);
        ASSERT_EQ(textOf("playerGold"), "0");
    } else if (change == "unlock") {
        openShop();
        ASSERT_TRUE(tapWidget(game.h, "unlockNow"));
        game.h.stepFrames(2);
        ASSERT_FALSE(dynamic_cast<ShopLayer*>(top())->getItemNode(kIronCharm)->getChildByName(ShopPictures::kLocked)->isVisible());
    } else {
        auto screen = TestLayer::make("SelectZone");
        LayerManager::getInstance().setLayer(screen);
        auto ship = Utils::makeFlyingShip();
        ASSERT_NE(ship, nullptr);
        screen->addChild(ship);
        game.h.tap(centreOnScreen(*ship->getChildByName("shipTouch")));
        ASSERT_TRUE(tapWidget(game.h, "yes"));
        game.h.stepFrames(1);
        ASSERT_EQ(textOf("msg"), "You got 200 gold coins");
    }
    kill_child::showAndWait(game.h, shownFile);
}

TEST(ShopKill, APurchaseAnUnlockAndARewardSurviveAKillTheMomentAfterTheyShow) {
    struct Case {
        const char* what;
        int gold;
        std::set<int> bought, videoUnlocked;
    };
    const Case cases[] = {
        {"purchase", 0, {kStarterScroll}, {}},
        {"unlock", 0, {}, {kIronCharm}},
        {"reward", 200, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const std::string saves = dir.file("saves");
        const std::string shown = dir.file("shown");
        ASSERT_TRUE(kill_child::runAndKillOnceShown(kChildTest, {{kSaveDirVar, saves}, {kShownVar, shown}, {kWhatVar, c.what}}, shown, 120.0));

        LaunchedGame game(LaunchedGame::launchOptions(saves));
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        const SaveManager& save = SaveManager::getInstance();
        EXPECT_EQ(save.getInt(SaveKey::Gold), c.gold);
        EXPECT_EQ(save.getInts(SaveKey::BoughtPowerUps), c.bought);
        EXPECT_EQ(save.getInts(SaveKey::VideoPowerUps), c.videoUnlocked);
        openShop();
        auto* shop = dynamic_cast<ShopLayer*>(top());
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(textOf("playerGold"), std::to_string(c.gold));
        for (int id : c.bought) EXPECT_TRUE(shop->getItemNode(id)->getChildByName(ShopPictures::kEquipped)->isVisible());
        for (int id : c.videoUnlocked) EXPECT_FALSE(shop->getItemNode(id)->getChildByName(ShopPictures::kLocked)->isVisible());
    }
}
