// IceLizard: the lizard spearman that keeps its distance. It steps back from a near
// target and strikes from the far zone; its medium lunge knocks the player down.
#pragma once

#include "enemies/enemy.h"

class IceLizard final : public Enemy {
public:
    // Made for a wave entry; upgraded puts on the second skin (the stats stay the same).
    // Null when the set-up fails.
    static eng::RefPtr<IceLizard> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::IceLizard; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    // Character's and Enemy's keys, then "MediumAttackMove" and "FarAttackMove" (ints, 0).
    void loadStats(const Stats& stats) override;
    // Its medium lunge, not a charge, knocks the target down.
    bool isFallAttacking() const override { return getCurrentAttack() == EnemyAttackType::Medium; }
    // The medium and far attacks lunge forward; other attacks stand.
    int getAttackMove() const override;
    float getStartForwardTime() const override;
    float getEndForwardTime() const override;

private:
    IceLizard() = default;
    int mediumAttackMove_ = 0; // points/s
    int farAttackMove_ = 0;    // points/s
};
