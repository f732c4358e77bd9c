// ZombiePirate01: the slow zombie deck hand of the waves. An overhead chop in the near
// zone, a knock-down lunge as its charge; it blocks and is blown away when it dies.
#pragma once

#include "enemies/enemy.h"

class ZombiePirate01 final : public Enemy {
public:
    // Made for a wave entry; upgraded selects the upgraded stats and the second skin.
    // Null when the set-up fails.
    static eng::RefPtr<ZombiePirate01> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::ZombiePirate01; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;

private:
    ZombiePirate01() = default;
};
