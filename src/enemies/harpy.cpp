#include "enemies/harpy.h"

#include <cmath>
#include <string>

#include "app/sound_utils.h"
#include "data/stats.h"
#include "enemies/harpy_states.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"

namespace {

const Enemy::Ranges kRanges{{-100, 0, 200, 300}, {100, 0, 200, 300}, {}, {300, 0, 200, 300}};
constexpr const char* kLightningAnim = "lighting";
constexpr const char* kBoltSound = "bb29.mp3";
constexpr int kThirdBlow = 3; // the near attack's knock-down blow

struct AttackRow {
    float factor; // x ATK
    bool fall;    // knocks down (the near attack: only its 3rd blow)
    float forwardStart, forwardEnd, backwardStart, backwardEnd; // seconds into the attack; -1: none
};

const AttackRow& row(HarpyAttackType t) {
    static const AttackRow rows[] = {
        {1.0f, false, -1, -1, -1, -1},            // None
        {0.4f, false, -1, -1, -1, -1},            // Near (0.32 and a knock-down on its 3rd blow)
        {1.0f, false, -1, -1, -1, -1},            // Far01
        {0.8f, true, 0.73f, 1.2f, 0.35f, 0.4f},   // Far02
        {3.0f, true, -1, -1, -1, -1},             // Spell
        {1.0f, true, -1, -1, 0.0f, 10.0f},        // Invulnerable: backwards the whole dash
        {0.8f, true, -1, -1, -1, -1},             // Fly
    };
    return rows[static_cast<int>(t)];
}
constexpr float kNearThirdFactor = 0.32f;

} // namespace

eng::RefPtr<Harpy> Harpy::create() {
    eng::RefPtr<Harpy> boss(new Harpy());
    if (!boss->setUp()) return nullptr;
    return boss;
}

bool Harpy::initialize() {
    if (!Enemy::initialize() || !setUpKind(EnemyStatsType::Harpy, 0.0f, 0.0f, kRanges)) return false;
    lightning_ = addOwnedSkeleton(SkeletonType::LightningEffect);
    if (!lightning_) return false;
    lightningSlot_ = lightning_->findSlot(kAttackSlot);
    return true;
}

void Harpy::loadStats(const Stats& stats) {
    Enemy::loadStats(stats);
    invulnerableMove_ = stats.getInt("InvulnerableMove", 0);
    attack05Move_ = stats.getInt("Attack05Move", 0);
}

int Harpy::getAtk() const {
    float factor = row(attack_).factor;
    if (attack_ == HarpyAttackType::Near && getHitIndex() == kThirdBlow) factor = kNearThirdFactor;
    return static_cast<int>(static_cast<float>(getBaseAtk()) * factor);
}

bool Harpy::isFallAttacking() const {
    if (attack_ == HarpyAttackType::Near) return getHitIndex() == kThirdBlow;
    return row(attack_).fall;
}

State<Enemy>* Harpy::getFirstState() const { return HarpyAppear::getInstance(); }

int Harpy::getAttackMove() const {
    switch (attack_) {
    case HarpyAttackType::Far02: return attack05Move_;
    case HarpyAttackType::Invulnerable: return invulnerableMove_;
    default: return 0;
    }
}

float Harpy::getStartForwardTime() const { return row(attack_).forwardStart; }
float Harpy::getEndForwardTime() const { return row(attack_).forwardEnd; }
float Harpy::getStartBackwardTime() const { return row(attack_).backwardStart; }
float Harpy::getEndBackwardTime() const { return row(attack_).backwardEnd; }

bool Harpy::isAppearing() const {
    const State<Enemy>* s = getStateMachine().getCurrentState();
    return !s || s == HarpyAppear::getInstance();
}

void Harpy::update(float dt) {
    Enemy::update(dt);
    if (attack_ != HarpyAttackType::Spell) return;
    // The bolt's box in the Harpy's own coordinates, where the lightning strikes.
    eng::Rect box;
    if (lightningSlot_) {
        if (const std::optional<eng::Rect> bolt = lightning_->getBoundingBoxRect(lightningSlot_, this)) box = *bolt;
    }
    setAttackRect(box);
}

bool Harpy::needToFly() const { return getPositionX() < kFlyLeft || getPositionX() > kFlyRight; }

void Harpy::setCurrentAttack(HarpyAttackType type) {
    attack_ = type;
    if (type != HarpyAttackType::Spell) {
        setHitIndex(0);
        return;
    }
    // One blow index for the whole spell: the player decides whether a later bolt
    // that touches it hurts again.
    setHitIndex(1);
    for (int bolt = 0; bolt < kBoltCount; ++bolt) setLightning(bolt, kBoltDelays[bolt]);
}

void Harpy::setLightning(int bolt, float delay) {
    scheduleOnce("setLightning" + std::to_string(bolt), delay, [this](float) { strikeLightning(); });
}

void Harpy::strikeLightning() {
    SoundUtils::playSound(kBoltSound, kSfxPriority);
    faceToTarget();
    // In front of the Harpy (it faces the target), right above the player.
    lightning_->setPositionX(std::fabs(getTargetBodyCentre().x - getPositionX()));
    lightning_->setAnimation(kLightningAnim, false);
}
