#include "data/enemy_factory.h"

namespace {
EnemyFactory::MakeEnemyFn g_makeEnemy = nullptr;
EnemyFactory::MakeBossFn g_makeBoss = nullptr;
} // namespace

void EnemyFactory::setMakers(MakeEnemyFn makeEnemy, MakeBossFn makeBoss) {
    g_makeEnemy = makeEnemy;
    g_makeBoss = makeBoss;
}

EnemyFactory::MakeEnemyFn EnemyFactory::getEnemyMaker() {
    return g_makeEnemy;
}

EnemyFactory::MakeBossFn EnemyFactory::getBossMaker() {
    return g_makeBoss;
}
