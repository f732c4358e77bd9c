#include "data/fight_skeletons.h"

#include <algorithm>

#include "data/enemy_param.h"
#include "data/level.h"

namespace {

// Shown in every fight: hit effects, dropped items, the stage title, kill words and the
// end banners.
constexpr SkeletonType kEveryFight[] = {
    SkeletonType::BloodEffect,  SkeletonType::BlockEffect,     SkeletonType::BlowEffect,
    SkeletonType::CounterAttackEffect, SkeletonType::CriticalEffect, SkeletonType::PlayerEffect,
    SkeletonType::CollectibleItem, SkeletonType::DefeatedBanner, SkeletonType::StageTitle,
    SkeletonType::VictoryBanner, SkeletonType::WarningBanner,  SkeletonType::PraiseText,
};

// The effects a kind carries on top of those every fighter has.
void addOwnEffects(SkeletonType kind, std::vector<SkeletonType>& out) {
    switch (kind) {
    case SkeletonType::Elemental:
    case SkeletonType::Fenrir: out.push_back(SkeletonType::SpecialAttackEffect); break;
    case SkeletonType::Harpy: out.push_back(SkeletonType::LightningEffect); break;
    default: break;
    }
}

} // namespace

const std::vector<std::string> kFightNamedSkeletons = {"sos-kit", "sos-item", "effect-sos"};

SkeletonType getEnemySkeletonType(int enemyParamType) {
    switch (static_cast<EnemyParamType>(enemyParamType)) {
    case EnemyParamType::ZombiePirate01: return SkeletonType::ZombiePirate01;
    case EnemyParamType::ZombiePirate02: return SkeletonType::ZombiePirate02;
    case EnemyParamType::SkeletonArcher: return SkeletonType::SkeletonArcher;
    case EnemyParamType::Goblin: return SkeletonType::Goblin;
    case EnemyParamType::Sahagin: return SkeletonType::Sahagin;
    case EnemyParamType::Lamia: return SkeletonType::Lamia;
    case EnemyParamType::Elemental: return SkeletonType::Elemental;
    case EnemyParamType::Hog: return SkeletonType::Hog;
    case EnemyParamType::IceLizard: return SkeletonType::IceLizard;
    case EnemyParamType::Orge: return SkeletonType::Orge;
    }
    return SkeletonType::None;
}

SkeletonType getBossSkeletonType(BossType boss) {
    switch (boss) {
    case BossType::Sahagin: return SkeletonType::Sahagin;
    case BossType::Harpy: return SkeletonType::Harpy;
    case BossType::Lamia: return SkeletonType::Lamia;
    case BossType::Fenrir: return SkeletonType::Fenrir;
    case BossType::NoBoss: break;
    }
    return SkeletonType::None;
}

std::vector<SkeletonType> getFightSkeletonTypes(const Level& level, SkeletonType player) {
    std::vector<SkeletonType> out(std::begin(kEveryFight), std::end(kEveryFight));
    std::vector<SkeletonType> kinds;
    if (player != SkeletonType::None) kinds.push_back(player);
    kinds.push_back(getBossSkeletonType(level.bossType));
    for (const Wave& wave : level.waves)
        for (const EnemyParam& p : wave.getParams()) kinds.push_back(getEnemySkeletonType(p.type));
    for (SkeletonType kind : kinds) {
        if (kind == SkeletonType::None) continue;
        out.push_back(kind);
        addOwnEffects(kind, out);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
