// The six common attack states. Whoever enters one has set the current attack
// (Enemy::startPlannedAttack). On entry the attack's sound plays (kept as the attack
// sound so that clearAttack can stop it), the enemy faces its target and the timer
// starts; while the animation plays the enemy slides forward and backward inside the
// kind's windows (Enemy::getStartForwardTime and the others) at getAttackMove().
// An attack cut short by a state change is cleared (its sound stops and anything it
// scheduled, such as the Elemental's ice strike, is cancelled).
#pragma once

#include "enemies/enemy_state.h"
#include "enemies/enemy_types.h"

class EnemyAttack : public EnemyState {
public:
    virtual EnemySFXType getSFXType() const = 0;
    bool isLoop() const override { return false; }
    void onStart(Enemy* owner) override;
    void onUpdate(Enemy* owner, float dt) override;
    void exit(Enemy* owner) override;
};

class EnemyAttack01 final : public EnemyAttack {
public:
    static EnemyAttack01* getInstance();
    const char* getAnim() const override { return "attack"; }
    EnemySFXType getSFXType() const override { return EnemySFXType::Attack; }

private:
    EnemyAttack01() = default;
};

// The near attack of an upgraded Goblin or SkeletonArcher.
class EnemyAttack02 final : public EnemyAttack {
public:
    static EnemyAttack02* getInstance();
    const char* getAnim() const override { return "attack02"; }
    EnemySFXType getSFXType() const override { return EnemySFXType::Attack; }

private:
    EnemyAttack02() = default;
};

class EnemyAttackMedium final : public EnemyAttack {
public:
    static EnemyAttackMedium* getInstance();
    const char* getAnim() const override { return "attack_medium"; }
    EnemySFXType getSFXType() const override { return EnemySFXType::AttackMedium; }

private:
    EnemyAttackMedium() = default;
};

class EnemyAttackFar final : public EnemyAttack {
public:
    static EnemyAttackFar* getInstance();
    const char* getAnim() const override { return "attack_far"; }
    EnemySFXType getSFXType() const override { return EnemySFXType::AttackFar; }

private:
    EnemyAttackFar() = default;
};

// Keeps charging through blows that do not knock down (taking their damage).
class EnemyAttackCharge final : public EnemyAttack {
public:
    static EnemyAttackCharge* getInstance();
    const char* getAnim() const override { return "attack_charge"; }
    EnemySFXType getSFXType() const override { return EnemySFXType::AttackCharge; }
    bool onAttacked(Enemy* owner, Character* attacker) override;

private:
    EnemyAttackCharge() = default;
};

// The answer to a blockable blow; hits do nothing.
class EnemyAttackCounter final : public EnemyAttack {
public:
    static EnemyAttackCounter* getInstance();
    const char* getAnim() const override { return "attack_counter"; }
    EnemySFXType getSFXType() const override { return EnemySFXType::AttackCounter; }
    bool onAttacked(Enemy*, Character*) override { return false; }

private:
    EnemyAttackCounter() = default;
};
