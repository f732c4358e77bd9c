// EnemyStatsType: the index of an entry in "monsters.plist". The numbers are the
// file's element order; never renumber.
#pragma once

enum class EnemyStatsType : int {
    ZombiePirate01 = 0,
    ZombiePirate01Upgraded = 1,
    ZombiePirate02 = 2,
    ZombiePirate02Upgraded = 3,
    SkeletonArcher = 4,
    SkeletonArcherUpgraded = 5,
    Goblin = 6,
    GoblinUpgraded = 7,
    Sahagin = 8,          // in a wave
    SahaginUpgraded = 9,  // in a wave
    Lamia = 10,           // in a wave, without its boss flag
    Elemental = 11,
    Hog = 12,
    IceLizard = 13,
    Orge = 14,
    SahaginBoss = 15,     // level boss
    Harpy = 16,
    LamiaBoss = 17,       // level boss, or an upgraded Lamia in a wave
    Fenrir = 18,
};

constexpr int kEnemyStatsTypeCount = 19; // entries "monsters.plist" must hold at least
