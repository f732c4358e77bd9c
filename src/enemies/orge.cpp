#include "enemies/orge.h"

#include "data/stats.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.13f, kFallMoveEnd = 0.43f; // seconds into a fall
const Enemy::Ranges kRanges{{-100, 0, 200, 300}, {100, 0, 200, 300}, {}, {}};
constexpr float kCounterBackward[2] = {0.1f, 0.3f}; // seconds into the counter attack
} // namespace

eng::RefPtr<Orge> Orge::create(bool upgraded) {
    eng::RefPtr<Orge> enemy(new Orge());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool Orge::initialize() {
    return Enemy::initialize() && setUpKind(EnemyStatsType::Orge, kFallMoveStart, kFallMoveEnd, kRanges);
}

const char* Orge::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "mo1.mp3";
    case EnemySFXType::AttackCounter: return "mo4.mp3";
    case EnemySFXType::Fall: return "mo2.mp3";
    case EnemySFXType::Die02: return "mz9.mp3";
    case EnemySFXType::Defend: return "mz10.mp3";
    default: return nullptr;
    }
}

void Orge::loadStats(const Stats& stats) {
    Enemy::loadStats(stats);
    counterAttackMove_ = stats.getInt("CounterAttackMove", 0);
}

int Orge::getAttackMove() const { return isCountering() ? counterAttackMove_ : 0; }
float Orge::getStartBackwardTime() const { return isCountering() ? kCounterBackward[0] : -1.0f; }
float Orge::getEndBackwardTime() const { return isCountering() ? kCounterBackward[1] : -1.0f; }
