// EnemyFactory: the seam through which the level catalog makes live enemies. The
// catalog knows the enemy kinds only by number; the enemies module registers the
// makers at start-up. Until it does, waves make no enemy and levels no boss.
//
// Enemies are handed out through lists the caller owns, so that this data module
// never needs the enemy classes' definitions.
#pragma once

#include <vector>

#include "data/boss_type.h"

class Enemy;
class Boss;
struct EnemyParam;
namespace eng {
template <class T>
class RefPtr;
}

using EnemyList = std::vector<eng::RefPtr<Enemy>>;

class EnemyFactory {
public:
    // Makes the enemy of one wave entry whose type is a known EnemyParamType: construct
    // the kind, set its upgraded (Sahagin) or boss (Lamia) flag from isUpgrade, set it up,
    // place it at getSpawnX(position) and record that as its spawn position, set its
    // spawn delay and drop item, and append it to out. Appends nothing when set-up fails.
    using MakeEnemyFn = void (*)(const EnemyParam& param, EnemyList& out);
    // Makes, sets up and places (at kBossSpawnX) the boss of a boss level; leaves out
    // empty when set-up fails.
    using MakeBossFn = void (*)(BossType type, eng::RefPtr<Boss>& out);

    static void setMakers(MakeEnemyFn makeEnemy, MakeBossFn makeBoss);
    static MakeEnemyFn getEnemyMaker();
    static MakeBossFn getBossMaker();
};
