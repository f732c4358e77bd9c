#include "enemies/enemy_state.h"

#include "app/utils.h"
#include "enemies/enemy.h"
#include "enemies/enemy_hit_states.h"
#include "enemies/enemy_idle.h"

bool EnemyBaseState::onMessage(Enemy* owner, const Message& msg) {
    if (msg.type != MessageType::TargetHit) return false;
    auto* attacker = static_cast<Character*>(msg.extraInfo);
    if (!attacker || owner->getLastHitReceived() >= attacker->getHitIndex()) return false;
    onAttacked(owner, attacker);
    return true;
}

void EnemyState::onEnd(Enemy* owner) { owner->changeState(EnemyIdle::getInstance()); }

void EnemyState::takeHit(Enemy* owner, Character* attacker) { owner->attacked(attacker->getHitIndex(), attacker->getAtk()); }

void EnemyState::fall(Enemy* owner) {
    if (Utils::isPercentRate(50, 100)) owner->changeState(EnemyFall01::getInstance());
    else owner->changeState(EnemyFall02::getInstance());
}

bool EnemyState::onAttacked(Enemy* owner, Character* attacker) {
    if (attacker->isFallAttacking()) {
        takeHit(owner, attacker);
        if (owner->getCurrentHp() > 0) fall(owner);
        else owner->changeState(owner->getEndState());
        return true;
    }
    const bool blockable = attacker->isBlockableAttacking();
    // Both chances are drawn whenever their conditions hold, so the rolls that follow
    // stay the same whichever of them comes up.
    const bool block = owner->getBlockRate() > 0 && blockable && Utils::isPercentRate(owner->getBlockRate(), 100);
    const bool counter =
        owner->getCounterAttackRate() > 0 && blockable && Utils::isPercentRate(owner->getCounterAttackRate(), 100);
    // A blocked or countered blow is spent: the answer (Sahagin's counter is its
    // charge, which takes blows) must not take it a frame later.
    if (block) {
        owner->avoidBlow(attacker->getHitIndex());
        owner->changeState(EnemyDefend::getInstance());
        return true;
    }
    if (counter) {
        owner->avoidBlow(attacker->getHitIndex());
        owner->startPlannedAttack(5);
        return true;
    }
    takeHit(owner, attacker);
    if (owner->getCurrentHp() <= 0) {
        owner->changeState(owner->getEndState());
    } else if (attacker->isHurtAttacking() && owner->canBeAttacked()) {
        owner->changeState(EnemyAttacked::getInstance());
    } else {
        // A light blow does not interrupt the enemy.
        owner->playSFX(EnemySFXType::Attacked);
    }
    return true;
}
