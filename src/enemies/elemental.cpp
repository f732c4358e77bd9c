#include "enemies/elemental.h"

#include "app/sound_utils.h"
#include "enemies/enemy_move_states.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "engine/skeleton/skeleton_node.h"

namespace {
constexpr float kFallMoveStart = 0.1f, kFallMoveEnd = 0.7f; // seconds into a fall
const Enemy::Ranges kRanges{{-300, 0, 600, 300}, {300, 0, 200, 300}, {}, {}};
constexpr const char* kIceAnim = "special_attack";
constexpr const char* kIceSound = "bb27.mp3";
} // namespace

eng::RefPtr<Elemental> Elemental::create(bool upgraded) {
    eng::RefPtr<Elemental> enemy(new Elemental());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool Elemental::initialize() {
    if (!Enemy::initialize() || !setUpKind(EnemyStatsType::Elemental, kFallMoveStart, kFallMoveEnd, kRanges))
        return false;
    iceEffect_ = addOwnedSkeleton(SkeletonType::SpecialAttackEffect);
    if (!iceEffect_) return false;
    iceEffect_->setPositionX(kIceDistance);
    iceSlot_ = iceEffect_->findSlot(kAttackSlot);
    // Blows are numbered from the ice's box (updateAttackBox), not the body's.
    setCountingHits(false);
    return true;
}

void Elemental::setCurrentAttack(EnemyAttackType type) {
    Enemy::setCurrentAttack(type);
    if (type == EnemyAttackType::Near) scheduleOnce(kIceKey, kIceDelay, [this](float) { strikeIce(); });
}

void Elemental::clearAttack() {
    if (getCurrentAttack() == EnemyAttackType::Near) unschedule(kIceKey);
    Enemy::clearAttack();
}

void Elemental::strikeIce() {
    SoundUtils::playSound(kIceSound, kSfxPriority);
    iceEffect_->setAnimation(kIceAnim, false);
}

void Elemental::updateAttackBox(float oldWidth) {
    // In the Elemental's own coordinates, so the hit lands where the ice shows.
    eng::Rect box;
    if (iceSlot_) {
        if (const std::optional<eng::Rect> ice = iceEffect_->getBoundingBoxRect(iceSlot_, this)) box = *ice;
    }
    setAttackRect(box);
    if (static_cast<int>(oldWidth) <= 0 && static_cast<int>(box.size.width) > 0) setHitIndex(getHitIndex() + 1);
}

State<Enemy>* Elemental::getFirstState() const { return EnemyAppear::getInstance(); }

const char* Elemental::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "mf1.mp3";
    case EnemySFXType::Attacked: return "mf3.mp3";
    case EnemySFXType::Fall: return "mf4.mp3";
    case EnemySFXType::Die01: return "mf5.mp3";
    case EnemySFXType::Die02: return "mf6.mp3";
    case EnemySFXType::Appear: return "mf2.mp3";
    default: return nullptr;
    }
}
