// Sahagin: the fish-man warrior, a mini-boss that fights with the common enemy states.
// In a wave it uses the "Sahagin" or "SahaginUpgraded" stats; with its boss flag (a
// level's boss, made upgraded) the "SahaginBoss" stats and no HP bar over its head.
// It answers a successful counter roll with its charge attack, which keeps going
// through blows that do not knock down and knocks the player down.
#pragma once

#include "enemies/boss.h"

class Sahagin final : public Boss {
public:
    // Null when the set-up fails; upgraded also puts on the second skin.
    static eng::RefPtr<Sahagin> create(bool upgraded, bool boss);

    SkeletonType getSkeletonType() const override { return SkeletonType::Sahagin; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    // ATK x 1.8 for the charge attack.
    int getAtk() const override;
    bool isMiniBoss() const override { return true; }
    // None with the boss flag (the fight's boss bar shows it); otherwise the Enemy rule.
    bool needHpBar() const override;

    bool isBoss() const { return boss_; }

private:
    Sahagin() = default;

    bool boss_ = false;
};
