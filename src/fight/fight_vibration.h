// FightVibration: what the fight gives the player's hands. Looking at the player after
// each step, it sends a short pulse when she took a blow and a longer one when she is
// knocked down (or falls for good) or starts the rage special. It only reads the
// fighter, so a fight plays and hashes the same with or without it; the fight screen
// does not run it while it replays a record. Main thread.
#pragma once

#include <cstdint>

class Player;

class FightVibration {
public:
    static constexpr int kHitMs = 40;        // a blow taken
    static constexpr int kKnockdownMs = 220; // knocked down, or the fatal blow
    static constexpr int kSpecialMs = 300;   // the rage special starts

    // The pulse the player's last step calls for (0 for none); what it saw is kept for
    // the next step. The first look at a player only takes note.
    int observe(const Player& player);
    // observe, then the pulse through VibrationSettings.
    void update(const Player& player);

private:
    const Player* player_ = nullptr;
    int hp_ = 0;
    std::uint64_t stateChanges_ = 0;
};
