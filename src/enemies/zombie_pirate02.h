// ZombiePirate02: the bloated zombie captain. An anchor slam in the near zone, a belly
// barge as its charge; it blocks and is blown away when it dies.
#pragma once

#include "enemies/enemy.h"

class ZombiePirate02 final : public Enemy {
public:
    // Made for a wave entry; upgraded selects the upgraded stats and the second skin.
    // Null when the set-up fails.
    static eng::RefPtr<ZombiePirate02> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::ZombiePirate02; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;

private:
    ZombiePirate02() = default;
};
