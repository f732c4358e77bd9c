// Hog: the boar warrior. Drops in and chops; its counter attack steps back, then
// rushes forward at "CounterAttackMove". It blocks without sparks.
#pragma once

#include "enemies/enemy.h"

class Hog final : public Enemy {
public:
    // Made for a wave entry; upgraded puts on the second skin (the stats stay the same).
    // Null when the set-up fails.
    static eng::RefPtr<Hog> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::Hog; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    bool canDefend() const override { return false; }
    // Character's and Enemy's keys, then "CounterAttackMove" (int, 0).
    void loadStats(const Stats& stats) override;
    // The counter attack steps back first, then rushes forward; other attacks stand.
    int getAttackMove() const override;
    float getStartForwardTime() const override;
    float getEndForwardTime() const override;
    float getStartBackwardTime() const override;
    float getEndBackwardTime() const override;
    State<Enemy>* getFirstState() const override;

private:
    Hog() = default;
    bool isCountering() const { return getCurrentAttack() == EnemyAttackType::Counter; }
    int counterAttackMove_ = 0; // points/s
};
