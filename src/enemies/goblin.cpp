#include "enemies/goblin.h"

#include "enemies/enemy_move_states.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.1f, kFallMoveEnd = 0.7f; // seconds into a fall
const Enemy::Ranges kRanges{{-150, 0, 300, 300}, {150, 0, 150, 300}, {}, {}};
} // namespace

eng::RefPtr<Goblin> Goblin::create(bool upgraded) {
    eng::RefPtr<Goblin> enemy(new Goblin());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool Goblin::initialize() {
    return Enemy::initialize() &&
           setUpKind(isUpgraded() ? EnemyStatsType::GoblinUpgraded : EnemyStatsType::Goblin,
                     kFallMoveStart, kFallMoveEnd, kRanges);
}

State<Enemy>* Goblin::getFirstState() const { return EnemyAppear::getInstance(); }

const char* Goblin::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "mg1.mp3";
    case EnemySFXType::Attacked: return "mg2.mp3";
    case EnemySFXType::Fall: return "mg3.mp3";
    case EnemySFXType::Die02: return "mg4.mp3";
    case EnemySFXType::Appear: return "mg1.mp3";
    default: return nullptr;
    }
}
