// EnemyIdle: where a common enemy decides what to do next, from the zone its target
// stands in and its tuning numbers.
#pragma once

#include "enemies/enemy_state.h"
#include "enemies/enemy_types.h"

class EnemyIdle final : public EnemyState {
public:
    static EnemyIdle* getInstance();

    const char* getAnim() const override { return "idle"; }
    bool isLoop() const override { return true; }
    // Timer 0, no current attack, face the target.
    void onStart(Enemy* owner) override;
    // Nothing while the target cannot be hit (lies down or is dead): the timer stands.
    // A plan waits "IdleBeforeAttack" seconds before it starts, except when the
    // "IdleRate" roll fails, on every ("ImmediateAttack" + 1)-th plan, and on the first
    // plan after the entrance. Without a plan one is made from the zone: near: charge
    // ("ChargeAttackRate") or near attack (an IceLizard first steps back in 60 % of its
    // decisions, planning its far attack); medium: medium attack; far: far attack,
    // unless that was the last attack (then approach); too close: step back (walk
    // through when it cannot step back); out of reach: approach.
    void onUpdate(Enemy* owner, float dt) override;

private:
    EnemyIdle() = default;
    static void makePlan(Enemy* owner, TargetZone zone);
};
