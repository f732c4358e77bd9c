// Goblin: the quick goblin. Drops in, pounces and stabs (upgraded: with a return cut);
// it blocks without sparks.
#pragma once

#include "enemies/enemy.h"

class Goblin final : public Enemy {
public:
    // Made for a wave entry; upgraded selects the upgraded stats and the second skin.
    // Null when the set-up fails.
    static eng::RefPtr<Goblin> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::Goblin; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    bool canDefend() const override { return false; }
    State<Enemy>* getFirstState() const override;

private:
    Goblin() = default;
};
