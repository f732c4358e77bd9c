#include "enemies/fenrir_states.h"

#include "app/sound_utils.h"
#include "app/utils.h"

namespace {

void play(const char* sound) { SoundUtils::playSound(sound, Fenrir::kSfxPriority); }

// The state that starts a planned attack; null for a value that names none.
State<Enemy>* stateOfPlan(int plan) {
    switch (static_cast<FenrirAttackType>(plan)) {
    case FenrirAttackType::Near01: return FenrirAttackNear01::getInstance();
    case FenrirAttackType::Near02: return FenrirAttackNear02::getInstance();
    case FenrirAttackType::Medium: return FenrirAttackMedium::getInstance();
    case FenrirAttackType::Far01: return FenrirAttackFar01::getInstance();
    case FenrirAttackType::Far02: return FenrirAttackFar02::getInstance();
    case FenrirAttackType::Spin: return FenrirAttackSpin::getInstance();
    case FenrirAttackType::Ice: return FenrirAttackIce::getInstance();
    default: return nullptr;
    }
}

constexpr int plan(FenrirAttackType t) { return static_cast<int>(t); }

} // namespace

// --- the frame ---

void FenrirState::onEnd(Fenrir* owner) { owner->changeState(FenrirIdle::getInstance()); }

bool FenrirState::onAttacked(Fenrir* owner, Character* attacker) {
    const float before = owner->getHp();
    owner->attacked(attacker->getHitIndex(), attacker->getAtk());
    if (owner->getCurrentHp() <= 0) {
        owner->setCurrentAttack(FenrirAttackType::None);
        owner->changeState(FenrirDie::getInstance());
    } else if (owner->checkFall(before)) {
        owner->setCurrentAttack(FenrirAttackType::None);
        owner->changeState(FenrirFall::getInstance());
    } else if (owner->isInState(FenrirIdle::getInstance()) && owner->getPlan() != 0 &&
               Utils::isPercentRate(20, 100)) {
        // Struck while waiting to attack, it may answer with a leap, a spin or the ice.
        if (Utils::isPercentRate(33, 100)) owner->setPlan(plan(FenrirAttackType::Far02));
        else if (Utils::isPercentRate(33, 66)) owner->setPlan(plan(FenrirAttackType::Spin));
        else owner->setPlan(plan(FenrirAttackType::Ice));
        owner->changeState(FenrirIdle::getInstance());
    }
    return true;
}

// --- entrance, idle, walk ---

FenrirAppear* FenrirAppear::getInstance() {
    static FenrirAppear instance;
    return &instance;
}

void FenrirAppear::onStart(Fenrir* owner) { owner->startEntrance("bb12.mp3", Fenrir::kSfxPriority); }

FenrirIdle* FenrirIdle::getInstance() {
    static FenrirIdle instance;
    return &instance;
}

void FenrirIdle::onStart(Fenrir* owner) {
    owner->setStateTime(0.0f);
    owner->faceToTarget();
    owner->setCurrentAttack(FenrirAttackType::None);
}

void FenrirIdle::onUpdate(Fenrir* owner, float dt) {
    const Character* target = owner->getTarget();
    if (!target || !target->isVulnerable()) return;
    owner->addStateTime(dt);
    if (owner->getPlan() != 0) {
        if (owner->getStateTime() < owner->getIdleBeforeAttack()) return;
        // The target's zone is not looked at again: the attack starts wherever it stands.
        State<Enemy>* next = stateOfPlan(owner->getPlan());
        owner->setPlan(0);
        owner->changeState(next);
        return;
    }
    switch (owner->getTargetDistance()) {
    case TargetZone::Near:
        owner->setStateTime(0.0f);
        if (Utils::isPercentRate(40, 100)) owner->setPlan(plan(FenrirAttackType::Near01));
        else if (Utils::isPercentRate(40, 60)) owner->setPlan(plan(FenrirAttackType::Near02));
        else owner->setPlan(plan(FenrirAttackType::Ice));
        return;
    case TargetZone::Medium:
        if (Utils::isPercentRate(33, 100)) {
            owner->setStateTime(0.0f);
            owner->setPlan(plan(FenrirAttackType::Medium));
        } else if (Utils::isPercentRate(33, 66)) {
            owner->setStateTime(0.0f);
            owner->setPlan(plan(FenrirAttackType::Spin));
        } else {
            owner->setWalkingOn(true);
            owner->changeState(FenrirMove::getInstance());
        }
        return;
    case TargetZone::Far:
        if (Utils::isPercentRate(60, 100)) {
            owner->setStateTime(0.0f);
            owner->setPlan(plan(Utils::isPercentRate(50, 100) ? FenrirAttackType::Far01 : FenrirAttackType::Far02));
        } else {
            owner->setWalkingOn(true);
            owner->changeState(FenrirMove::getInstance());
        }
        return;
    case TargetZone::Contact: // it has no contact range
    case TargetZone::OutOfReach: owner->changeState(FenrirMove::getInstance()); return;
    }
}

FenrirMove* FenrirMove::getInstance() {
    static FenrirMove instance;
    return &instance;
}

void FenrirMove::onStart(Fenrir* owner) {
    play("bb13.mp3");
    owner->setStateTime(0.0f);
    owner->faceToTarget();
}

void FenrirMove::onUpdate(Fenrir* owner, float dt) {
    owner->addStateTime(dt);
    owner->move(dt);
    if (owner->isWalkingOn()) {
        if (owner->getStateTime() > kWalkOnTime) {
            owner->setWalkingOn(false);
            owner->changeState(FenrirIdle::getInstance());
        }
        return;
    }
    const TargetZone zone = owner->getTargetDistance();
    if (zone == TargetZone::Near || zone == TargetZone::Medium || zone == TargetZone::Far)
        owner->changeState(FenrirIdle::getInstance());
}

// --- fall and death ---

FenrirFall* FenrirFall::getInstance() {
    static FenrirFall instance;
    return &instance;
}

void FenrirFall::onStart(Fenrir* owner) {
    play("bb14.mp3");
    owner->setStateTime(0.0f);
}

void FenrirFall::onUpdate(Fenrir* owner, float dt) {
    owner->addStateTime(dt);
    const float t = owner->getStateTime();
    if (t >= kSlideStart && t <= kSlideEnd) owner->moveBackward(kSlideSpeed * dt);
}

void FenrirFall::onEnd(Fenrir* owner) { owner->changeState(FenrirAttackSpecial01::getInstance()); }

FenrirDie* FenrirDie::getInstance() {
    static FenrirDie instance;
    return &instance;
}

void FenrirDie::onStart(Fenrir*) { play("bb25.mp3"); }

void FenrirDie::onEnd(Fenrir* owner) { owner->setDead(true); }

// --- the special attack ---

FenrirAttackSpecial01* FenrirAttackSpecial01::getInstance() {
    static FenrirAttackSpecial01 instance;
    return &instance;
}

void FenrirAttackSpecial01::onStart(Fenrir*) { play("bb24.mp3"); }

void FenrirAttackSpecial01::onEnd(Fenrir* owner) { owner->changeState(FenrirAttackSpecial02::getInstance()); }

FenrirAttackSpecial02* FenrirAttackSpecial02::getInstance() {
    static FenrirAttackSpecial02 instance;
    return &instance;
}

void FenrirAttackSpecial02::onStart(Fenrir* owner) {
    owner->setStateTime(0.0f);
    owner->setCurrentAttack(FenrirAttackType::Special);
}

void FenrirAttackSpecial02::onUpdate(Fenrir* owner, float dt) {
    owner->addStateTime(dt);
    if (owner->getStateTime() > kIceTime) owner->changeState(FenrirAttackSpecial03::getInstance());
}

FenrirAttackSpecial03* FenrirAttackSpecial03::getInstance() {
    static FenrirAttackSpecial03 instance;
    return &instance;
}

void FenrirAttackSpecial03::onStart(Fenrir*) { play("bb26.mp3"); }

// --- attacks ---

void FenrirAttack::onStart(Fenrir* owner) {
    play(getSfx());
    owner->setStateTime(0.0f);
    owner->faceToTarget();
    owner->setCurrentAttack(getAttack());
}

void FenrirAttack::onUpdate(Fenrir* owner, float dt) {
    owner->addStateTime(dt);
    const float t = owner->getStateTime();
    if (t >= owner->getStartForwardTime() && t <= owner->getEndForwardTime())
        owner->moveForward(static_cast<float>(owner->getAttackMove()) * dt);
}

FenrirAttackFar02* FenrirAttackFar02::getInstance() {
    static FenrirAttackFar02 instance;
    return &instance;
}

void FenrirAttackFar02::onStart(Fenrir*) { play("bb16.mp3"); }

void FenrirAttackFar02::onEnd(Fenrir* owner) { owner->changeState(FenrirAttackFar03::getInstance()); }

FenrirAttackFar03* FenrirAttackFar03::getInstance() {
    static FenrirAttackFar03 instance;
    return &instance;
}

void FenrirAttackFar03::onStart(Fenrir* owner) {
    if (const Character* target = owner->getTarget()) {
        const float px = target->getPositionX();
        owner->setPositionX(px < owner->getPositionX() ? px - kLandDistance : px + kLandDistance);
    }
    FenrirAttack::onStart(owner);
}

FenrirAttackNear01* FenrirAttackNear01::getInstance() {
    static FenrirAttackNear01 instance;
    return &instance;
}

FenrirAttackNear02* FenrirAttackNear02::getInstance() {
    static FenrirAttackNear02 instance;
    return &instance;
}

FenrirAttackMedium* FenrirAttackMedium::getInstance() {
    static FenrirAttackMedium instance;
    return &instance;
}

FenrirAttackFar01* FenrirAttackFar01::getInstance() {
    static FenrirAttackFar01 instance;
    return &instance;
}

FenrirAttackSpin* FenrirAttackSpin::getInstance() {
    static FenrirAttackSpin instance;
    return &instance;
}

FenrirAttackIce* FenrirAttackIce::getInstance() {
    static FenrirAttackIce instance;
    return &instance;
}
