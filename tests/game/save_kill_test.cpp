// A result screen saves before it shows: the game killed (SIGKILL, no chance to flush
// anything) the moment after the victory or defeat screen is drawn keeps what it paid,
// and the relaunched game's level map shows the same progress.
//
// The game is this test binary run again as a child, walking to the screen through the
// real screens and waiting there to be killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game/screen_test_util.h"
#include "screens/defeated_layer.h"
#include "screens/select_level_layer.h"
#include "screens/victory_layer.h"

extern char** environ;

using namespace screen_test;

namespace {

constexpr const char* kSaveDirVar = "KUNOICHI_KILL_SAVE_DIR";
constexpr const char* kShownVar = "KUNOICHI_KILL_SHOWN_FILE";
constexpr const char* kScreenVar = "KUNOICHI_KILL_SCREEN";
constexpr int kFightGold = 25;
constexpr int kFightExp = 30;

// Starts this binary on the child test; returns its pid, or -1.
pid_t spawnChild(const std::string& saveDir, const std::string& shownFile, const std::string& screen) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SaveKill.DISABLED_ChildShowsAResultScreenAndWaits";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(), nullptr};
    setenv(kSaveDirVar, saveDir.c_str(), 1);
    setenv(kShownVar, shownFile.c_str(), 1);
    setenv(kScreenVar, screen.c_str(), 1);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ);
    unsetenv(kSaveDirVar);
    unsetenv(kShownVar);
    unsetenv(kScreenVar);
    return rc == 0 ? pid : -1;
}

bool waitForFile(const std::string& path, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

// Run only by the test below, as a child process.
TEST(SaveKill, DISABLED_ChildShowsAResultScreenAndWaits) {
    const char* saveDir = std::getenv(kSaveDirVar);
    const char* shownFile = std::getenv(kShownVar);
    const char* screen = std::getenv(kScreenVar);
    if (!saveDir || !shownFile || !screen) GTEST_SKIP() << "run by SaveKill tests only";
    test_support::HarnessOptions o = LaunchedGame::launchOptions();
    o.saveDir = saveDir;
    LaunchedGame game(o);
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
    std::ofstream(shownFile) << "shown\n";
    for (;;) {
        game.h.stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
        const pid_t child = spawnChild(saves, shown, c.screen);
        ASSERT_GT(child, 0);
        const bool reached = waitForFile(shown, 120.0);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(reached) << "the child never showed the screen";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before the kill";

        test_support::HarnessOptions o = LaunchedGame::launchOptions();
        o.saveDir = saves;
        LaunchedGame game(o);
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
