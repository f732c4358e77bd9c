#include "enemies/lamia.h"

#include "data/stats.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.1f, kFallMoveEnd = 0.73f; // seconds into a fall
const Enemy::Ranges kRanges{{-100, 0, 200, 300}, {100, 0, 200, 300}, {}, {300, 0, 200, 300}};
// Windows of the counter attack's slides, seconds into the attack.
constexpr float kCounterForward[2] = {1.2f, 1.4f};
constexpr float kCounterBackward[2] = {0.0f, 0.2f};
constexpr float kNearFactor = 0.6f, kFarFactor = 2.4f, kCounterFactor = 2.0f;
} // namespace

eng::RefPtr<Lamia> Lamia::create(bool boss) {
    eng::RefPtr<Lamia> enemy(new Lamia());
    enemy->boss_ = boss;
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool Lamia::initialize() {
    return Enemy::initialize() && setUpKind(boss_ ? EnemyStatsType::LamiaBoss : EnemyStatsType::Lamia,
                                            kFallMoveStart, kFallMoveEnd, kRanges);
}

void Lamia::loadStats(const Stats& stats) {
    Enemy::loadStats(stats);
    counterAttackMove_ = stats.getInt("CounterAttackMove", 0);
}

int Lamia::getAtk() const {
    float factor = 1.0f;
    switch (getCurrentAttack()) {
    case EnemyAttackType::Near: factor = kNearFactor; break;
    case EnemyAttackType::Far: factor = kFarFactor; break;
    case EnemyAttackType::Counter: factor = kCounterFactor; break;
    default: break;
    }
    return static_cast<int>(static_cast<float>(getBaseAtk()) * factor);
}

bool Lamia::needHpBar() const { return !boss_ && Enemy::needHpBar(); }

int Lamia::getAttackMove() const { return isCountering() ? counterAttackMove_ : 0; }
float Lamia::getStartForwardTime() const { return isCountering() ? kCounterForward[0] : -1.0f; }
float Lamia::getEndForwardTime() const { return isCountering() ? kCounterForward[1] : -1.0f; }
float Lamia::getStartBackwardTime() const { return isCountering() ? kCounterBackward[0] : -1.0f; }
float Lamia::getEndBackwardTime() const { return isCountering() ? kCounterBackward[1] : -1.0f; }

const char* Lamia::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "ml1.mp3";
    case EnemySFXType::AttackFar: return "ml4.mp3";
    case EnemySFXType::AttackCharge: return "ml2.mp3";
    case EnemySFXType::AttackCounter: return "ml3.mp3";
    case EnemySFXType::Die01: return "ml6.mp3";
    case EnemySFXType::Die02: return "ml7.mp3";
    default: return nullptr;
    }
}
