#include "enemies/enemy_hit_states.h"

#include "data/game_config.h"
#include "enemies/enemy.h"

namespace {

// Slides d points away from the target (nowhere without one).
void slideAwayFromTarget(Enemy* owner, float d) {
    if (const Character* target = owner->getTarget()) owner->moveAgainstTargetPos(d, target->getPosition());
}

} // namespace

EnemyAttacked* EnemyAttacked::getInstance() {
    static EnemyAttacked instance;
    return &instance;
}

void EnemyAttacked::onStart(Enemy* owner) { owner->playSFX(EnemySFXType::Attacked); }

void EnemyAttacked::onUpdate(Enemy* owner, float dt) {
    slideAwayFromTarget(owner, static_cast<float>(GameConfig::AttackedMove) * dt);
}

EnemyDefend* EnemyDefend::getInstance() {
    static EnemyDefend instance;
    return &instance;
}

void EnemyDefend::onStart(Enemy* owner) {
    owner->playSFX(EnemySFXType::Defend);
    owner->showEffect(Character::EffectType::Defend);
    owner->faceToTarget();
    owner->setStateTime(0.0f);
}

void EnemyDefend::onUpdate(Enemy* owner, float dt) {
    owner->addStateTime(dt);
    if (owner->getStateTime() <= kSlideTime) slideAwayFromTarget(owner, static_cast<float>(GameConfig::DefendMove) * dt);
}

void EnemyFall::onStart(Enemy* owner) {
    owner->playSFX(EnemySFXType::Fall);
    owner->setStateTime(0.0f);
}

void EnemyFall::onUpdate(Enemy* owner, float dt) {
    owner->addStateTime(dt);
    const float t = owner->getStateTime();
    if (t >= owner->getFallMoveStart() && t <= owner->getFallMoveEnd())
        owner->moveBackward(static_cast<float>(GameConfig::FallMove) * dt);
}

EnemyFall01* EnemyFall01::getInstance() {
    static EnemyFall01 instance;
    return &instance;
}

EnemyFall02* EnemyFall02::getInstance() {
    static EnemyFall02 instance;
    return &instance;
}

EnemyDie01* EnemyDie01::getInstance() {
    static EnemyDie01 instance;
    return &instance;
}

void EnemyDie01::onStart(Enemy* owner) {
    owner->playSFX(EnemySFXType::Die01);
    owner->showEffectBlow();
}

// A kind that is blown away is marked dead by the effect instead.
void EnemyDie01::onEnd(Enemy* owner) {
    if (!owner->canBlow()) owner->setDead(true);
}

EnemyDie02* EnemyDie02::getInstance() {
    static EnemyDie02 instance;
    return &instance;
}

void EnemyDie02::onStart(Enemy* owner) { owner->playSFX(EnemySFXType::Die02); }

void EnemyDie02::onEnd(Enemy* owner) { owner->setDead(true); }
