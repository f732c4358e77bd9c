// The Harpy's own states. HarpyState forwards the enemy frame's hooks to Harpy-typed
// ones and gives the defaults: nothing on start or per frame, back to HarpyIdle at the
// end, and the Harpy's reaction to a blow outside its attacks (it may evade one in
// five blows, never the player's uninterruptible attacks, by turning invulnerable or
// striking back; otherwise it takes it and falls at a phase threshold). During its
// near and far attacks and its fall it takes blows without being interrupted.
// HarpyAttack starts an attack (its sound kept as the attack sound, face the target,
// the attack set) and slides it inside the attack's windows. Sounds play at
// Harpy::kSfxPriority. Main thread only.
#pragma once

#include "data/fight_world.h"
#include "enemies/enemy_state.h"
#include "enemies/harpy.h"

class HarpyState : public EnemyBaseState {
public:
    void onStart(Enemy* owner) final { onStart(static_cast<Harpy*>(owner)); }
    void onEnd(Enemy* owner) final { onEnd(static_cast<Harpy*>(owner)); }
    void onUpdate(Enemy* owner, float dt) final { onUpdate(static_cast<Harpy*>(owner), dt); }
    bool onAttacked(Enemy* owner, Character* attacker) final {
        return onAttacked(static_cast<Harpy*>(owner), attacker);
    }

    virtual void onStart(Harpy*) {}
    virtual void onEnd(Harpy* owner); // to HarpyIdle
    virtual void onUpdate(Harpy*, float) {}
    virtual bool onAttacked(Harpy* owner, Character* attacker);

protected:
    // The blow is taken and the state goes on, unless it kills or (outside the fall)
    // crosses a phase threshold.
    static bool takeWithoutStopping(Harpy* owner, Character* attacker);
};

class HarpyAttack : public HarpyState {
public:
    virtual const char* getSfx() const = 0;
    virtual HarpyAttackType getAttack() const = 0;
    bool isLoop() const override { return false; }
    void onStart(Harpy* owner) override;
    void onUpdate(Harpy* owner, float dt) override;
};

// The entrance: from outside the world to Boss::kEntranceX, facing left. Blows do nothing.
class HarpyAppear final : public HarpyState {
public:
    static HarpyAppear* getInstance();
    const char* getAnim() const override { return "appear"; }
    bool isLoop() const override { return false; }
    void onStart(Harpy* owner) override;
    bool onAttacked(Harpy*, Character*) override { return false; }

private:
    HarpyAppear() = default;
};

// Decides what to do, also while the player lies on the ground. Near an edge it
// flies off after kFlyWait seconds (or first dives with far attack 2, half the time,
// when that was not what it just did); a plan starts after "IdleBeforeAttack"
// seconds; otherwise the zone decides: near: a near attack (30 %) or a hop back and
// return; far: a hop back (30 %), far attack 1 (30 %), far attack 2 (30 %) or an
// approach for a near attack; contact: a near attack or the invulnerable dash (50 %)
// or a hop back; out of reach: approach.
class HarpyIdle final : public HarpyState {
public:
    static constexpr float kFlyWait = 0.5f; // seconds
    static HarpyIdle* getInstance();
    const char* getAnim() const override { return "idle"; }
    bool isLoop() const override { return true; }
    void onStart(Harpy* owner) override;
    void onUpdate(Harpy* owner, float dt) override;

private:
    HarpyIdle() = default;
};

class HarpyIdleToMove final : public HarpyState {
public:
    static HarpyIdleToMove* getInstance();
    const char* getAnim() const override { return "idle_to_move"; }
    bool isLoop() const override { return false; }
    void onEnd(Harpy* owner) override; // to HarpyMove

private:
    HarpyIdleToMove() = default;
};

class HarpyIdleToBack final : public HarpyState {
public:
    static HarpyIdleToBack* getInstance();
    const char* getAnim() const override { return "idle_to_back"; }
    bool isLoop() const override { return false; }
    void onEnd(Harpy* owner) override; // to HarpyBack

private:
    HarpyIdleToBack() = default;
};

// Walks back to where a hop started (within kArriveDistance), or towards the player
// until the plan's zone (near for a planned near attack, else far).
class HarpyMove final : public HarpyState {
public:
    static constexpr float kArriveDistance = 10.0f; // points
    static HarpyMove* getInstance();
    const char* getAnim() const override { return "move"; }
    bool isLoop() const override { return true; }
    void onStart(Harpy* owner) override;
    void onUpdate(Harpy* owner, float dt) override;

private:
    HarpyMove() = default;
};

class HarpyMoveToIdle final : public HarpyState {
public:
    static HarpyMoveToIdle* getInstance();
    const char* getAnim() const override { return "move_to_idle"; }
    bool isLoop() const override { return false; }

private:
    HarpyMoveToIdle() = default;
};

// Hops backwards at "BackSpeed" for kBackTime seconds, then returns (when the hop has
// a destination) or settles.
class HarpyBack final : public HarpyState {
public:
    static constexpr float kBackTime = 1.0f; // seconds
    static HarpyBack* getInstance();
    const char* getAnim() const override { return "back"; }
    bool isLoop() const override { return true; }
    void onStart(Harpy* owner) override;
    void onUpdate(Harpy* owner, float dt) override;

private:
    HarpyBack() = default;
};

class HarpyBackToIdle final : public HarpyState {
public:
    static HarpyBackToIdle* getInstance();
    const char* getAnim() const override { return "back_to_idle"; }
    bool isLoop() const override { return false; }

private:
    HarpyBackToIdle() = default;
};

// Knocked down at a phase threshold; it lands next and casts its spell.
class HarpyFall final : public HarpyState {
public:
    static HarpyFall* getInstance();
    const char* getAnim() const override { return "fall02"; }
    bool isLoop() const override { return false; }
    void onStart(Harpy* owner) override;
    void onEnd(Harpy* owner) override; // to HarpyLand, the spell to follow
    bool onAttacked(Harpy* owner, Character* attacker) override { return takeWithoutStopping(owner, attacker); }

private:
    HarpyFall() = default;
};

// Dies; dead when the animation ends. Blows do nothing.
class HarpyDie final : public HarpyState {
public:
    static HarpyDie* getInstance();
    const char* getAnim() const override { return "die"; }
    bool isLoop() const override { return false; }
    void onStart(Harpy* owner) override;
    void onEnd(Harpy* owner) override;
    bool onAttacked(Harpy*, Character*) override { return false; }

private:
    HarpyDie() = default;
};

class HarpyAttackNear final : public HarpyAttack {
public:
    static HarpyAttackNear* getInstance();
    const char* getAnim() const override { return "attack01"; }
    const char* getSfx() const override { return "bb5.mp3"; }
    HarpyAttackType getAttack() const override { return HarpyAttackType::Near; }
    bool onAttacked(Harpy* owner, Character* attacker) override { return takeWithoutStopping(owner, attacker); }

private:
    HarpyAttackNear() = default;
};

class HarpyAttackFar01 final : public HarpyAttack {
public:
    static HarpyAttackFar01* getInstance();
    const char* getAnim() const override { return "attack04"; }
    const char* getSfx() const override { return "bb8.mp3"; }
    HarpyAttackType getAttack() const override { return HarpyAttackType::Far01; }
    bool onAttacked(Harpy* owner, Character* attacker) override { return takeWithoutStopping(owner, attacker); }

private:
    HarpyAttackFar01() = default;
};

class HarpyAttackFar02 final : public HarpyAttack {
public:
    static HarpyAttackFar02* getInstance();
    const char* getAnim() const override { return "attack05"; }
    const char* getSfx() const override { return "bb30.mp3"; }
    HarpyAttackType getAttack() const override { return HarpyAttackType::Far02; }
    bool onAttacked(Harpy* owner, Character* attacker) override { return takeWithoutStopping(owner, attacker); }

private:
    HarpyAttackFar02() = default;
};

// Blows do nothing during the dash.
class HarpyInvulnerable final : public HarpyAttack {
public:
    static HarpyInvulnerable* getInstance();
    const char* getAnim() const override { return "invulnerable"; }
    const char* getSfx() const override { return "bb4.mp3"; }
    HarpyAttackType getAttack() const override { return HarpyAttackType::Invulnerable; }
    bool onAttacked(Harpy*, Character*) override { return false; }

private:
    HarpyInvulnerable() = default;
};

// Takes off out of sight; it lands next. Blows do nothing.
class HarpyFly final : public HarpyAttack {
public:
    static HarpyFly* getInstance();
    const char* getAnim() const override { return "fly"; }
    const char* getSfx() const override { return "bb10.mp3"; }
    HarpyAttackType getAttack() const override { return HarpyAttackType::Fly; }
    void onEnd(Harpy* owner) override; // to HarpyLand
    bool onAttacked(Harpy*, Character*) override { return false; }

private:
    HarpyFly() = default;
};

// Comes down in the middle of the world (kLandX), then casts its spell when a fall
// led here. Blows do nothing.
class HarpyLand final : public HarpyAttack {
public:
    static constexpr float kLandX = fight_world::kMiddle;
    static HarpyLand* getInstance();
    const char* getAnim() const override { return "land"; }
    const char* getSfx() const override { return "bb11.mp3"; }
    HarpyAttackType getAttack() const override { return HarpyAttackType::Fly; }
    void onStart(Harpy* owner) override;
    void onEnd(Harpy* owner) override;
    bool onAttacked(Harpy*, Character*) override { return false; }

private:
    HarpyLand() = default;
};

// Gathers the storm; the spell follows. Blows do nothing.
class HarpyAttackSpellCharge final : public HarpyState {
public:
    static HarpyAttackSpellCharge* getInstance();
    const char* getAnim() const override { return "attack02"; }
    bool isLoop() const override { return false; }
    void onStart(Harpy* owner) override;
    void onEnd(Harpy* owner) override; // to HarpyAttackSpell
    bool onAttacked(Harpy*, Character*) override { return false; }

private:
    HarpyAttackSpellCharge() = default;
};

// Three bolts onto the player (Harpy::kBoltDelays). Blows do nothing.
class HarpyAttackSpell final : public HarpyAttack {
public:
    static HarpyAttackSpell* getInstance();
    const char* getAnim() const override { return "attack03"; }
    const char* getSfx() const override { return "bb7.mp3"; }
    HarpyAttackType getAttack() const override { return HarpyAttackType::Spell; }
    bool onAttacked(Harpy*, Character*) override { return false; }

private:
    HarpyAttackSpell() = default;
};
