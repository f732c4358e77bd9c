// EnemyParam: one enemy of a wave as the level file gives it, with the kinds and entry
// positions a wave entry may name. The numbers are the data files'; never renumber.
#pragma once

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

constexpr float kWorldWidth = 2080.f;        // points: width of a level's arena
constexpr float kOutsideMargin = 400.f;      // points: how far outside the arena enemies are made
constexpr float kWorldCentreX = 1040.f;      // points: where WorldCentre entrances end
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
