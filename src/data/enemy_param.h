// EnemyParam: one enemy of a wave as the level file gives it, with the kinds and entry
// positions a wave entry may name. The numbers are the data files'; never renumber.
#pragma once

#include "data/fight_world.h"
#include "data/boss_type.h"
#include "data/enemy_stats_type.h"

// Which kind a wave entry makes. Any other number in a file makes no enemy.
enum class EnemyParamType : int {
    ZombiePirate01 = 0,
    ZombiePirate02 = 1,
    SkeletonArcher = 2,
    Goblin = 3,
    Sahagin = 4,   // upgraded = isUpgrade, never the boss variant
    Lamia = 5,     // isUpgrade makes the boss variant
    Elemental = 6,
    Hog = 7,
    IceLizard = 8,
    Orge = 9,
};
constexpr int kEnemyParamTypeCount = 10;

// Where a new enemy enters.
enum class EnemyParamPos : int {
    LeftOutside = 0,   // x -400, walks in
    RightOutside = 1,  // x 2480, walks in
    WorldCentre = 2,   // x -400; an entrance state takes it to 1040
    LeftOfPlayer = 3,  // x -400; an entrance state takes it 400 left of the player
    RightOfPlayer = 4, // x -400; an entrance state takes it 400 right of the player
};
constexpr int kEnemyParamPosCount = 5;

constexpr float kWorldWidth = fight_world::kWidth; // points: width of a level's arena
constexpr float kOutsideMargin = 400.f;      // points: how far outside the arena enemies are made
constexpr float kWorldCentreX = fight_world::kMiddle; // points: where WorldCentre entrances end
constexpr float kBesidePlayerDistance = 400.f; // points: LeftOf/RightOfPlayer entrances end this far from the player

struct EnemyParam {
    int type = 0;           // EnemyParamType as read; may be outside the table
    int position = 0;       // EnemyParamPos as read; may be outside the table
    float delay = 0.f;      // s after the wave starts before the enemy becomes active
    bool isUpgrade = false; // upgraded variant
    int dropItem = 0;       // CollectibleObjectType dropped when killed; <= 0: a random drop
};

// True when type names a kind a wave can make.
constexpr bool isEnemyParamType(int type) { return type >= 0 && type < kEnemyParamTypeCount; }

// The x (points) at which an enemy entering at `position` is made, which is also its
// spawn position: outside the arena on the left or right; 0 for a number outside the table.
constexpr float getSpawnX(int position) {
    switch (static_cast<EnemyParamPos>(position)) {
    case EnemyParamPos::RightOutside: return kWorldWidth + kOutsideMargin;
    case EnemyParamPos::LeftOutside:
    case EnemyParamPos::WorldCentre:
    case EnemyParamPos::LeftOfPlayer:
    case EnemyParamPos::RightOfPlayer: return -kOutsideMargin;
    }
    return 0.f;
}


// The "monsters.plist" entry a wave entry's kind uses. Kinds without an upgraded entry
// use the same one either way; an upgraded Lamia in a wave is the boss variant.
constexpr EnemyStatsType getEnemyStatsType(EnemyParamType type, bool isUpgrade) {
    switch (type) {
    case EnemyParamType::ZombiePirate01: return isUpgrade ? EnemyStatsType::ZombiePirate01Upgraded : EnemyStatsType::ZombiePirate01;
    case EnemyParamType::ZombiePirate02: return isUpgrade ? EnemyStatsType::ZombiePirate02Upgraded : EnemyStatsType::ZombiePirate02;
    case EnemyParamType::SkeletonArcher: return isUpgrade ? EnemyStatsType::SkeletonArcherUpgraded : EnemyStatsType::SkeletonArcher;
    case EnemyParamType::Goblin: return isUpgrade ? EnemyStatsType::GoblinUpgraded : EnemyStatsType::Goblin;
    case EnemyParamType::Sahagin: return isUpgrade ? EnemyStatsType::SahaginUpgraded : EnemyStatsType::Sahagin;
    case EnemyParamType::Lamia: return isUpgrade ? EnemyStatsType::LamiaBoss : EnemyStatsType::Lamia;
    case EnemyParamType::Elemental: return EnemyStatsType::Elemental;
    case EnemyParamType::Hog: return EnemyStatsType::Hog;
    case EnemyParamType::IceLizard: return EnemyStatsType::IceLizard;
    case EnemyParamType::Orge: return EnemyStatsType::Orge;
    }
    return EnemyStatsType::ZombiePirate01;
}

// The entry of a level boss (NoBoss has none; callers check isBossLevel first).
constexpr EnemyStatsType getBossStatsType(BossType type) {
    switch (type) {
    case BossType::Sahagin: return EnemyStatsType::SahaginBoss;
    case BossType::Harpy: return EnemyStatsType::Harpy;
    case BossType::Lamia: return EnemyStatsType::LamiaBoss;
    case BossType::Fenrir:
    case BossType::NoBoss: break;
    }
    return EnemyStatsType::Fenrir;
}

// Short names for tools and messages.
constexpr const char* getEnemyParamTypeName(int type) {
    constexpr const char* kNames[kEnemyParamTypeCount] = {"ZombiePirate01", "ZombiePirate02", "SkeletonArcher",
                                                          "Goblin", "Sahagin", "Lamia", "Elemental", "Hog",
                                                          "IceLizard", "Orge"};
    return isEnemyParamType(type) ? kNames[type] : "Unknown";
}
