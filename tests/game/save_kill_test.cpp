// A result screen saves before it shows: the game killed (SIGKILL, no chance to flush
// anything) the moment after the victory or defeat screen is drawn keeps what it paid,
// and the relaunched game's level map shows the same progress.
//
// The game is this test binary run again as a child, walking to the screen through the
// real screens and waiting there to be killed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/kill_child.h"
#include "game/screen_test_util.h"
#include "screens/defeated_layer.h"
#include "screens/select_level_layer.h"
#include "screens/victory_layer.h"

using namespace screen_test;

namespace {

constexpr const char* kSaveDirVar = "KUNOICHI_KILL_SAVE_DIR";
constexpr const char* kShownVar = "KUNOICHI_KILL_SHOWN_FILE";
constexpr const char* kScreenVar = "KUNOICHI_KILL_SCREEN";
constexpr int kFightGold = 25;
constexpr int kFightExp = 30;

constexpr const char* kChildTest = "SaveKill.DISABLED_ChildShowsAResultScreenAndWaits";

} // namespace

// Run only by the test below, as a child process.
TEST(SaveKill, DISABLED_ChildShowsAResultScreenAndWaits) {
    const char* saveDir = std::getenv(kSaveDirVar);
    const char* shownFile = std::getenv(kShownVar);
    const char* screen = std::getenv(kScreenVar);
    if (!saveDir || !shownFile || !screen) GTEST_SKIP() << "run by SaveKill tests only";
    LaunchedGame game(LaunchedGame::launchOptions(saveDir));
    ASSERT_TRUE(game.h.isReady()) << game.h.getError();
    ASSERT_TRUE(stepUntil(game.h, [] { return MainLayer::isMenuLoaded(); }));
    ASSERT_TRUE(tapWidget(game.h, "start"));
    ASSERT_TRUE(tapWidget(game.h, "zone-beach01"));
    ASSERT_TRUE(tapWidget(game.h, "level00-normal"));
    ASSERT_TRUE(tapWidget(game.h, "fight"));
    ASSERT_TRUE(stepUntil(game.h, [] { return topName() == "Game"; }));
    FightResults::_currentGold = kFightGold;
    FightResults::_currentExp = kFightExp;
    const bool victory = std::string(screen) == "victory";
    if (victory) LayerManager::getInstance().pushLayer(VictoryLayer::create());
    else LayerManager::getInstance().pushLayer(DefeatedLayer::create());
    game.h.stepFrames(1); // drawn: the player sees it now
    ASSERT_EQ(topName(), victory ? "Victory" : "Defeated");
    kill_child::showAndWait(game.h, shownFile);
}

TEST(SaveKill, AResultScreensSaveSurvivesAKillTheMomentAfterItShows) {
    struct Case {
        const char* screen;
        int level, experience, gold, frontierLevel;
    };
    const Case cases[] = {
        // 110 experience: level 2 with 10 over; level 0's 150 gold and the fight's.
        {"victory", 2, 10, 150 + kFightGold, 1},
        // The fight's experience and gold only; the frontier stays.
        {"defeat", 1, kFightExp, kFightGold, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        test_support::TempDir dir;
        const std::string saves = dir.file("saves");
        const std::string shown = dir.file("shown");
        ASSERT_TRUE(kill_child::runAndKillOnceShown(kChildTest, {{kSaveDirVar, saves}, {kShownVar, shown}, {kScreenVar, c.screen}}, shown, 120.0));

        LaunchedGame game(LaunchedGame::launchOptions(saves));
        ASSERT_TRUE(game.h.isReady()) << game.h.getError();
        const SaveManager& save = SaveManager::getInstance();
        EXPECT_EQ(save.getInt(SaveKey::PlayerLevel), c.level);
        EXPECT_EQ(save.getInt(SaveKey::Experience), c.experience);
        EXPECT_EQ(save.getInt(SaveKey::Gold), c.gold);
        EXPECT_EQ(save.getInt(SaveKey::ZoneReached), 0);
        EXPECT_EQ(save.getInt(SaveKey::LevelReached), c.frontierLevel);

        LayerManager::getInstance().setLayer(SelectLevelLayer::create());
        auto* map = dynamic_cast<SelectLevelLayer*>(top());
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getHighestOpenLevel(), c.frontierLevel);
        EXPECT_NE(map->getLevelButton(c.frontierLevel)->getChildByName(SelectLevelLayer::kMarkerName), nullptr);
    }
}
