#include "enemies/enemy_idle.h"

#include "app/utils.h"
#include "enemies/enemy.h"
#include "enemies/enemy_move_states.h"

namespace {
constexpr int kIceLizardBackChance = 60; // percent of near decisions in which it opens the distance
constexpr int kPlanNear = 1, kPlanMedium = 2, kPlanFar = 3, kPlanCharge = 4;
} // namespace

EnemyIdle* EnemyIdle::getInstance() {
    static EnemyIdle instance;
    return &instance;
}

void EnemyIdle::onStart(Enemy* owner) {
    owner->setStateTime(0.0f);
    owner->setCurrentAttack(EnemyAttackType::None);
    owner->faceToTarget();
}

void EnemyIdle::onUpdate(Enemy* owner, float dt) {
    const Character* target = owner->getTarget();
    if (!target || !target->isVulnerable()) return;
    const float before = owner->getStateTime();
    owner->addStateTime(dt);
    const TargetZone zone = owner->getTargetDistance();

    const int plan = owner->getPlannedAttack();
    if (plan == 0) {
        makePlan(owner, zone);
        return;
    }
    const float wait = owner->getIdleBeforeAttack();
    if (before == 0.0f) {
        // The first frame after the plan was made decides whether it waits at all.
        if (owner->getImmediateAttack() > 0) {
            if (owner->getImmediateAttackCountdown() == 0) owner->setStateTime(wait);
            owner->immediateAttack();
        }
        if (!Utils::isPercentRate(owner->getIdleRate(), 100)) owner->setStateTime(wait);
    }
    // Right after the entrance the first plan is carried out at once.
    const bool afterEntrance = owner->getStateMachine().getPreviousState() == EnemyAppear::getInstance();
    if (owner->getStateTime() < wait && !afterEntrance) return;
    owner->setPlannedAttack(0);
    // A target that has left the plan's zone drops the plan; the next frame makes a new one.
    owner->startPlannedAttack(plan);
}

void EnemyIdle::makePlan(Enemy* owner, TargetZone zone) {
    switch (zone) {
    case TargetZone::Near:
        if (owner->getSkeletonType() == SkeletonType::IceLizard && Utils::isPercentRate(kIceLizardBackChance, 100)) {
            owner->setPlannedAttack(kPlanFar);
            owner->changeState(EnemyBack::getInstance());
            return;
        }
        owner->setStateTime(0.0f);
        if (owner->getChargeAttackRate() > 0 && Utils::isPercentRate(owner->getChargeAttackRate(), 100))
            owner->setPlannedAttack(kPlanCharge);
        else
            owner->setPlannedAttack(kPlanNear);
        return;
    case TargetZone::Medium:
        owner->setPlannedAttack(kPlanMedium);
        owner->setStateTime(0.0f);
        return;
    case TargetZone::Far:
        if (owner->getLastAttack() != EnemyAttackType::Far) {
            owner->setPlannedAttack(kPlanFar);
            owner->setStateTime(0.0f);
        } else {
            owner->changeState(EnemyMove::getInstance());
        }
        return;
    case TargetZone::Contact:
        if (owner->getBackSpeed() > 0) owner->changeState(EnemyBack::getInstance());
        else owner->changeState(EnemyMove::getInstance());
        return;
    case TargetZone::OutOfReach: owner->changeState(EnemyMove::getInstance()); return;
    }
}
