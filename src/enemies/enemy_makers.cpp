#include "enemies/enemy_makers.h"

#include "data/enemy_param.h"
#include "enemies/elemental.h"
#include "enemies/fenrir.h"
#include "enemies/goblin.h"
#include "enemies/harpy.h"
#include "enemies/hog.h"
#include "enemies/ice_lizard.h"
#include "enemies/lamia.h"
#include "enemies/orge.h"
#include "enemies/sahagin.h"
#include "enemies/skeleton_archer.h"
#include "enemies/zombie_pirate01.h"
#include "enemies/zombie_pirate02.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {

eng::RefPtr<Enemy> makeKind(EnemyParamType type, bool isUpgrade) {
    switch (type) {
    case EnemyParamType::ZombiePirate01: return ZombiePirate01::create(isUpgrade);
    case EnemyParamType::ZombiePirate02: return ZombiePirate02::create(isUpgrade);
    case EnemyParamType::SkeletonArcher: return SkeletonArcher::create(isUpgrade);
    case EnemyParamType::Goblin: return Goblin::create(isUpgrade);
    case EnemyParamType::Sahagin: return Sahagin::create(isUpgrade, false);
    // An upgraded Lamia in a wave is the boss variant.
    case EnemyParamType::Lamia: return Lamia::create(isUpgrade);
    case EnemyParamType::Elemental: return Elemental::create(isUpgrade);
    case EnemyParamType::Hog: return Hog::create(isUpgrade);
    case EnemyParamType::IceLizard: return IceLizard::create(isUpgrade);
    case EnemyParamType::Orge: return Orge::create(isUpgrade);
    }
    return nullptr;
}

bool isEnemyParamPos(int position) { return position >= 0 && position < kEnemyParamPosCount; }

} // namespace

void registerEnemyMakers() { EnemyFactory::setMakers(&makeWaveEnemy, &makeLevelBoss); }

void makeWaveEnemy(const EnemyParam& param, EnemyList& out) {
    if (!isEnemyParamType(param.type)) return;
    eng::RefPtr<Enemy> enemy = makeKind(static_cast<EnemyParamType>(param.type), param.isUpgrade);
    if (!enemy) return;
    enemy->setPositionX(getSpawnX(param.position));
    enemy->setSpawnPosition(isEnemyParamPos(param.position) ? param.position : 0);
    enemy->setSpawnDelay(param.delay);
    enemy->setDropItem(param.dropItem);
    out.push_back(enemy);
}

void makeLevelBoss(BossType type, eng::RefPtr<Boss>& out) {
    eng::RefPtr<Boss> boss;
    switch (type) {
    case BossType::Sahagin: boss = Sahagin::create(true, true); break;
    case BossType::Lamia: boss = Lamia::create(true); break;
    case BossType::Fenrir: boss = Fenrir::create(); break;
    case BossType::Harpy: boss = Harpy::create(); break;
    case BossType::NoBoss: break;
    }
    if (!boss) return;
    boss->setPositionX(kBossSpawnX);
    out = boss;
}
