// The whole campaign, as a new player would meet it: every level of the zones the map
// opens, in order, from a new save, each fight's pay and level-ups carried into the
// next, played by the simple scripted player with no shopping. A level it cannot win
// in three tries is too hard for the game as shipped. Minutes of fights: it runs in
// the Release build (`ctest --preset campaign`, part of ./test), not under sanitizers.
#include <gtest/gtest.h>

#include <cstdio>

#include "data/save_manager.h"
#include "fighters/player.h"
#include "screens/victory_layer.h"
#include "test_support/fight_bot.h"
#include "test_support/fight_screen_harness.h"

using test_support::FightBot;
using test_support::FightScreenHarness;

namespace {

constexpr int kOpenZones = 3;      // the zone map opens the first three
constexpr int kTries = 3;          // a player may lose a level twice
constexpr int kFightLimit = 60 * 600; // steps: ten minutes of fight

} // namespace

TEST(Campaign, EveryLevelOfTheOpenZonesIsWonInOrderByASimplePlayer) {
    FightScreenHarness h(3);
    ASSERT_TRUE(h.isReady());
    h.setFirstGame(false);
    const auto& zones = LevelManager::getInstance().getZones();
    ASSERT_GE(zones.size(), static_cast<std::size_t>(kOpenZones));
    const SaveManager& save = SaveManager::getInstance();
    for (int zone = 0; zone < kOpenZones; ++zone) {
        const int levels = static_cast<int>(zones[static_cast<std::size_t>(zone)].getLevels().size());
        for (int level = 0; level < levels; ++level) {
            bool won = false;
            for (int attempt = 1; attempt <= kTries && !won; ++attempt) {
                ASSERT_TRUE(h.start(zone, level));
                FightBot bot;
                h.onFrame = [&bot](GameLayer& f) { bot(f); };
                GameLayer* fight = h.fight();
                ASSERT_TRUE(h.stepUntil([&] { return fight->isGameOver(); }, kFightLimit))
                    << "zone " << zone << " level " << level << ": no end after ten minutes";
                h.onFrame = nullptr;
                won = fight->getPlayer() && fight->getPlayer()->getCurrentHp() > 0;
                std::printf("zone %d level %d attempt %d: %s, %d of %d killed, HP %d, %.0f s, player level %d\n", zone, level,
                            attempt, won ? "won" : "lost", fight->getKills(), fight->getEnemyTotal(),
                            fight->getPlayer() ? fight->getPlayer()->getCurrentHp() : 0,
                            static_cast<double>(fight->getFrameCount()) / 60.0, save.getInt(SaveKey::PlayerLevel));
            }
            ASSERT_TRUE(won) << "zone " << zone << " level " << level << " lost " << kTries << " times";
            // The banner plays, the fight hands its gold over, the victory screen pays.
            ASSERT_TRUE(h.stepUntil([&] { return h.fight()->getPlayer() == nullptr; }, 60 * 10));
            LayerManager::getInstance().pushLayer(VictoryLayer::create());
            h.step(2);
            const bool lastOfZone = level + 1 == levels;
            EXPECT_EQ(save.getInt(SaveKey::ZoneReached), lastOfZone ? zone + 1 : zone) << "after " << zone << ":" << level;
            EXPECT_EQ(save.getInt(SaveKey::LevelReached), lastOfZone ? 0 : level + 1) << "after " << zone << ":" << level;
        }
    }
    EXPECT_EQ(save.getInt(SaveKey::PlayerLevel), 15) << "the highest level by the end";
}
