// Orge: the huge ogre. An overhead smash, a wide charge, and a counter attack that
// braces backwards at "CounterAttackMove" before it shoves.
#pragma once

#include "enemies/enemy.h"

class Orge final : public Enemy {
public:
    // Made for a wave entry; upgraded puts on the second skin (the stats stay the same).
    // Null when the set-up fails.
    static eng::RefPtr<Orge> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::Orge; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    // Character's and Enemy's keys, then "CounterAttackMove" (int, 0).
    void loadStats(const Stats& stats) override;
    // The counter attack braces backwards; other attacks stand.
    int getAttackMove() const override;
    float getStartBackwardTime() const override;
    float getEndBackwardTime() const override;

private:
    Orge() = default;
    bool isCountering() const { return getCurrentAttack() == EnemyAttackType::Counter; }
    int counterAttackMove_ = 0; // points/s
};
