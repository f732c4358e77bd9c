// SkeletonArcher: the bowman. Climbs out of a heap of bones and shoots across its whole
// near zone (upgraded: two arrows); it blocks without sparks and is never blown away.
#pragma once

#include "enemies/enemy.h"

class SkeletonArcher final : public Enemy {
public:
    // Made for a wave entry; upgraded selects the upgraded stats and the second skin.
    // Null when the set-up fails.
    static eng::RefPtr<SkeletonArcher> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::SkeletonArcher; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    bool canDefend() const override { return false; }
    bool canBlow() const override { return false; }
    State<Enemy>* getFirstState() const override;

private:
    SkeletonArcher() = default;
};
