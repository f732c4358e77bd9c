#include "enemies/harpy_states.h"

#include <algorithm>
#include <cmath>

#include "app/sound_utils.h"
#include "app/utils.h"

namespace {

void play(const char* sound) { SoundUtils::playSound(sound, Harpy::kSfxPriority); }

constexpr int plan(HarpyAttackType t) { return static_cast<int>(t); }

// The state that starts a planned attack; null for a value that names none.
State<Enemy>* stateOfPlan(int p) {
    switch (static_cast<HarpyAttackType>(p)) {
    case HarpyAttackType::Near: return HarpyAttackNear::getInstance();
    case HarpyAttackType::Far01: return HarpyAttackFar01::getInstance();
    case HarpyAttackType::Far02: return HarpyAttackFar02::getInstance();
    case HarpyAttackType::Invulnerable: return HarpyInvulnerable::getInstance();
    default: return nullptr;
    }
}

constexpr int kEvadeChance = 20; // percent of blows outside its attacks

} // namespace

// --- the frame ---

void HarpyState::onEnd(Harpy* owner) { owner->changeState(HarpyIdle::getInstance()); }

bool HarpyState::takeWithoutStopping(Harpy* owner, Character* attacker) {
    const float before = owner->getHp();
    owner->attacked(attacker->getHitIndex(), attacker->getAtk());
    if (owner->getCurrentHp() <= 0) {
        owner->setCurrentAttack(HarpyAttackType::None);
        owner->changeState(HarpyDie::getInstance());
    } else if (!owner->isInState(HarpyFall::getInstance()) && owner->checkFall(before)) {
        owner->setCurrentAttack(HarpyAttackType::None);
        owner->changeState(HarpyFall::getInstance());
    }
    return true;
}

bool HarpyState::onAttacked(Harpy* owner, Character* attacker) {
    const float before = owner->getHp();
    owner->setCurrentAttack(HarpyAttackType::None);
    // The player's uninterruptible attacks (the rage special among them) always land.
    if (!attacker->isSpecialAttacking() && Utils::isPercentRate(kEvadeChance, 100)) {
        // Evaded: the attack states it escapes into take blows, and this one must not
        // reach it there on the next frame.
        owner->avoidBlow(attacker->getHitIndex());
        if (Utils::isPercentRate(50, 100)) owner->changeState(HarpyInvulnerable::getInstance());
        else if (Utils::isPercentRate(35, 50)) owner->changeState(HarpyAttackFar01::getInstance());
        else owner->changeState(HarpyAttackNear::getInstance());
        return true;
    }
    owner->attacked(attacker->getHitIndex(), attacker->getAtk());
    if (owner->getCurrentHp() <= 0) owner->changeState(HarpyDie::getInstance());
    else if (owner->checkFall(before)) owner->changeState(HarpyFall::getInstance());
    return true;
}

void HarpyAttack::onStart(Harpy* owner) {
    owner->setAttackSound(SoundUtils::playSound(getSfx(), Harpy::kSfxPriority));
    owner->setStateTime(0.0f);
    owner->faceToTarget();
    owner->setCurrentAttack(getAttack());
}

void HarpyAttack::onUpdate(Harpy* owner, float dt) {
    owner->addStateTime(dt);
    const float t = owner->getStateTime();
    const float d = static_cast<float>(owner->getAttackMove()) * dt;
    if (t >= owner->getStartForwardTime() && t <= owner->getEndForwardTime()) owner->moveForward(d);
    if (t >= owner->getStartBackwardTime() && t <= owner->getEndBackwardTime()) owner->moveBackward(d);
}

// --- entrance and idle ---

HarpyAppear* HarpyAppear::getInstance() {
    static HarpyAppear instance;
    return &instance;
}

void HarpyAppear::onStart(Harpy* owner) { owner->startEntrance("bb1.mp3", Harpy::kSfxPriority); }

HarpyIdle* HarpyIdle::getInstance() {
    static HarpyIdle instance;
    return &instance;
}

void HarpyIdle::onStart(Harpy* owner) {
    owner->setStateTime(0.0f);
    owner->setDestination({});
    owner->setCurrentAttack(HarpyAttackType::None);
}

void HarpyIdle::onUpdate(Harpy* owner, float dt) {
    owner->addStateTime(dt);
    const float t = owner->getStateTime();
    if (owner->needToFly()) {
        if (t < kFlyWait) return;
        const bool justDived = owner->getStateMachine().getPreviousState() == HarpyAttackFar02::getInstance();
        if (Utils::isPercentRate(50, 100) && !justDived) owner->changeState(HarpyAttackFar02::getInstance());
        else owner->changeState(HarpyFly::getInstance());
        return;
    }
    if (owner->getPlan() != 0) {
        if (t < owner->getIdleBeforeAttack()) return;
        State<Enemy>* next = stateOfPlan(owner->getPlan());
        owner->setPlan(0);
        owner->changeState(next);
        return;
    }
    switch (owner->getTargetDistance()) {
    case TargetZone::Near:
        if (Utils::isPercentRate(30, 100)) {
            owner->setPlan(plan(HarpyAttackType::Near));
            owner->setStateTime(0.0f);
        } else {
            // Hop back, then come back here.
            owner->setDestination(owner->getPosition());
            owner->changeState(HarpyIdleToBack::getInstance());
        }
        return;
    case TargetZone::Far:
        if (Utils::isPercentRate(30, 100)) {
            owner->changeState(HarpyIdleToBack::getInstance());
        } else if (Utils::isPercentRate(30, 70)) {
            owner->setPlan(plan(HarpyAttackType::Far01));
            owner->setStateTime(0.0f);
        } else if (Utils::isPercentRate(30, 40)) {
            owner->setPlan(plan(HarpyAttackType::Far02));
            owner->setStateTime(0.0f);
        } else {
            owner->setPlan(plan(HarpyAttackType::Near));
            owner->changeState(HarpyIdleToMove::getInstance());
        }
        return;
    case TargetZone::Contact:
        if (Utils::isPercentRate(50, 100)) {
            owner->setStateTime(0.0f);
            owner->setPlan(plan(Utils::isPercentRate(50, 100) ? HarpyAttackType::Near : HarpyAttackType::Invulnerable));
        } else {
            owner->changeState(HarpyIdleToBack::getInstance());
        }
        return;
    case TargetZone::Medium: // it has no medium range
    case TargetZone::OutOfReach: owner->changeState(HarpyIdleToMove::getInstance()); return;
    }
}

HarpyIdleToMove* HarpyIdleToMove::getInstance() {
    static HarpyIdleToMove instance;
    return &instance;
}

void HarpyIdleToMove::onEnd(Harpy* owner) { owner->changeState(HarpyMove::getInstance()); }

HarpyIdleToBack* HarpyIdleToBack::getInstance() {
    static HarpyIdleToBack instance;
    return &instance;
}

void HarpyIdleToBack::onEnd(Harpy* owner) { owner->changeState(HarpyBack::getInstance()); }

// --- walking and hopping ---

HarpyMove* HarpyMove::getInstance() {
    static HarpyMove instance;
    return &instance;
}

void HarpyMove::onStart(Harpy* owner) {
    play("bb2.mp3");
    owner->faceToTarget();
}

void HarpyMove::onUpdate(Harpy* owner, float dt) {
    if (owner->hasDestination()) {
        const float gap = owner->getDestination().x - owner->getPositionX();
        const float step = std::min(std::fabs(gap), static_cast<float>(owner->getMoveSpeed()) * dt);
        owner->setPositionX(owner->getPositionX() + (gap < 0.0f ? -step : step));
        if (std::fabs(owner->getDestination().x - owner->getPositionX()) <= kArriveDistance)
            owner->changeState(HarpyMoveToIdle::getInstance());
        return;
    }
    owner->move(dt);
    const TargetZone zone = owner->getTargetDistance();
    if (owner->getPlan() == plan(HarpyAttackType::Near)) {
        if (zone == TargetZone::Near) owner->changeState(HarpyMoveToIdle::getInstance());
        return;
    }
    if (zone == TargetZone::Far) {
        if (Utils::isPercentRate(70, 100)) owner->setPlan(plan(HarpyAttackType::Far01));
        owner->changeState(HarpyMoveToIdle::getInstance());
    }
}

HarpyMoveToIdle* HarpyMoveToIdle::getInstance() {
    static HarpyMoveToIdle instance;
    return &instance;
}

HarpyBack* HarpyBack::getInstance() {
    static HarpyBack instance;
    return &instance;
}

void HarpyBack::onStart(Harpy* owner) {
    play("bb3.mp3");
    owner->setStateTime(0.0f);
    owner->faceToTarget();
}

void HarpyBack::onUpdate(Harpy* owner, float dt) {
    owner->addStateTime(dt);
    if (owner->needToFly()) {
        owner->changeState(HarpyIdle::getInstance());
        return;
    }
    if (owner->getStateTime() < kBackTime) {
        owner->moveBackward(static_cast<float>(owner->getBackSpeed()) * dt);
        return;
    }
    if (owner->hasDestination()) owner->changeState(HarpyIdleToMove::getInstance());
    else if (owner->getPlan() == plan(HarpyAttackType::Far01)) owner->changeState(HarpyIdle::getInstance());
    else owner->changeState(HarpyBackToIdle::getInstance());
}

HarpyBackToIdle* HarpyBackToIdle::getInstance() {
    static HarpyBackToIdle instance;
    return &instance;
}

// --- fall, death, flight ---

HarpyFall* HarpyFall::getInstance() {
    static HarpyFall instance;
    return &instance;
}

void HarpyFall::onStart(Harpy*) { play("bb28.mp3"); }

void HarpyFall::onEnd(Harpy* owner) {
    owner->setSpellAfterLanding(true);
    owner->changeState(HarpyLand::getInstance());
}

HarpyDie* HarpyDie::getInstance() {
    static HarpyDie instance;
    return &instance;
}

void HarpyDie::onStart(Harpy*) { play("bb9.mp3"); }

void HarpyDie::onEnd(Harpy* owner) { owner->setDead(true); }

HarpyFly* HarpyFly::getInstance() {
    static HarpyFly instance;
    return &instance;
}

void HarpyFly::onEnd(Harpy* owner) { owner->changeState(HarpyLand::getInstance()); }

HarpyLand* HarpyLand::getInstance() {
    static HarpyLand instance;
    return &instance;
}

void HarpyLand::onStart(Harpy* owner) {
    owner->setPositionX(kLandX);
    HarpyAttack::onStart(owner);
}

void HarpyLand::onEnd(Harpy* owner) {
    if (owner->isSpellAfterLanding()) owner->changeState(HarpyAttackSpellCharge::getInstance());
    else owner->changeState(HarpyIdle::getInstance());
}

// --- attacks and the spell ---

HarpyAttackNear* HarpyAttackNear::getInstance() {
    static HarpyAttackNear instance;
    return &instance;
}

HarpyAttackFar01* HarpyAttackFar01::getInstance() {
    static HarpyAttackFar01 instance;
    return &instance;
}

HarpyAttackFar02* HarpyAttackFar02::getInstance() {
    static HarpyAttackFar02 instance;
    return &instance;
}

HarpyInvulnerable* HarpyInvulnerable::getInstance() {
    static HarpyInvulnerable instance;
    return &instance;
}

HarpyAttackSpellCharge* HarpyAttackSpellCharge::getInstance() {
    static HarpyAttackSpellCharge instance;
    return &instance;
}

void HarpyAttackSpellCharge::onStart(Harpy*) { play("bb6.mp3"); }

void HarpyAttackSpellCharge::onEnd(Harpy* owner) {
    owner->setSpellAfterLanding(false);
    owner->changeState(HarpyAttackSpell::getInstance());
}

HarpyAttackSpell* HarpyAttackSpell::getInstance() {
    static HarpyAttackSpell instance;
    return &instance;
}
