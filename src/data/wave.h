// Wave: the enemies of one wave of a level, in the order the level file lists them.
#pragma once

#include <vector>

#include "data/enemy_factory.h"
#include "data/enemy_param.h"

class Wave {
public:
    void addParam(const EnemyParam& p) { params_.push_back(p); }
    const std::vector<EnemyParam>& getParams() const { return params_; }
    int getCount() const { return static_cast<int>(params_.size()); }

    // Appends to out the new set-up enemies of this wave, one per entry whose type is a
    // known kind and whose set-up succeeds, in entry order (see EnemyFactory). Appends
    // nothing while no enemy maker is registered.
    void getEnemies(EnemyList& out) const;

private:
    std::vector<EnemyParam> params_;
};
