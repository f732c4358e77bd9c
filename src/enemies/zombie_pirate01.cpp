#include "enemies/zombie_pirate01.h"

#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.3f, kFallMoveEnd = 0.6f; // seconds into a fall
const Enemy::Ranges kRanges{{-75, 0, 150, 300}, {75, 0, 150, 300}, {}, {}};
} // namespace

eng::RefPtr<ZombiePirate01> ZombiePirate01::create(bool upgraded) {
    eng::RefPtr<ZombiePirate01> enemy(new ZombiePirate01());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool ZombiePirate01::initialize() {
    return Enemy::initialize() &&
           setUpKind(isUpgraded() ? EnemyStatsType::ZombiePirate01Upgraded : EnemyStatsType::ZombiePirate01,
                     kFallMoveStart, kFallMoveEnd, kRanges);
}

const char* ZombiePirate01::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "mz1.mp3";
    case EnemySFXType::Attacked: return "mz2.mp3";
    case EnemySFXType::Fall: return "mz3.mp3";
    case EnemySFXType::Die02: return "mz4.mp3";
    case EnemySFXType::Defend: return "mz5.mp3";
    default: return nullptr;
    }
}
