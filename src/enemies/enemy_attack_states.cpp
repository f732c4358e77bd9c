#include "enemies/enemy_attack_states.h"

#include "enemies/enemy.h"

void EnemyAttack::onStart(Enemy* owner) {
    owner->setAttackSound(owner->playSFX(getSFXType()));
    owner->faceToTarget();
    owner->setStateTime(0.0f);
}

void EnemyAttack::onUpdate(Enemy* owner, float dt) {
    owner->addStateTime(dt);
    const float t = owner->getStateTime();
    const float d = static_cast<float>(owner->getAttackMove()) * dt;
    if (t >= owner->getStartForwardTime() && t <= owner->getEndForwardTime()) owner->moveForward(d);
    if (t >= owner->getStartBackwardTime() && t <= owner->getEndBackwardTime()) owner->moveBackward(d);
}

// Still animating means the attack was cut short (a blow, a block, death).
void EnemyAttack::exit(Enemy* owner) {
    if (owner->isAnimating()) owner->clearAttack();
    EnemyState::exit(owner);
}

bool EnemyAttackCharge::onAttacked(Enemy* owner, Character* attacker) {
    if (attacker->isFallAttacking()) return EnemyState::onAttacked(owner, attacker);
    takeHit(owner, attacker);
    if (owner->getCurrentHp() <= 0) {
        owner->clearAttack();
        owner->changeState(owner->getEndState());
    }
    return true;
}

EnemyAttack01* EnemyAttack01::getInstance() {
    static EnemyAttack01 instance;
    return &instance;
}

EnemyAttack02* EnemyAttack02::getInstance() {
    static EnemyAttack02 instance;
    return &instance;
}

EnemyAttackMedium* EnemyAttackMedium::getInstance() {
    static EnemyAttackMedium instance;
    return &instance;
}

EnemyAttackFar* EnemyAttackFar::getInstance() {
    static EnemyAttackFar instance;
    return &instance;
}

EnemyAttackCharge* EnemyAttackCharge::getInstance() {
    static EnemyAttackCharge instance;
    return &instance;
}

EnemyAttackCounter* EnemyAttackCounter::getInstance() {
    static EnemyAttackCounter instance;
    return &instance;
}
