// The enemy makers of the level catalog: registerEnemyMakers hands EnemyFactory the
// functions that turn a wave entry into a live enemy of its kind and a level's boss
// type into its boss. Called once at launch, before any wave is asked for enemies.
#pragma once

#include "data/boss_type.h"
#include "data/enemy_factory.h"

struct EnemyParam;

void registerEnemyMakers();

// The two makers themselves (see EnemyFactory for the contract).
void makeWaveEnemy(const EnemyParam& param, EnemyList& out);
void makeLevelBoss(BossType type, eng::RefPtr<Boss>& out);
