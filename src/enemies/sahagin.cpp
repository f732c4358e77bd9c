#include "enemies/sahagin.h"

#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.1f, kFallMoveEnd = 0.56f; // seconds into a fall
const Enemy::Ranges kRanges{{-125, 0, 250, 300}, {125, 0, 250, 300}, {}, {}};
constexpr float kChargeFactor = 1.8f;
} // namespace

eng::RefPtr<Sahagin> Sahagin::create(bool upgraded, bool boss) {
    eng::RefPtr<Sahagin> enemy(new Sahagin());
    enemy->setUpgraded(upgraded);
    enemy->boss_ = boss;
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool Sahagin::initialize() {
    const EnemyStatsType stats = boss_         ? EnemyStatsType::SahaginBoss
                                 : isUpgraded() ? EnemyStatsType::SahaginUpgraded
                                                : EnemyStatsType::Sahagin;
    return Enemy::initialize() && setUpKind(stats, kFallMoveStart, kFallMoveEnd, kRanges);
}

int Sahagin::getAtk() const {
    if (getCurrentAttack() != EnemyAttackType::Charge) return getBaseAtk();
    return static_cast<int>(static_cast<float>(getBaseAtk()) * kChargeFactor);
}

bool Sahagin::needHpBar() const { return !boss_ && Enemy::needHpBar(); }

const char* Sahagin::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::AttackCharge: return "ms1.mp3";
    case EnemySFXType::Die01: return "ms2.mp3";
    case EnemySFXType::Die02: return "ms3.mp3";
    default: return nullptr;
    }
}
