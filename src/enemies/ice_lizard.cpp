#include "enemies/ice_lizard.h"

#include "data/stats.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.1f, kFallMoveEnd = 0.73f; // seconds into a fall
const Enemy::Ranges kRanges{{-75, 0, 150, 300}, {75, 0, 150, 300}, {225, 0, 150, 300}, {375, 0, 150, 300}};
// Forward windows of the lunges, seconds into the attack.
constexpr float kMediumForward[2] = {0.83f, 1.16f};
constexpr float kFarForward[2] = {1.0f, 1.23f};
} // namespace

eng::RefPtr<IceLizard> IceLizard::create(bool upgraded) {
    eng::RefPtr<IceLizard> enemy(new IceLizard());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool IceLizard::initialize() {
    return Enemy::initialize() && setUpKind(EnemyStatsType::IceLizard, kFallMoveStart, kFallMoveEnd, kRanges);
}

const char* IceLizard::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "mi1.mp3";
    case EnemySFXType::AttackMedium: return "mi4.mp3";
    case EnemySFXType::AttackFar: return "mi5.mp3";
    case EnemySFXType::Fall: return "mi2.mp3";
    case EnemySFXType::Die01: return "mi2.mp3";
    case EnemySFXType::Die02: return "mi2.mp3";
    default: return nullptr;
    }
}

void IceLizard::loadStats(const Stats& stats) {
    Enemy::loadStats(stats);
    mediumAttackMove_ = stats.getInt("MediumAttackMove", 0);
    farAttackMove_ = stats.getInt("FarAttackMove", 0);
}

int IceLizard::getAttackMove() const {
    switch (getCurrentAttack()) {
    case EnemyAttackType::Medium: return mediumAttackMove_;
    case EnemyAttackType::Far: return farAttackMove_;
    default: return 0;
    }
}

float IceLizard::getStartForwardTime() const {
    switch (getCurrentAttack()) {
    case EnemyAttackType::Medium: return kMediumForward[0];
    case EnemyAttackType::Far: return kFarForward[0];
    default: return -1.0f;
    }
}

float IceLizard::getEndForwardTime() const {
    switch (getCurrentAttack()) {
    case EnemyAttackType::Medium: return kMediumForward[1];
    case EnemyAttackType::Far: return kFarForward[1];
    default: return -1.0f;
    }
}
