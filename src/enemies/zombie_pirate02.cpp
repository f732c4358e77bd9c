#include "enemies/zombie_pirate02.h"

#include "engine/scene/input.h" // Node's listener handles are destroyed here

namespace {
constexpr float kFallMoveStart = 0.16f, kFallMoveEnd = 0.46f; // seconds into a fall
const Enemy::Ranges kRanges{{-100, 0, 200, 300}, {100, 0, 200, 300}, {}, {}};
} // namespace

eng::RefPtr<ZombiePirate02> ZombiePirate02::create(bool upgraded) {
    eng::RefPtr<ZombiePirate02> enemy(new ZombiePirate02());
    enemy->setUpgraded(upgraded);
    if (!enemy->setUp()) return nullptr;
    return enemy;
}

bool ZombiePirate02::initialize() {
    return Enemy::initialize() &&
           setUpKind(isUpgraded() ? EnemyStatsType::ZombiePirate02Upgraded : EnemyStatsType::ZombiePirate02,
                     kFallMoveStart, kFallMoveEnd, kRanges);
}

const char* ZombiePirate02::getSFX(EnemySFXType type) const {
    switch (type) {
    case EnemySFXType::Attack: return "mz6.mp3";
    case EnemySFXType::Attacked: return "mz7.mp3";
    case EnemySFXType::Fall: return "mz8.mp3";
    case EnemySFXType::Die02: return "mz9.mp3";
    case EnemySFXType::Defend: return "mz10.mp3";
    default: return nullptr;
    }
}
