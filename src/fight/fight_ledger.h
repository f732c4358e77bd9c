// FightLedger: what a fight pays and counts, each in one unit: gold in coins, experience
// in points, rage in percent of a full bar. The fight model books every kill and hurt
// here; the result screens are paid from it.
#pragma once

struct FightLedger {
    static constexpr float kRagePerHurt = 0.5f;      // percent for a blow that hurts without killing
    static constexpr float kRagePerKill = 1.0f;      // percent for a kill
    static constexpr double kDefeatGoldShare = 0.3;  // of the gold earned, paid after a defeat
    static constexpr double kDefeatExpShare = 0.5;   // of the level's experience for the share killed

    int enemyTotal = 0;       // the level's enemies, all waves
    int enemiesRemaining = 0; // not yet killed
    int kills = 0;
    int goldEarned = 0;       // coins of the enemies killed
    int levelExp = 0;         // the level's "exp"

    // The share of the level's enemies not yet killed, 0 for a level without enemies.
    double remainingShare() const {
        return enemyTotal > 0 ? static_cast<double>(enemiesRemaining) / static_cast<double>(enemyTotal) : 0.0;
    }
    // A kill of an enemy worth gold coins.
    void bookKill(int gold) {
        goldEarned += gold;
        --enemiesRemaining;
        ++kills;
    }
    // What the result screens pay: all the gold after a victory; after a defeat 30 % of
    // it and half the level's experience for the share killed (rounded, in reals).
    int victoryGold() const { return goldEarned; }
    int defeatGold() const { return static_cast<int>(0.5 + static_cast<double>(goldEarned) * kDefeatGoldShare); }
    int defeatExp() const {
        const double killed = static_cast<double>(enemyTotal - enemiesRemaining);
        const double share = enemyTotal > 0 ? killed / static_cast<double>(enemyTotal) : 0.0;
        return static_cast<int>(0.5 + share * static_cast<double>(levelExp) * kDefeatExpShare);
    }
};
