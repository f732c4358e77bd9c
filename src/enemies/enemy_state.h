// EnemyBaseState and EnemyState: the frame of every enemy state, regular or boss.
//
// EnemyBaseState takes the TargetHit message: a blow whose hit index the enemy has not
// taken yet goes to the current state's onAttacked (one appearance of an attack box
// hits an enemy once). EnemyState gives the defaults the common states inherit: no
// set-up, nothing per frame, back to EnemyIdle at the end, and the shared reaction to
// a hit (ignore, keep charging, fall, block, counter or take it).
//
// States are singletons and keep no per-enemy data: every timer, plan and counter
// lives on the Enemy. Main thread only.
#pragma once

#include "fighters/animated_state.h"

class Character;
class Enemy;

class EnemyBaseState : public AnimatedState<Enemy> {
public:
    bool onMessage(Enemy* owner, const Message& msg) override;
    // A new blow from attacker; true when the state reacted to it.
    virtual bool onAttacked(Enemy* owner, Character* attacker) = 0;
};

class EnemyState : public EnemyBaseState {
public:
    void onStart(Enemy*) override {}
    void onUpdate(Enemy*, float) override {}
    void onEnd(Enemy* owner) override; // to EnemyIdle
    // The shared reaction (states that ignore hits override it):
    // - in EnemyAttackCharge a blow that does not knock down is taken and the charge
    //   goes on (its own override);
    // - a knock-down blow is taken and the enemy falls (EnemyFall01/02, 50 % each) or dies;
    // - a blockable blow may be blocked ("BlockRate", EnemyDefend, no damage) or
    //   countered ("CounterAttackRate", plan 5, no damage); both chances are drawn;
    // - otherwise it is taken: death at 0 hp, EnemyAttacked for a hurting blow when the
    //   kind canBeAttacked(), else only the Attacked sound.
    bool onAttacked(Enemy* owner, Character* attacker) override;

protected:
    // The blow as taken: attacked with the attacker's hit index and getAtk().
    static void takeHit(Enemy* owner, Character* attacker);
    static void fall(Enemy* owner);
};
