// Which skeletal animations a fight shows: the fighter, every enemy kind its waves make,
// its boss, and the effects, items and banners every fight may show (with the effects
// only some kinds carry). The loading screen decodes their atlas pages before the fight
// starts and lets go of the rest. Pure data; main thread only.
#pragma once

#include <string>
#include <vector>

#include "data/boss_type.h"
#include "data/skeleton_type.h"

class Level;

// The skeletons outside the catalog that a fight may show: the emergency kit, its item
// and the item's effect (SkeletonManager::newNamedSkeleton).
extern const std::vector<std::string> kFightNamedSkeletons;

// The skeleton of a wave entry's kind (EnemyParamType as read); None for an unknown kind.
SkeletonType getEnemySkeletonType(int enemyParamType);
// The skeleton of a level's boss; None for no boss.
SkeletonType getBossSkeletonType(BossType boss);
// The types a fight of level shows with player (None: no fighter), in type order, each once.
std::vector<SkeletonType> getFightSkeletonTypes(const Level& level, SkeletonType player);
