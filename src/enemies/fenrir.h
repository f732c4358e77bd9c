// Fenrir: the ice wolf, boss of BossType::Fenrir. It is never staggered by blows; it
// picks among seven attacks by the zone its target stands in, and each time its HP
// crosses one of the phase thresholds it falls and then raises three waves of ice
// spikes around the player (its special attack). Its own states are in
// fenrir_states.h; the attack numbers below.
//
// The ice waves are scheduled on the Fenrir node under "setSpecialAttack<wave>" and
// end with it. Main thread only.
#pragma once

#include <array>

#include "enemies/boss.h"

enum class FenrirAttackType : int {
    None = 0,
    Near01 = 1,  // FenrirAttackNear01: paw slam, knocks down
    Near02 = 2,  // FenrirAttackNear02: claw rakes
    Medium = 3,  // FenrirAttackMedium: bite
    Far01 = 4,   // FenrirAttackFar01: frost breath, its 5th blow knocks down
    Far02 = 5,   // FenrirAttackFar02 then FenrirAttackFar03: a leap past the player, knocks down
    Spin = 6,    // FenrirAttackSpin
    Ice = 7,     // FenrirAttackIce: ice explosion, knocks down
    Special = 8, // FenrirAttackSpecial02: the ice waves, knock down
};

class Fenrir final : public Boss {
public:
    static constexpr int kIceEffectCount = 9;     // three waves of three spikes
    static constexpr int kIceWaveCount = 3;
    static constexpr float kIceWaveDelays[kIceWaveCount] = {0.0f, 0.8f, 1.6f}; // s after the special starts
    static constexpr float kIceSpacing = 300.0f;  // points between spike places
    static constexpr int kSfxPriority = 2;        // every Fenrir sound
    // The spike places of a wave: 1..5 are the player's distance -600, -300, 0, +300, +600.
    static const std::array<std::array<int, 3>, 8> kIcePatterns;

    // Null when the set-up fails.
    static eng::RefPtr<Fenrir> create();

    SkeletonType getSkeletonType() const override { return SkeletonType::Fenrir; }
    // Its states play their own sounds.
    const char* getSFX(EnemySFXType) const override { return nullptr; }
    bool canDefend() const override { return false; }
    bool canBlow() const override { return false; }
    bool initialize() override;
    // Enemy's keys, then the slide speeds "NearAttack01Move", "NearAttack02Move",
    // "FarAttack01Move", "FarAttack02Move" and "SpinAttackMove" (ints, 0).
    void loadStats(const Stats& stats) override;
    // Truncated ATK x the current attack's factor (far attack 1: 1.2 on its 5th blow,
    // 0.2 on the others).
    int getAtk() const override;
    bool isFallAttacking() const override;
    bool isSpecialAttacking() const override { return attack_ == FenrirAttackType::Special; }
    // During the special attack the visible spikes' boxes hit instead of its own.
    bool checkTargetHit(Character* target) override;
    State<Enemy>* getFirstState() const override;
    // The current attack's forward slide; Fenrir never slides backwards in an attack.
    int getAttackMove() const override;
    float getStartForwardTime() const override;
    float getEndForwardTime() const override;
    bool isAppearing() const override;

    using Enemy::setCurrentAttack;
    // Current attack = type with hit index 0; the special attack keeps hit index 1
    // and starts the three ice waves.
    void setCurrentAttack(FenrirAttackType type);
    FenrirAttackType getAttack() const { return attack_; }
    // Schedules ice wave `wave` once, delay seconds from now.
    void setSpecialAttack(int wave, float delay);

    int getPlan() const { return plan_; } // a FenrirAttackType value; 0: none
    void setPlan(int plan) { plan_ = plan; }
    bool isWalkingOn() const { return walkOn_; }
    void setWalkingOn(bool on) { walkOn_ = on; }
    eng::SkeletonNode* getIceEffect(int i) const { return ice_[static_cast<std::size_t>(i)]; }

private:
    Fenrir() = default;
    void raiseIceWave(int wave);

    std::array<eng::SkeletonNode*, kIceEffectCount> ice_{}; // owned children, hidden until used
    std::array<const eng::Slot*, kIceEffectCount> iceSlots_{};
    FenrirAttackType attack_ = FenrirAttackType::None;
    int plan_ = 0;
    bool walkOn_ = false;
    int nearAttack01Move_ = 0, nearAttack02Move_ = 0; // points/s
    int farAttack01Move_ = 0, farAttack02Move_ = 0, spinAttackMove_ = 0;
};
