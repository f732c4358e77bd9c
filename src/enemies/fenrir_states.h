// Fenrir's own states. FenrirState forwards the enemy frame's hooks to Fenrir-typed
// ones and gives the defaults: nothing on start or per frame, back to FenrirIdle at
// the end, and Fenrir's reaction to a blow (it is never staggered: a blow that kills
// ends in FenrirDie, one that crosses a phase threshold in FenrirFall, and a blow
// while it waits to attack may make it change its plan). FenrirAttack starts an attack
// (its sound, face the target, the attack set) and slides it forward inside the
// attack's window. Sounds play at Fenrir::kSfxPriority. Main thread only.
#pragma once

#include "enemies/enemy_state.h"
#include "enemies/fenrir.h"

class FenrirState : public EnemyBaseState {
public:
    void onStart(Enemy* owner) final { onStart(static_cast<Fenrir*>(owner)); }
    void onEnd(Enemy* owner) final { onEnd(static_cast<Fenrir*>(owner)); }
    void onUpdate(Enemy* owner, float dt) final { onUpdate(static_cast<Fenrir*>(owner), dt); }
    bool onAttacked(Enemy* owner, Character* attacker) final {
        return onAttacked(static_cast<Fenrir*>(owner), attacker);
    }

    virtual void onStart(Fenrir*) {}
    virtual void onEnd(Fenrir* owner); // to FenrirIdle
    virtual void onUpdate(Fenrir*, float) {}
    virtual bool onAttacked(Fenrir* owner, Character* attacker);
};

// The entrance: from outside the world to Boss::kEntranceX, facing left.
class FenrirAppear final : public FenrirState {
public:
    static FenrirAppear* getInstance();
    const char* getAnim() const override { return "appear"; }
    bool isLoop() const override { return false; }
    void onStart(Fenrir* owner) override;

private:
    FenrirAppear() = default;
};

// Decides, by the target's zone, which attack to plan (and after "IdleBeforeAttack"
// seconds starts it, wherever the target then is) or whether to walk.
// near: near attack 1, near attack 2 or the ice attack, 40 : 40 : 20;
// medium: the medium attack, the spin attack or a short walk, a third each;
// far: far attack 1 or 2 (60 %, half each) or a short walk; out of reach: walk.
class FenrirIdle final : public FenrirState {
public:
    static FenrirIdle* getInstance();
    const char* getAnim() const override { return "idle"; }
    bool isLoop() const override { return true; }
    void onStart(Fenrir* owner) override;
    void onUpdate(Fenrir* owner, float dt) override;

private:
    FenrirIdle() = default;
};

// Walks towards the target until it is in reach, or for kWalkOnTime seconds when
// the idle decision chose a short walk.
class FenrirMove final : public FenrirState {
public:
    static constexpr float kWalkOnTime = 0.5f; // seconds
    static FenrirMove* getInstance();
    const char* getAnim() const override { return "move"; }
    bool isLoop() const override { return true; }
    void onStart(Fenrir* owner) override;
    void onUpdate(Fenrir* owner, float dt) override;

private:
    FenrirMove() = default;
};

// Knocked down at a phase threshold: slides back, then the special attack.
class FenrirFall final : public FenrirState {
public:
    static constexpr float kSlideStart = 0.06f, kSlideEnd = 1.2f; // seconds into the fall
    static constexpr float kSlideSpeed = 100.0f;                   // points/s
    static FenrirFall* getInstance();
    const char* getAnim() const override { return "fall"; }
    bool isLoop() const override { return false; }
    void onStart(Fenrir* owner) override;
    void onUpdate(Fenrir* owner, float dt) override;
    void onEnd(Fenrir* owner) override; // to FenrirAttackSpecial01

private:
    FenrirFall() = default;
};

// Dies; dead when the animation ends. Blows do nothing.
class FenrirDie final : public FenrirState {
public:
    static FenrirDie* getInstance();
    const char* getAnim() const override { return "die"; }
    bool isLoop() const override { return false; }
    void onStart(Fenrir* owner) override;
    void onEnd(Fenrir* owner) override;
    bool onAttacked(Fenrir*, Character*) override { return false; }

private:
    FenrirDie() = default;
};

// The special attack: a howl (01), the ice waves for kIceTime seconds (02), a last
// roar (03). Blows do nothing through all three.
class FenrirAttackSpecial01 final : public FenrirState {
public:
    static FenrirAttackSpecial01* getInstance();
    const char* getAnim() const override { return "special01"; }
    bool isLoop() const override { return false; }
    void onStart(Fenrir* owner) override;
    void onEnd(Fenrir* owner) override; // to FenrirAttackSpecial02
    bool onAttacked(Fenrir*, Character*) override { return false; }

private:
    FenrirAttackSpecial01() = default;
};

class FenrirAttackSpecial02 final : public FenrirState {
public:
    static constexpr float kIceTime = 2.0f; // seconds
    static FenrirAttackSpecial02* getInstance();
    const char* getAnim() const override { return "special02"; }
    bool isLoop() const override { return true; }
    void onStart(Fenrir* owner) override;
    void onUpdate(Fenrir* owner, float dt) override;
    bool onAttacked(Fenrir*, Character*) override { return false; }

private:
    FenrirAttackSpecial02() = default;
};

class FenrirAttackSpecial03 final : public FenrirState {
public:
    static FenrirAttackSpecial03* getInstance();
    const char* getAnim() const override { return "special03"; }
    bool isLoop() const override { return false; }
    void onStart(Fenrir* owner) override;
    bool onAttacked(Fenrir*, Character*) override { return false; }

private:
    FenrirAttackSpecial03() = default;
};

class FenrirAttack : public FenrirState {
public:
    virtual FenrirAttackType getAttack() const = 0;
    virtual const char* getSfx() const = 0;
    bool isLoop() const override { return false; }
    void onStart(Fenrir* owner) override;
    void onUpdate(Fenrir* owner, float dt) override;
};

class FenrirAttackNear01 final : public FenrirAttack {
public:
    static FenrirAttackNear01* getInstance();
    const char* getAnim() const override { return "near_attack01"; }
    FenrirAttackType getAttack() const override { return FenrirAttackType::Near01; }
    const char* getSfx() const override { return "bb20.mp3"; }

private:
    FenrirAttackNear01() = default;
};

class FenrirAttackNear02 final : public FenrirAttack {
public:
    static FenrirAttackNear02* getInstance();
    const char* getAnim() const override { return "near_attack02"; }
    FenrirAttackType getAttack() const override { return FenrirAttackType::Near02; }
    const char* getSfx() const override { return "bb21.mp3"; }

private:
    FenrirAttackNear02() = default;
};

class FenrirAttackMedium final : public FenrirAttack {
public:
    static FenrirAttackMedium* getInstance();
    const char* getAnim() const override { return "medium_attack"; }
    FenrirAttackType getAttack() const override { return FenrirAttackType::Medium; }
    const char* getSfx() const override { return "bb19.mp3"; }

private:
    FenrirAttackMedium() = default;
};

class FenrirAttackFar01 final : public FenrirAttack {
public:
    static FenrirAttackFar01* getInstance();
    const char* getAnim() const override { return "far_attack01"; }
    FenrirAttackType getAttack() const override { return FenrirAttackType::Far01; }
    const char* getSfx() const override { return "bb15.mp3"; }

private:
    FenrirAttackFar01() = default;
};

// Leaps out of sight (no attack yet); FenrirAttackFar03 comes down past the player.
class FenrirAttackFar02 final : public FenrirState {
public:
    static FenrirAttackFar02* getInstance();
    const char* getAnim() const override { return "far_attack02"; }
    bool isLoop() const override { return false; }
    void onStart(Fenrir* owner) override;
    void onEnd(Fenrir* owner) override; // to FenrirAttackFar03

private:
    FenrirAttackFar02() = default;
};

// Comes down kLandDistance past the player, on the side away from where it leapt.
class FenrirAttackFar03 final : public FenrirAttack {
public:
    static constexpr float kLandDistance = 400.0f; // points
    static FenrirAttackFar03* getInstance();
    const char* getAnim() const override { return "far_attack03"; }
    FenrirAttackType getAttack() const override { return FenrirAttackType::Far02; }
    const char* getSfx() const override { return "bb17.mp3"; }
    void onStart(Fenrir* owner) override;

private:
    FenrirAttackFar03() = default;
};

class FenrirAttackSpin final : public FenrirAttack {
public:
    static FenrirAttackSpin* getInstance();
    const char* getAnim() const override { return "spin_attack"; }
    FenrirAttackType getAttack() const override { return FenrirAttackType::Spin; }
    const char* getSfx() const override { return "bb22.mp3"; }

private:
    FenrirAttackSpin() = default;
};

class FenrirAttackIce final : public FenrirAttack {
public:
    static FenrirAttackIce* getInstance();
    const char* getAnim() const override { return "ice_explode"; }
    FenrirAttackType getAttack() const override { return FenrirAttackType::Ice; }
    const char* getSfx() const override { return "bb18.mp3"; }

private:
    FenrirAttackIce() = default;
};
