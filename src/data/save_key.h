// SaveKey: the numbered fields of the saved progress. The numbers are stored in every
// save file; never renumber. Values are text: integers in decimal, booleans "true" /
// "false", lists of integers joined by commas ("" is the empty list).
#pragma once

#include <cstdint>

enum class SaveKey : std::int32_t {
    ZoneReached = 0,    // furthest zone reached (index); new "0"
    LevelReached = 1,   // furthest level reached within that zone (index); new "0"
    Experience = 2,     // experience towards the next player level; new "0"
    Gold = 3,           // gold; new "0"
    PlayerLevel = 4,    // player level, 1 to 15; new "1"
    WornCostume = 5,    // id of the worn costume, 0 for none; new "0"
    BoughtPowerUps = 6, // ids of power-ups bought with gold (list); new ""
    Reserved7 = 7,      // kept as stored, unused; new "0"
    Reserved8 = 8,      // kept as stored, unused; new "false"
    VideoPowerUps = 9,  // ids of power-ups unlocked by a rewarded video (list); new ""
};

constexpr int kSaveKeyCount = 10; // keys 0 to 9
