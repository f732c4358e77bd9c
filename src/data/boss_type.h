// BossType: the boss of a level. The numbers are the level files'; never renumber.
#pragma once

enum class BossType : int {
    NoBoss = 0,
    Sahagin = 1, // the Sahagin made upgraded and with its boss flag
    Harpy = 2,
    Lamia = 3,   // the Lamia made with its boss flag
    Fenrir = 4,
};
constexpr int kBossTypeCount = 5;

constexpr float kBossSpawnX = 2480.f; // points: bosses are made outside the arena on the right

constexpr bool isBossLevel(BossType t) { return t >= BossType::Sahagin && t <= BossType::Fenrir; }
