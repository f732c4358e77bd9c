#include "enemies/skeleton_archer.h"

#include "enemies/enemy_move_states.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.1f, kFallMoveEnd = 0.83f; // seconds into a fall
const Enemy::Ranges kRanges{{-300, 0, 600, 300}, {300, 0, 300, 300}, {}, {}};
} // namespace

eng::RefPtr<SkeletonArcher> SkeletonArcher::create(bool upgraded) {
    eng::RefPtr<SkeletonArcher> enemy(new SkeletonArcher());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool SkeletonArcher::initialize() {
    return Enemy::initialize() &&
           setUpKind(isUpgraded() ? EnemyStatsType::SkeletonArcherUpgraded : EnemyStatsType::SkeletonArcher,
                     kFallMoveStart, kFallMoveEnd, kRanges);
}

State<Enemy>* SkeletonArcher::getFirstState() const { return EnemyAppear::getInstance(); }

const char* SkeletonArcher::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "ms7.mp3";
    case EnemySFXType::Die01: return "ms8.mp3";
    case EnemySFXType::Die02: return "ms9.mp3";
    case EnemySFXType::Appear: return "ms10.mp3";
    default: return nullptr;
    }
}
