// Whole fights on the fight screen, played by a simple scripted player.
#include <gtest/gtest.h>

#include "fighters/player.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightBot;
using test_support::FightScreenHarness;

TEST(FightPlay, ZoneZeroLevelZeroIsWonByASimplePlayer) {
    FightScreenHarness h(3);
    ASSERT_TRUE(h.isReady());
    ASSERT_TRUE(h.start(0, 0));
    FightBot bot;
    h.onFrame = [&bot](GameLayer& f) { bot(f); };
    GameLayer* fight = h.fight();
    const int total = fight->getEnemyTotal();
    ASSERT_GT(total, 0);
    ASSERT_TRUE(h.stepUntil([&] { return fight->isGameOver(); }, 60 * 300)) << "still fighting after 5 minutes, "
                                                                            << fight->getKills() << " kills";
    EXPECT_EQ(fight->getKills(), total);
    EXPECT_EQ(fight->getEnemiesRemaining(), 0);
    ASSERT_TRUE(fight->getPlayer());
    EXPECT_GT(fight->getPlayer()->getCurrentHp(), 0);
    // The victory banner plays 2 s later; when it is done the result is handed over.
    ASSERT_TRUE(h.stepUntil([&] { return fight->getPlayer() == nullptr; }, 60 * 10));
    EXPECT_EQ(GameLayer::_currentGold, fight->getGoldEarned());
    EXPECT_GT(GameLayer::_currentGold, 0);
}
