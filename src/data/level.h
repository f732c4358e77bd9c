// Level: the waves of one level, its rewards and its boss, as its level file gives them.
#pragma once

#include <set>
#include <vector>

#include "data/boss_type.h"
#include "data/enemy_factory.h"
#include "data/wave.h"

class Level {
public:
    int exp = 0;                    // experience for the first win (furthest level reached)
    int gold = 0;                   // gold for the first win
    int nextExp = 0;                // experience for a later win
    int nextGold = 0;               // gold for a later win
    std::set<int> unlockedItemIds;  // power-up ids clearing this level unlocks
    BossType bossType = BossType::NoBoss;
    std::vector<Wave> waves;

    // Index of the wave last handed out; -1 before the first.
    int getCurrentWave() const { return currentWave_; }
    void resetWaves() { currentWave_ = -1; }

    // Moves on to the next wave and returns it; nullptr (and no move) after the last.
    const Wave* advanceWave();
    // Appends the enemies of the next wave to out (nothing after the last wave).
    void getNextEnemies(EnemyList& out);
    // True when the current wave is the last one.
    bool isLastWave() const { return currentWave_ == static_cast<int>(waves.size()) - 1; }
    // Entries of all waves together, including entries of unknown kinds.
    int getEnemyTotal() const;

    // Puts the level's boss, made, set up and placed, into out; leaves out empty for a
    // level without a boss or while no boss maker is registered.
    void getBossNode(eng::RefPtr<Boss>& out) const;

private:
    int currentWave_ = -1;
};
