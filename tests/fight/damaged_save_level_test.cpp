// A damaged save whose player level lies outside the stats file still gives a fight with
// its fighter: she plays at the nearest level the file has, one line names the key, and
// the save keeps what it held.
#include <gtest/gtest.h>

#include <string>

#include "data/save_manager.h"
#include "data/stats_manager.h"
#include "fight/fight_control.h"
#include "fighters/player.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightScreenHarness;

namespace {

// The saved level as the store holds it, read back through a fresh load.
int reloadedLevel() {
    SaveManager& save = SaveManager::getInstance();
    save.resetForTests();
    EXPECT_TRUE(save.loadData(PlayerType::Kunoichi));
    return save.getInt(SaveKey::PlayerLevel, -100);
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

} // namespace

TEST(DamagedSaveLevel, ALevelOutsideTheStatsPlaysAtTheNearestLevelAndStaysSaved) {
    struct Case {
        int saved;
        int playsAt; // 0: the last level of the file
    };
    const Case cases[] = {{0, 1}, {-7, 1}, {16, 0}, {2147483647, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        FightScreenHarness h(5);
        ASSERT_TRUE(h.isReady());
        h.setFirstGame(false);
        const int last = StatsManager::getInstance().getPlayerLevelCount(PlayerType::Kunoichi);
        ASSERT_GT(last, 1);
        const int playsAt = c.playsAt ? c.playsAt : last;

        // The fighter at the level she should play at, for comparison.
        ASSERT_TRUE(SaveManager::getInstance().setInt(SaveKey::PlayerLevel, playsAt));
        ASSERT_TRUE(h.start(0, 0));
        ASSERT_NE(h.fight()->getPlayer(), nullptr);
        const int expectedMaxHp = h.fight()->getPlayer()->getMaxHp();

        ASSERT_TRUE(SaveManager::getInstance().setInt(SaveKey::PlayerLevel, c.saved));
        ASSERT_EQ(reloadedLevel(), c.saved) << "the store holds the damaged value";
        testing::internal::CaptureStderr();
        ASSERT_TRUE(h.start(0, 0));
        ASSERT_TRUE(h.start(0, 0)) << "a second fight on the same save";
        const std::string err = testing::internal::GetCapturedStderr();
        Player* player = h.fight()->getPlayer();
        ASSERT_NE(player, nullptr) << "the fight has its fighter";
        EXPECT_EQ(player->getMaxHp(), expectedMaxHp);
        EXPECT_EQ(countOf(err, "player level"), 1) << err;
        EXPECT_NE(err.find(std::to_string(c.saved)), std::string::npos) << err;

        h.step(10);
        h.press(FightControl::Win);
        EXPECT_TRUE(h.fight()->isGameOver()) << "the fight can end";
        EXPECT_EQ(reloadedLevel(), c.saved) << "reading it wrote nothing over it";
    }
}
