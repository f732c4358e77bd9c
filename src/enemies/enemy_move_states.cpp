#include "enemies/enemy_move_states.h"

#include "data/enemy_param.h"
#include "enemies/enemy.h"
#include "enemies/enemy_idle.h"

EnemyAppear* EnemyAppear::getInstance() {
    static EnemyAppear instance;
    return &instance;
}

void EnemyAppear::onStart(Enemy* owner) {
    switch (static_cast<EnemyParamPos>(owner->getSpawnPosition())) {
    case EnemyParamPos::WorldCentre: owner->setPositionX(kWorldCentreX); break;
    case EnemyParamPos::LeftOfPlayer:
        if (owner->getTarget()) owner->setPositionX(owner->getTargetBodyCentre().x - kBesidePlayerDistance);
        break;
    case EnemyParamPos::RightOfPlayer:
        if (owner->getTarget()) owner->setPositionX(owner->getTargetBodyCentre().x + kBesidePlayerDistance);
        break;
    case EnemyParamPos::LeftOutside:
    case EnemyParamPos::RightOutside: break;
    }
    owner->playSFX(EnemySFXType::Appear);
    owner->faceToTarget();
}

EnemyMove* EnemyMove::getInstance() {
    static EnemyMove instance;
    return &instance;
}

void EnemyMove::onStart(Enemy* owner) { owner->faceToTarget(); }

void EnemyMove::onUpdate(Enemy* owner, float dt) {
    const TargetZone zone = owner->getTargetDistance();
    if (zone == TargetZone::Near || zone == TargetZone::Medium) {
        owner->changeState(EnemyIdle::getInstance());
        return;
    }
    owner->move(dt);
}

EnemyBack* EnemyBack::getInstance() {
    static EnemyBack instance;
    return &instance;
}

void EnemyBack::onStart(Enemy* owner) {
    owner->setStateTime(0.0f);
    owner->faceToTarget();
}

void EnemyBack::onUpdate(Enemy* owner, float dt) {
    owner->addStateTime(dt);
    if (!owner->back(dt)) {
        owner->changeState(EnemyMove::getInstance());
        return;
    }
    if (owner->getStateTime() >= kBackTime) owner->changeState(EnemyIdle::getInstance());
}
