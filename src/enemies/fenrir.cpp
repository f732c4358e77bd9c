#include "enemies/fenrir.h"

#include <string>

#include "app/sound_utils.h"
#include "data/stats.h"
#include "enemies/fenrir_states.h"
#include "engine/core/random.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"
#include "fighters/message_dispatcher.h"

namespace {

const Enemy::Ranges kRanges{{}, {100, 0, 300, 300}, {400, 0, 200, 300}, {600, 0, 200, 300}};
constexpr const char* kIceAnim = "special_attack";
constexpr const char* kIceSound = "bb27.mp3";
constexpr int kFifthBlow = 5; // far attack 1's knock-down blow

struct AttackRow {
    float factor;               // x ATK
    bool fall;                  // knocks down (far attack 1: only its 5th blow)
    float forwardStart, forwardEnd; // seconds into the attack; 0-0: no slide
};

const AttackRow& row(FenrirAttackType t) {
    static const AttackRow rows[] = {
        {1.0f, false, 0.0f, 0.0f},   // None
        {3.0f, true, 1.0f, 1.13f},   // Near01
        {0.8f, false, 1.03f, 1.56f}, // Near02
        {2.4f, false, 0.0f, 0.0f},   // Medium
        {0.2f, false, 0.66f, 0.83f}, // Far01 (1.2 and a knock-down on its 5th blow)
        {2.4f, true, 0.63f, 0.96f},  // Far02
        {1.6f, false, 1.16f, 1.9f},  // Spin
        {2.4f, true, 0.0f, 0.0f},    // Ice
        {3.0f, true, 0.0f, 0.0f},    // Special
    };
    return rows[static_cast<int>(t)];
}
constexpr float kFar01FifthFactor = 1.2f;

} // namespace

const std::array<std::array<int, 3>, 8> Fenrir::kIcePatterns{{
    {1, 2, 5}, {1, 2, 4}, {1, 3, 4}, {1, 3, 5}, {1, 4, 5}, {2, 3, 4}, {2, 3, 5}, {2, 4, 5},
}};

eng::RefPtr<Fenrir> Fenrir::create() {
    eng::RefPtr<Fenrir> boss(new Fenrir());
    if (!boss->setUp()) return nullptr;
    return boss;
}

bool Fenrir::initialize() {
    if (!Enemy::initialize() || !setUpKind(EnemyStatsType::Fenrir, 0.0f, 0.0f, kRanges)) return false;
    for (int i = 0; i < kIceEffectCount; ++i) {
        eng::SkeletonNode* ice = addOwnedSkeleton(SkeletonType::SpecialAttackEffect);
        if (!ice) return false;
        ice->setVisible(false);
        ice_[static_cast<std::size_t>(i)] = ice;
        iceSlots_[static_cast<std::size_t>(i)] = ice->findSlot(kAttackSlot);
    }
    return true;
}

void Fenrir::loadStats(const Stats& stats) {
    Enemy::loadStats(stats);
    nearAttack01Move_ = stats.getInt("NearAttack01Move", 0);
    nearAttack02Move_ = stats.getInt("NearAttack02Move", 0);
    farAttack01Move_ = stats.getInt("FarAttack01Move", 0);
    farAttack02Move_ = stats.getInt("FarAttack02Move", 0);
    spinAttackMove_ = stats.getInt("SpinAttackMove", 0);
}

int Fenrir::getAtk() const {
    float factor = row(attack_).factor;
    if (attack_ == FenrirAttackType::Far01 && getHitIndex() == kFifthBlow) factor = kFar01FifthFactor;
    return static_cast<int>(static_cast<float>(getBaseAtk()) * factor);
}

bool Fenrir::isFallAttacking() const {
    if (attack_ == FenrirAttackType::Far01) return getHitIndex() == kFifthBlow;
    return row(attack_).fall;
}

State<Enemy>* Fenrir::getFirstState() const { return FenrirAppear::getInstance(); }

int Fenrir::getAttackMove() const {
    switch (attack_) {
    case FenrirAttackType::Near01: return nearAttack01Move_;
    case FenrirAttackType::Near02: return nearAttack02Move_;
    case FenrirAttackType::Far01: return farAttack01Move_;
    case FenrirAttackType::Far02: return farAttack02Move_;
    case FenrirAttackType::Spin: return spinAttackMove_;
    default: return 0;
    }
}

float Fenrir::getStartForwardTime() const { return row(attack_).forwardStart; }
float Fenrir::getEndForwardTime() const { return row(attack_).forwardEnd; }

bool Fenrir::isAppearing() const {
    const State<Enemy>* s = getStateMachine().getCurrentState();
    return !s || s == FenrirAppear::getInstance();
}

void Fenrir::setCurrentAttack(FenrirAttackType type) {
    attack_ = type;
    if (type != FenrirAttackType::Special) {
        setHitIndex(0);
        return;
    }
    // One blow index for the whole special: the player decides whether a spike that
    // touches it again hurts again.
    setHitIndex(1);
    for (int wave = 0; wave < kIceWaveCount; ++wave) setSpecialAttack(wave, kIceWaveDelays[wave]);
}

void Fenrir::setSpecialAttack(int wave, float delay) {
    scheduleOnce("setSpecialAttack" + std::to_string(wave), delay, [this, wave](float) { raiseIceWave(wave); });
}

void Fenrir::raiseIceWave(int wave) {
    SoundUtils::playSound(kIceSound, kSfxPriority);
    // The player's distance in Fenrir's own coordinates (x forward).
    float d = getTargetBodyCentre().x - getPositionX();
    if (!isFacingRight()) d = -d;
    const auto& places = kIcePatterns[static_cast<std::size_t>(eng::Random::getInstance().range(0, 7))];
    for (int k = 0; k < 3; ++k) {
        eng::SkeletonNode* ice = ice_[static_cast<std::size_t>(3 * wave + k)];
        ice->setVisible(true);
        ice->setPositionX(d + static_cast<float>(places[static_cast<std::size_t>(k)] - 3) * kIceSpacing);
        ice->setAnimation(kIceAnim, false, [ice] { ice->setVisible(false); });
    }
}

bool Fenrir::checkTargetHit(Character* target) {
    if (attack_ != FenrirAttackType::Special) return Character::checkTargetHit(target);
    if (!target || !target->isVulnerable()) return false;
    const eng::Rect body = target->getBodyBox();
    if (body.size.width <= 0.0f || body.size.height <= 0.0f) return false;
    const eng::Affine toParent = getNodeToParentTransform();
    bool answered = false;
    for (int i = 0; i < kIceEffectCount; ++i) {
        eng::SkeletonNode* ice = ice_[static_cast<std::size_t>(i)];
        if (!ice->isVisible() || !iceSlots_[static_cast<std::size_t>(i)]) continue;
        // The spike's box in Fenrir's own coordinates (its x offset included).
        const std::optional<eng::Rect> box = ice->getBoundingBoxRect(iceSlots_[static_cast<std::size_t>(i)], this);
        if (!box || box->size.width <= 0.0f) continue;
        if (!toParent.applyToRect(*box).intersectsRect(body)) continue;
        answered |= MessageDispatcher::getInstance().discharge(target, MessageType::TargetHit,
                                                                static_cast<Character*>(this));
    }
    return answered;
}
