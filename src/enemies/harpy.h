// Harpy: the winged boss of BossType::Harpy. It hops back and forth around the
// player, dodges some blows (turning invulnerable or striking back), flies off and
// lands in the middle of the world when it is pushed near an edge, and each time its
// HP crosses one of the phase thresholds it falls, lands and calls three bolts of
// lightning down onto the player. Its states are in harpy_states.h.
//
// The bolts are scheduled on the Harpy node under "setLightning<bolt>" and end with
// it. Main thread only.
#pragma once

#include "enemies/boss.h"

enum class HarpyAttackType : int {
    None = 0,
    Near = 1,         // HarpyAttackNear: three talon kicks, the 3rd knocks down
    Far01 = 2,        // HarpyAttackFar01: a wind gust
    Far02 = 3,        // HarpyAttackFar02: hop back and dive, knocks down
    Spell = 4,        // HarpyAttackSpell: the lightning bolts, knock down
    Invulnerable = 5, // HarpyInvulnerable: a feather whirl dashing backwards, knocks down
    Fly = 6,          // HarpyFly and HarpyLand, knock down
};

class Harpy final : public Boss {
public:
    static constexpr float kFlyLeft = 200.0f;    // x: nearer the edges than these, it flies off
    static constexpr float kFlyRight = 1880.0f;
    static constexpr int kBoltCount = 3;
    static constexpr float kBoltDelays[kBoltCount] = {1.93f, 2.86f, 3.8f}; // s after the spell starts
    static constexpr int kSfxPriority = 2; // every Harpy sound

    // Null when the set-up fails.
    static eng::RefPtr<Harpy> create();

    SkeletonType getSkeletonType() const override { return SkeletonType::Harpy; }
    // Its states play their own sounds.
    const char* getSFX(EnemySFXType) const override { return nullptr; }
    bool canDefend() const override { return false; }
    bool canBlow() const override { return false; }
    bool initialize() override;
    // Enemy's keys, then "InvulnerableMove" and "Attack05Move" (ints, 0).
    void loadStats(const Stats& stats) override;
    // Truncated ATK x the current attack's factor (the near attack: 0.32 on its 3rd blow).
    int getAtk() const override;
    bool isFallAttacking() const override;
    bool isSpecialAttacking() const override { return attack_ == HarpyAttackType::Spell; }
    State<Enemy>* getFirstState() const override;
    int getAttackMove() const override;
    float getStartForwardTime() const override;
    float getEndForwardTime() const override;
    float getStartBackwardTime() const override;
    float getEndBackwardTime() const override;
    bool isAppearing() const override;
    // The Enemy frame; then, during the spell, the attack box is the lightning's.
    void update(float dt) override;

    // x < kFlyLeft or x > kFlyRight.
    bool needToFly() const;
    using Enemy::setCurrentAttack;
    // Current attack = type with hit index 0; the spell keeps hit index 1 and
    // schedules the three bolts.
    void setCurrentAttack(HarpyAttackType type);
    HarpyAttackType getAttack() const { return attack_; }
    // Schedules bolt `bolt` once, delay seconds from now.
    void setLightning(int bolt, float delay);

    int getPlan() const { return plan_; } // a HarpyAttackType value; 0: none
    void setPlan(int plan) { plan_ = plan; }
    // Where a hop back started, to return to; (0, 0): none.
    eng::Vec2 getDestination() const { return destination_; }
    void setDestination(eng::Vec2 p) { destination_ = p; }
    bool hasDestination() const { return destination_ != eng::Vec2(); }
    bool isSpellAfterLanding() const { return spellAfterLanding_; }
    void setSpellAfterLanding(bool on) { spellAfterLanding_ = on; }
    eng::SkeletonNode* getLightningEffect() const { return lightning_; }

private:
    Harpy() = default;
    void strikeLightning();

    eng::SkeletonNode* lightning_ = nullptr; // owned child
    const eng::Slot* lightningSlot_ = nullptr;
    eng::Vec2 destination_;
    HarpyAttackType attack_ = HarpyAttackType::None;
    int plan_ = 0;
    bool spellAfterLanding_ = false;
    int invulnerableMove_ = 0; // points/s
    int attack05Move_ = 0;     // points/s
};
