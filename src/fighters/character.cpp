#include "fighters/character.h"

#include "app/sound_utils.h"
#include "app/utils.h"
#include "data/stats.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"
#include "fighters/message_dispatcher.h"

namespace {

// Hit sounds: the archer's bones rattle ("ufx9" to "ufx11"), everyone else thuds.
constexpr const char* kHitSound = "ufx%d.mp3";
constexpr int kArcherHitSoundFirst = 9, kArcherHitSoundLast = 11;
constexpr int kHitSoundFirst = 3, kHitSoundLast = 8;
constexpr const char* kBloodAnim = "blood_%02d";
constexpr int kBloodAnimCount = 4;
constexpr const char* kDefendAnim = "def_%02d";
constexpr int kDefendAnimCount = 2;

} // namespace

Character::Character() : lifeToken_(std::make_shared<int>(0)) {}

// The link token goes first, so nothing that runs while the members are torn down
// can reach this character through a link.
Character::~Character() { lifeToken_.reset(); }

bool Character::setUp() {
    if (!setUpObject()) return false;
    setAnchorPoint({0.5f, 0.0f});
    const float visibleHeight = eng::Director::getInstance().getVisibleSize().height;
    setPositionY(visibleHeight / kDesignHeight * kGroundLine);
    attackSlot_ = findSkeletonSlot(kAttackSlot);
    if (canBleed()) bloodEffect_ = addOwnedSkeleton(SkeletonType::BloodEffect);
    if (canDefend()) blockEffect_ = addOwnedSkeleton(SkeletonType::BlockEffect);
    return initialize();
}

void Character::loadStats(const Stats& stats) {
    maxHp_ = stats.getInt("HP", 0);
    hp_ = maxHp_;
    atk_ = stats.getInt("ATK", 0);
    moveSpeed_ = stats.getInt("MoveSpeed", 0);
}

void Character::attacked(int hitIndex, int damage) {
    lastHitReceived_ = hitIndex;
    if (hitIndex <= 0) return;
    hp_ -= damage;
    showEffect(EffectType::Blood);
    if (hp_ < 0) hp_ = 0;
}

eng::Rect Character::getAttackRange() const { return getNodeToParentTransform().applyToRect(attackRect_); }

bool Character::checkTargetHit(Character* target) {
    if (!target || attackRect_.size.width <= 0.0f || !target->isVulnerable()) return false;
    const eng::Rect body = target->getBodyBox();
    // A target whose skeleton shows no body box this frame has nothing to be hit in;
    // its empty box would otherwise "touch" any attack box around its feet.
    if (body.size.width <= 0.0f || body.size.height <= 0.0f) return false;
    if (!getAttackRange().intersectsRect(body)) return false;
    return MessageDispatcher::getInstance().discharge(target, MessageType::TargetHit, static_cast<Character*>(this));
}

void Character::clearAttack() {
    if (attackSound_ == SoundUtils::kNoSound) return;
    SoundUtils::stopSound(attackSound_);
    attackSound_ = SoundUtils::kNoSound;
}

void Character::update(float dt) {
    advanceSkeletons(dt);
    updateCharacter();
}

void Character::updateCharacter() {
    updateBodyBox();
    const float oldWidth = attackRect_.size.width;
    getBoxForSlot(attackSlot_, attackRect_);
    // Truncated widths: a sliver of a box left over from a curve is no new blow.
    if (countingHits_ && static_cast<int>(oldWidth) <= 0 && static_cast<int>(attackRect_.size.width) > 0) ++hitIndex_;
}

void Character::setAnimation(const std::string& name, bool loop, std::function<void()> onComplete) {
    eng::SkeletonNode* skeleton = getSkeleton();
    if (!skeleton) {
        if (onComplete) onComplete();
        return;
    }
    skeleton->setAnimation(name, loop, std::move(onComplete));
}

void Character::addAnimation(const std::string& name, bool loop, std::function<void()> onComplete) {
    eng::SkeletonNode* skeleton = getSkeleton();
    if (!skeleton) {
        if (onComplete) onComplete();
        return;
    }
    skeleton->addAnimation(name, loop, std::move(onComplete));
}

void Character::moveForward(float d) { setPositionX(getPositionX() + (isFacingRight() ? d : -d)); }

void Character::moveBackward(float d) { moveForward(-d); }

void Character::moveAgainstTargetPos(float d, eng::Vec2 point) {
    setPositionX(getPositionX() + (point.x >= getPositionX() ? -d : d));
}

void Character::setFacing(float degrees) { setRotationSkewY(degrees == kFacingLeft ? kFacingLeft : kFacingRight); }

void Character::showEffect(EffectType type) {
    switch (type) {
    case EffectType::Blood: {
        const bool archer = getSkeletonType() == SkeletonType::SkeletonArcher;
        const std::string sound = archer ? Utils::getRandomString(kHitSound, kArcherHitSoundFirst, kArcherHitSoundLast)
                                         : Utils::getRandomString(kHitSound, kHitSoundFirst, kHitSoundLast);
        SoundUtils::playSound(sound, kEffectPriority);
        if (canBleed() && bloodEffect_) bloodEffect_->setAnimation(Utils::getRandomString(kBloodAnim, 1, kBloodAnimCount), false);
        break;
    }
    case EffectType::Defend:
        if (canDefend() && blockEffect_) blockEffect_->setAnimation(Utils::getRandomString(kDefendAnim, 1, kDefendAnimCount), false);
        break;
    }
}

float Character::getHp() const {
    if (hp_ <= 0 || maxHp_ <= 0) return 0.0f;
    return static_cast<float>(hp_) / static_cast<float>(maxHp_);
}
