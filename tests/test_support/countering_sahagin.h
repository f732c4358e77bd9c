#pragma once
// A Sahagin set to answer every blockable blow with its charge, for the tests of the
// counter: its own rule and what the countered blow costs.

#include "data/stats.h"
#include "data/stats_manager.h"
#include "enemies/sahagin.h"
#include "test_support/enemy_arena.h"
#include "test_support/scripted_player.h"

namespace test_support {

// Counters always (rate 100) and never blocks; placed 200 to the left of the player's body
// and settled for one step, with the player made invulnerable so its charges never end
// her. Returns the Sahagin, already in the arena.
inline eng::RefPtr<Sahagin> addCounteringSahagin(EnemyArena& arena, ScriptedPlayer& player) {
    auto sahagin = Sahagin::create(false, false);
    Stats stats = StatsManager::getInstance().getEnemyStats(EnemyStatsType::Sahagin);
    stats.addValue("CounterAttackRate", "100");
    stats.addValue("BlockRate", "0");
    sahagin->loadStats(stats);
    const float offset = player.getBodyBox().getMidX() - player.getPositionX();
    arena.addEnemy(sahagin, player.getPositionX() + offset - 200);
    player.setVulnerable(false);
    arena.step();
    return sahagin;
}

} // namespace test_support
