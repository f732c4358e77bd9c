#include "data/wave.h"

void Wave::getEnemies(EnemyList& out) const {
    const auto make = EnemyFactory::getEnemyMaker();
    if (!make) return;
    for (const EnemyParam& p : params_)
        if (isEnemyParamType(p.type)) make(p, out);
}
