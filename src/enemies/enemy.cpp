#include "enemies/enemy.h"
#include "app/warning.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/sound_utils.h"
#include "app/utils.h"
#include "data/skeleton_manager.h"
#include "data/stats.h"
#include "data/stats_manager.h"
#include "enemies/enemy_attack_states.h"
#include "enemies/enemy_hit_states.h"
#include "enemies/enemy_idle.h"
#include "engine/core/random.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/sprite.h"

namespace {

constexpr const char* kHpBarPicture = "monster-hp-bar.png";
constexpr const char* kHpStatusPicture = "monster-hp-status.png";
constexpr eng::Color3B kHpStatusColor{177, 32, 32};
constexpr const char* kCriticalAnim = "critical";
constexpr const char* kCriticalSound = "ufx%d.mp3";
constexpr int kCriticalSoundFirst = 13, kCriticalSoundLast = 14;
constexpr const char* kBlowAnim = "blow";
constexpr int kUpgradedSkin = 1; // index in the type's skin list

void enemyWarn(const std::string& message) { warn("", "", "enemy: " + message); }

// The rectangle reflected to the enemy's back.
eng::Rect mirrored(const eng::Rect& r) { return {-(r.origin.x + r.size.width), r.origin.y, r.size.width, r.size.height}; }

bool isRange(const eng::Rect& r) { return r.size.width > 0.0f; }

} // namespace

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

bool Enemy::initialize() {
    if (canBlow()) {
        blowEffect_ = addOwnedSkeleton(SkeletonType::BlowEffect);
        if (!blowEffect_) return false;
    }
    criticalEffect_ = addOwnedSkeleton(SkeletonType::CriticalEffect);
    if (!criticalEffect_) return false;
    if (upgraded_) {
        const auto& skins = SkeletonManager::getInstance().getSkins(getSkeletonType());
        if (skins.size() <= kUpgradedSkin) {
            enemyWarn(std::string(SkeletonManager::kParamFile) + ": type " +
                      std::to_string(static_cast<int>(getSkeletonType())) +
                      " lists fewer than two skins, so it has no upgraded look");
            return false;
        }
        getSkeleton()->setSkin(skins[kUpgradedSkin]);
    }
    return true;
}

bool Enemy::setUpKind(EnemyStatsType stats, float fallMoveStart, float fallMoveEnd, const Ranges& ranges) {
    try {
        loadStats(StatsManager::getInstance().getEnemyStats(stats));
    } catch (const std::out_of_range&) {
        enemyWarn(std::string(StatsManager::kMonsterFile) + ": no entry " + std::to_string(static_cast<int>(stats)));
        return false;
    }
    setFallMoveWindow(fallMoveStart, fallMoveEnd);
    ranges_ = ranges;
    return true;
}

bool Enemy::handleMessage(const Message& msg) { return stateMachine_.handleMessage(msg); }

void Enemy::loadStats(const Stats& stats) {
    Character::loadStats(stats);
    idleRate_ = stats.getInt("IdleRate", 100);
    blockRate_ = stats.getInt("BlockRate", 0);
    chargeAttackRate_ = stats.getInt("ChargeAttackRate", 0);
    counterAttackRate_ = stats.getInt("CounterAttackRate", 0);
    backSpeed_ = stats.getInt("BackSpeed", 0);
    immediateAttack_ = stats.getInt("ImmediateAttack", 0);
    idleBeforeAttack_ = stats.getFloat("IdleBeforeAttack", 0.0f);
    gold_ = stats.getInt("Gold", 0);
    immediateCountdown_ = immediateAttack_;
}

void Enemy::attacked(int hitIndex, int damage) {
    Character::attacked(hitIndex, damage);
    const Character* target = getTarget();
    if (hitIndex >= 1 && target && target->isHurtAttacking()) showEffectCritical();
}

bool Enemy::isFallAttacking() const { return currentAttack_ == EnemyAttackType::Charge; }

void Enemy::clearAttack() {
    Character::clearAttack();
    currentAttack_ = EnemyAttackType::None;
    plannedAttack_ = 0;
}

State<Enemy>* Enemy::getFirstState() const { return EnemyIdle::getInstance(); }

State<Enemy>* Enemy::getEndState() const {
    if (Utils::isPercentRate(50, 100)) return EnemyDie01::getInstance();
    return EnemyDie02::getInstance();
}

void Enemy::setCurrentAttack(EnemyAttackType type) {
    currentAttack_ = type;
    setHitIndex(0);
    if (type != EnemyAttackType::None) lastAttack_ = type;
}

bool Enemy::needHpBar() const {
    const Character* target = getTarget();
    if (!target) return false;
    return getMaxHp() >= static_cast<int>(static_cast<float>(target->getBaseAtk()) * kHpBarAtkFactor);
}

void Enemy::update(float dt) {
    age_ += dt;
    if (age_ < spawnDelay_) return;

    const float oldAttackWidth = getAttackRect().size.width;
    advanceSkeletons(dt);
    updateCharacter();
    updateAttackBox(oldAttackWidth);

    if (!stateMachine_.getCurrentState()) onFirstActiveFrame();
    stateMachine_.update(dt);
    keepInsideWorld();
    updateHpBar();

    // The target's attack is over: its next attack may hit again.
    const Character* target = getTarget();
    if (getLastHitReceived() > 0 && (!target || target->getHitIndex() == 0)) attacked(0, 0);

    // A mirrored child of a mirrored enemy draws the right way round: the effect, and
    // the HP bar, whose fill must shrink towards the left edge whichever way it faces.
    const float unmirrored = isFacingRight() ? kFacingRight : kFacingLeft;
    if (criticalEffect_) criticalEffect_->setRotationSkewY(unmirrored);
    if (hpBar_) hpBar_->setRotationSkewY(unmirrored);
}

void Enemy::onFirstActiveFrame() {
    changeState(getFirstState());
    if (needHpBar()) {
        eng::RefPtr<eng::Node> bar = eng::Node::create();
        eng::RefPtr<eng::Sprite> frame = eng::Sprite::create(kHpBarPicture);
        frame->setAnchorPoint({0.5f, 0.5f});
        bar->addChild(frame);
        bar->setContentSize(frame->getContentSize());
        eng::RefPtr<eng::Sprite> status = eng::Sprite::create(kHpStatusPicture);
        status->setAnchorPoint({0.0f, 0.5f});
        status->setPositionX(-bar->getContentSize().width * 0.5f);
        status->setColor(kHpStatusColor);
        bar->addChild(status, 0, kHpStatusName);
        addChild(bar);
        hpBar_ = bar.get();
    }
    for (eng::Rect* r : {&ranges_.contact, &ranges_.near, &ranges_.medium, &ranges_.far})
        Utils::scaleRect(*r, kRangeScale);
    if (criticalEffect_) criticalEffect_->setPositionY(getBodyRect().size.height * 0.5f);
}

void Enemy::keepInsideWorld() {
    const eng::Rect body = getBodyBox();
    const float left = body.getMinX(), right = body.getMaxX();
    if (!entered_) {
        entered_ = left >= kWorldLeft && right <= kWorldRight;
        return;
    }
    if (left < kWorldLeft) setPositionX(getPositionX() + (kWorldLeft - left));
    else if (right > kWorldRight) setPositionX(getPositionX() - (right - kWorldRight));
}

void Enemy::updateHpBar() {
    if (!hpBar_) return;
    const eng::Rect& body = getBodyRect();
    hpBar_->setPositionY(body.getMaxY());
    eng::Node* status = hpBar_->getChildByName(kHpStatusName);
    if (!status) return;
    const float statusWidth = status->getContentSize().width;
    if (statusWidth <= 0.0f) return;
    status->setScaleX(getHp() * (hpBar_->getContentSize().width / statusWidth));
}

eng::Vec2 Enemy::getTargetBodyCentre() const {
    const Character* target = getTarget();
    if (!target) return {};
    const eng::Rect body = target->getBodyBox();
    return {body.getMidX(), body.getMidY()};
}

TargetZone Enemy::getTargetDistance() const {
    if (!getTarget()) return TargetZone::OutOfReach;
    const eng::Vec2 p = getTargetBodyCentre();
    const eng::Affine toParent = getNodeToParentTransform();
    const auto contains = [&](const eng::Rect& r) { return toParent.applyToRect(r).containsPoint(p); };
    const auto eitherSide = [&](const eng::Rect& r) { return isRange(r) && (contains(r) || contains(mirrored(r))); };
    if (isRange(ranges_.contact) && contains(ranges_.contact)) return TargetZone::Contact;
    if (eitherSide(ranges_.near)) return TargetZone::Near;
    if (eitherSide(ranges_.medium)) return TargetZone::Medium;
    if (eitherSide(ranges_.far)) return TargetZone::Far;
    return TargetZone::OutOfReach;
}

void Enemy::faceToTarget() {
    const Character* target = getTarget();
    if (!target) return;
    if (target->getPositionX() - getPositionX() >= 0.0f) faceRight();
    else faceLeft();
}

bool Enemy::moveTo(float dx) {
    if (entered_) {
        const eng::Rect body = getBodyBox();
        if (body.getMinX() + dx < kWorldLeft || body.getMaxX() + dx > kWorldRight) return false;
    }
    setPositionX(getPositionX() + dx);
    return true;
}

void Enemy::move(float dt) {
    const float d = static_cast<float>(getMoveSpeed()) * dt;
    if (moveTo(isFacingRight() ? d : -d)) return;
    setFacing(isFacingRight() ? kFacingLeft : kFacingRight);
}

bool Enemy::back(float dt) {
    const float d = static_cast<float>(backSpeed_) * dt;
    return moveTo(isFacingRight() ? -d : d);
}

void Enemy::immediateAttack() {
    --immediateCountdown_;
    if (immediateCountdown_ < 0) immediateCountdown_ = immediateAttack_;
}

bool Enemy::startPlannedAttack(int plan) {
    const TargetZone zone = getTargetDistance();
    const SkeletonType kind = getSkeletonType();
    EnemyAttackType attack = EnemyAttackType::None;
    State<Enemy>* next = nullptr;
    switch (plan) {
    case 1:
        if (zone != TargetZone::Near) return false;
        attack = EnemyAttackType::Near;
        if (upgraded_ && (kind == SkeletonType::Goblin || kind == SkeletonType::SkeletonArcher))
            next = EnemyAttack02::getInstance();
        else
            next = EnemyAttack01::getInstance();
        break;
    case 2:
        if (zone != TargetZone::Medium) return false;
        attack = EnemyAttackType::Medium;
        next = EnemyAttackMedium::getInstance();
        break;
    case 3:
        if (zone != TargetZone::Far) return false;
        attack = EnemyAttackType::Far;
        next = EnemyAttackFar::getInstance();
        break;
    case 4:
        attack = EnemyAttackType::Charge;
        next = EnemyAttackCharge::getInstance();
        break;
    case 5:
        if (kind == SkeletonType::Sahagin) {
            attack = EnemyAttackType::Charge;
            next = EnemyAttackCharge::getInstance();
        } else {
            attack = EnemyAttackType::Counter;
            next = EnemyAttackCounter::getInstance();
        }
        break;
    default: return false;
    }
    // The state first: an attack it cuts short clears itself on leaving, which must
    // not wipe the attack that follows.
    changeState(next);
    setCurrentAttack(attack);
    return true;
}

void Enemy::showEffectCritical() {
    if (criticalEffect_) criticalEffect_->setAnimation(kCriticalAnim, false);
    SoundUtils::playSound(Utils::getRandomString(kCriticalSound, kCriticalSoundFirst, kCriticalSoundLast), kSfxPriority);
}

void Enemy::showEffectBlow() {
    if (!canBlow() || !blowEffect_) return;
    blowEffect_->setAnimation(kBlowAnim, false, [this] { setDead(true); });
}

void Enemy::die() {
    clearAttack();
    attacked(1, getCurrentHp());
    changeState(getEndState());
}

int Enemy::playSFX(EnemySFXType type) const {
    const char* file = getSFX(type);
    return file ? SoundUtils::playSound(file, kSfxPriority) : SoundUtils::kNoSound;
}
