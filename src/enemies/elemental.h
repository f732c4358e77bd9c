// Elemental: the floating fire spirit. Its near attack bursts ice out of the ground
// 400 points ahead of it (the ice effect's attack box, not its own), knocking the
// player down; it blocks without sparks and is never blown away.
#pragma once

#include "enemies/enemy.h"

class Elemental final : public Enemy {
public:
    // Made for a wave entry; upgraded puts on the second skin (the stats stay the same).
    // Null when the set-up fails.
    static eng::RefPtr<Elemental> create(bool upgraded);

    SkeletonType getSkeletonType() const override { return SkeletonType::Elemental; }
    bool initialize() override;
    const char* getSFX(EnemySFXType type) const override;
    State<Enemy>* getFirstState() const override;
    bool canDefend() const override { return false; }
    bool canBlow() const override { return false; }
    // Its near attack (the ice) knocks the target down.
    bool isFallAttacking() const override { return getCurrentAttack() == EnemyAttackType::Near; }
    // A near attack also schedules the ice strike kIceDelay seconds later (key kIceKey).
    void setCurrentAttack(EnemyAttackType type) override;
    // A near attack's pending ice strike is cancelled.
    void clearAttack() override;

    static constexpr float kIceDistance = 400.0f; // points in front of the Elemental
    static constexpr float kIceDelay = 0.96f;     // seconds into the near attack
    static constexpr const char* kIceKey = "iceAttack";
    eng::SkeletonNode* getIceEffect() const { return iceEffect_; }

protected:
    // The attack box and the blows it numbers come from the ice effect's "attack_box".
    void updateAttackBox(float oldWidth) override;

private:
    Elemental() = default;
    void strikeIce();

    eng::SkeletonNode* iceEffect_ = nullptr; // owned child, kIceDistance in front
    const eng::Slot* iceSlot_ = nullptr;
};
