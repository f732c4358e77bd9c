#include "data/level.h"

const Wave* Level::advanceWave() {
    if (currentWave_ + 1 >= static_cast<int>(waves.size())) return nullptr;
    ++currentWave_;
    return &waves[static_cast<std::size_t>(currentWave_)];
}

void Level::getNextEnemies(EnemyList& out) {
    if (const Wave* wave = advanceWave()) wave->getEnemies(out);
}

int Level::getEnemyTotal() const {
    int total = 0;
    for (const Wave& w : waves) total += w.getCount();
    return total;
}

void Level::getBossNode(eng::RefPtr<Boss>& out) const {
    if (!isBossLevel(bossType)) return;
    if (const auto make = EnemyFactory::getBossMaker()) make(bossType, out);
}
