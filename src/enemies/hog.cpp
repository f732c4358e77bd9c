#include "enemies/hog.h"

#include "data/stats.h"
#include "enemies/enemy_move_states.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.1f, kFallMoveEnd = 0.73f; // seconds into a fall
const Enemy::Ranges kRanges{{-75, 0, 150, 300}, {75, 0, 150, 300}, {}, {}};
// Windows of the counter attack's slides, seconds into the attack.
constexpr float kCounterForward[2] = {1.1f, 1.36f};
constexpr float kCounterBackward[2] = {0.0f, 0.33f};
} // namespace

eng::RefPtr<Hog> Hog::create(bool upgraded) {
    eng::RefPtr<Hog> enemy(new Hog());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool Hog::initialize() {
    return Enemy::initialize() && setUpKind(EnemyStatsType::Hog, kFallMoveStart, kFallMoveEnd, kRanges);
}

State<Enemy>* Hog::getFirstState() const { return EnemyAppear::getInstance(); }

const char* Hog::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "mh1.mp3";
    case EnemySFXType::AttackCounter: return "mh2.mp3";
    case EnemySFXType::Fall: return "mh3.mp3";
    case EnemySFXType::Die01: return "mh4.mp3";
    case EnemySFXType::Die02: return "mh4.mp3";
    case EnemySFXType::Appear: return "mh3.mp3";
    default: return nullptr;
    }
}

void Hog::loadStats(const Stats& stats) {
    Enemy::loadStats(stats);
    counterAttackMove_ = stats.getInt("CounterAttackMove", 0);
}

int Hog::getAttackMove() const { return isCountering() ? counterAttackMove_ : 0; }
float Hog::getStartForwardTime() const { return isCountering() ? kCounterForward[0] : -1.0f; }
float Hog::getEndForwardTime() const { return isCountering() ? kCounterForward[1] : -1.0f; }
float Hog::getStartBackwardTime() const { return isCountering() ? kCounterBackward[0] : -1.0f; }
float Hog::getEndBackwardTime() const { return isCountering() ? kCounterBackward[1] : -1.0f; }
