// Lamia: the snake sorceress, a mini-boss that fights with the common enemy states.
// As a wave enemy it uses the "Lamia" stats; with its boss flag (a level's boss, or an
// upgraded Lamia in a wave) the "LamiaBoss" stats and no HP bar over its head. It is
// never staggered, its far serpent bolt knocks the player down, and its counter attack
// slides back, then forward, at "CounterAttackMove". It blocks without sparks.
#pragma once

#include "enemies/boss.h"

class Lamia final : public Boss {
public:
    // Null when the set-up fails. It always wears its first skin.
    static eng::RefPtr<Lamia> create(bool boss);

    SkeletonType getSkeletonType() const override { return SkeletonType::Lamia; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    // Character's and Enemy's keys, then "CounterAttackMove" (int, 0).
    void loadStats(const Stats& stats) override;
    // ATK x 0.6 for the near attack, x 2.4 for the far one, x 2.0 for the counter attack.
    int getAtk() const override;
    bool canDefend() const override { return false; }
    bool canBeAttacked() const override { return false; }
    bool isFallAttacking() const override { return getCurrentAttack() == EnemyAttackType::Far; }
    bool isMiniBoss() const override { return true; }
    // None with the boss flag (the fight's boss bar shows it); otherwise the Enemy rule.
    bool needHpBar() const override;
    int getAttackMove() const override;
    float getStartForwardTime() const override;
    float getEndForwardTime() const override;
    float getStartBackwardTime() const override;
    float getEndBackwardTime() const override;

    bool isBoss() const { return boss_; }

private:
    Lamia() = default;
    bool isCountering() const { return getCurrentAttack() == EnemyAttackType::Counter; }

    int counterAttackMove_ = 0; // points/s
    bool boss_ = false;
};
