// Player: the fighter the user controls (Kunoichi is its one kind). Adds to Character
// the attack table of the fighter's attack file, the combo queue that turns attack
// presses into a chain of up to five attacks (each press may become the stronger charge
// form), the damage of each blow, rage, healing, equipment (EquipTarget), the list of
// enemies currently hitting it, and its state machine (PlayerIdle at the end of set-up).
//
// Per frame (update, called by the fight loop): skeletons and boxes (Character), the
// current state's execute, the world bounds 0 .. 2080, the settled hp, the hurt
// overlay, and the attackers' clean-up.
//
// Timers run on the player node under the keys "waitForNextAttack", "resetColor",
// "setAttackHit_<n>" and the equipment's keys; they stop while the node is paused
// (dying) or frozen with its screen. Main thread only.
#pragma once

#include "data/fight_world.h"
#include <functional>
#include <string>
#include <vector>

#include "data/equip_target.h"
#include "engine/core/value.h"
#include "fighters/character.h"
#include "fighters/player_attack_table.h"
#include "fighters/player_attack_type.h"
#include "fighters/player_sfx_type.h"
#include "fighters/state_machine.h"

class Player : public Character, public EquipTarget {
public:
    using AttackHit = PlayerAttackHit;
    using Attack = PlayerAttackEntry;
    // An enemy currently hitting the player; equal when the attackers are the same.
    struct Attacker {
        CharacterLink attacker; // not owned; reads null once that enemy is destroyed
        int hitIndex = 0;       // the attacker's hit index of the last blow taken from it
    };

    static constexpr float kWorldLeft = fight_world::kLeft; // points: the fight world's edges
    static constexpr float kWorldRight = fight_world::kWidth;
    static constexpr float kSettleDelay = 1.0f;    // s before settled hp follows hp
    static constexpr int kFallingPercent = 10;     // percent of max hp lost within kSettleDelay that knocks down
    static constexpr float kFallMoveStart = 0.06f; // s into a fall: the slide window
    static constexpr float kFallMoveEnd = 0.53f;
    static constexpr int kInitialItemChance = 5;   // percent
    static constexpr int kInitialChargeChance = 10; // percent
    static constexpr int kSfxPriority = 3;
    static constexpr int kHpPerDef = 10;           // defence adds this many hit points per point
    static constexpr float kFullRage = 100.0f;     // percent: all the rage she holds, what the special needs
    static constexpr float kHurtTintTime = 0.3f;   // s the red tint of a blow lasts
    static constexpr int kHurtAnimCount = 3;       // "hurt01" .. "hurt03" on the hurt overlay
    static constexpr const char* kWaitForNextAttackKey = "waitForNextAttack";
    static constexpr const char* kResetColorKey = "resetColor";
    static constexpr const char* kSetAttackHitKey = "setAttackHit_%d";

    // --- what the kind gives ---
    // The effect file of a sound, nullptr for none.
    virtual const char* getSFX(PlayerSFXType type) const = 0;
    // Name of the fighter's attack file.
    virtual const char* getCustomFileName() const = 0;
    // Reads the attack table from the attack file; throws DataError naming the file and
    // key when the file lacks what the fighter needs.
    virtual void loadCustoms(const eng::ValueMap& file);
    // current attack = type, hit index 0, counting hits on; pending timed blows of an
    // earlier attack are cancelled. Kinds add their skills' extras.
    virtual void setCurrentAttack(PlayerAttackType type);

    // --- Character ---
    // Hurt overlay, level stats, attack file, fall window, equipment, then PlayerIdle.
    // False (with a message naming the file and key on stderr) when the level's stats or
    // the attack file cannot be read.
    bool initialize() override;
    bool handleMessage(const Message& msg) override;
    // Character's keys, then gold from the saved progress and "DEF": max hp += 10 x DEF;
    // hp and settled hp = max hp. Equipment's DEF (addDef) adds the same way.
    void loadStats(const Stats& stats) override;
    // The table's damage percent of the current attack's current blow times atk,
    // truncated; atk when the table has no such blow.
    int getAtk() const override;
    bool canBleed() const override { return false; }
    // Character's, then for a real blow: rage by the share of max hp lost, red tint for
    // 0.3 s, a hurt flash; a blow of index 0 clears the last damage fraction.
    void attacked(int hitIndex, int damage) override;
    bool isFallAttacking() const override;
    bool isBlockableAttacking() const override { return isBlockableAttack(currentAttack_); }
    bool isSpecialAttacking() const override { return isUninterruptibleAttack(currentAttack_); }
    bool isHurtAttacking() const override { return isHurtingAttack(currentAttack_); }
    // Stops the attack sound and empties the combo queue.
    void clearAttack() override;
    void update(float dt) override;

    // --- EquipTarget and items ---
    void increaseHpValue(int hp) override;           // max hp += hp, then hp = max hp
    void increaseHpPercent(float percent) override;  // 0 < percent <= 100: heals that share of max hp
    void increaseRage(float percent) override;       // 0 < percent <= 100: rage += percent / 100, at most 1
    void decreaseRage(float percent);                // 0 < percent <= 100: rage -= percent / 100, at least 0
    void increaseAtkPercent(float percent);          // 0 < percent <= 100: atk += truncated share
    void decreaseAtkPercent(float percent);
    void addAtk(int v) override { atk_ += v; }
    // Defence from equipment counts as the level's does: 10 hit points a point.
    void addDef(int v) override;
    void addSpeed(int v) override { moveSpeed_ += v; }
    void addItemChance(int percent) override { itemChance_ += percent; }
    void addChargeChance(int percent) override { chargeChance_ += percent; }
    void setSkin(const std::string& skin) override;
    void scheduleRepeat(const std::string& key, float interval, std::function<void()> fn) override;
    // gold may be negative (a price); the sum stops at the ends of the int range,
    // which is all the saved progress holds.
    void addGold(int gold);

    // --- combo queue ---
    // A press: a charge press with the charge chance, otherwise a normal one.
    void addButton();
    // Ignored while presses are locked or 5 are queued; otherwise queued, and presses
    // lock for GameConfig::WaitForNextAttack seconds.
    void addButton(PlayerButton button);
    // The attack of the next queued press (Attack0n or AttackCharge0n for the n-th
    // press), advancing the queue; NoAttack when no press is left.
    PlayerAttackType getNextAttack();
    // Empties the queue, forgets the current attack and unlocks presses.
    void clearButtons();
    const std::vector<PlayerButton>& getButtons() const { return buttons_; }
    bool isPressLocked() const { return pressLocked_; }

    // Sets the hit index to n after delay seconds (blows timed by code).
    void setAttackHit(float delay, int n);
    // The current attack's slide: start and end (s into the attack) and speed (points/s);
    // 0 when there is no current attack.
    float getStartAttackMove() const;
    float getAttackMove() const;
    float getEndAttackMove() const;
    const PlayerAttackTable& getAttackTable() const { return attacks_; }

    // --- attackers ---
    // Records c with its current hit index (updates an existing entry).
    void addAttacker(Character* c);
    // Forgets every entry of c. The fight screen calls it for every enemy it removes.
    void removeAttacker(Character* c);
    // True when c is not listed or has started a later blow than the one recorded.
    bool isNewAttacker(Character* c);
    // The most recently added attacker still in the fight, or nullptr.
    Character* getCurrentAttacker();
    std::size_t getAttackerCount();
    void clearAttackers() { attackers_.clear(); }

    // Lost at least 10 % of max hp within about the last second.
    bool isFalling() const;
    // The revive: resumes the node, clears dead and enters PlayerIdle.
    void saveLife();
    // Plays the kind's effect at priority 3; its handle, SoundUtils::kNoSound for none.
    int playSFX(PlayerSFXType type) const;

    // --- state of the fighter, used by the states and the HUD ---
    StateMachine<Player>& getStateMachine() { return machine_; }
    const StateMachine<Player>& getStateMachine() const { return machine_; }
    PlayerAttackType getCurrentAttack() const { return currentAttack_; }
    float getRage() const { return rage_; }                       // 0..1
    float getRagePercent() const { return rage_ * kFullRage; }    // 0..kFullRage
    bool isRageFull() const { return rage_ >= 1.0f; }
    float getLastDamageFraction() const { return lastDamageFraction_; } // of max hp
    int getSettledHp() const { return settledHp_; }
    int getDef() const { return def_; }
    int getGold() const { return gold_; }
    int getItemChance() const { return itemChance_; }     // percent
    int getChargeChance() const { return chargeChance_; } // percent
    float getVelocity() const { return velocity_; }       // points/s, negative to the left
    void setVelocity(float v) { velocity_ = v; }
    float getFacingToApply() const { return facingToApply_; }
    void setFacingToApply(float degrees) { facingToApply_ = degrees; }
    // Where the attacker stood when the current fall began.
    eng::Vec2 getFallPoint() const { return fallPoint_; }
    void setFallPoint(eng::Vec2 p) { fallPoint_ = p; }
    eng::SkeletonNode* getHurtOverlay() const { return hurtOverlay_; }

protected:
    Player();
    ~Player() override;

private:
    const Attack* findCurrentAttack() const;
    const AttackHit* findCurrentHit() const;
    void keepInsideWorld();
    void settleHp(float dt);
    void placeHurtOverlay();
    void dropLostAttackers();
    void cancelTimedHits();

    PlayerAttackTable attacks_;
    std::vector<PlayerButton> buttons_;
    StateMachine<Player> machine_;
    PlayerAttackType currentAttack_ = PlayerAttackType::NoAttack;
    std::vector<Attacker> attackers_; // oldest first
    eng::SkeletonNode* hurtOverlay_ = nullptr; // owned child
    int queuePosition_ = -1;
    int settledHp_ = 0;
    bool pressLocked_ = false;
    float rage_ = 0.0f;
    float velocity_ = 0.0f;
    float facingToApply_ = kFacingRight;
    float settleTimer_ = 0.0f;
    float lastDamageFraction_ = 0.0f;
    int def_ = 0;
    int gold_ = 0;
    int itemChance_ = kInitialItemChance;
    int chargeChance_ = kInitialChargeChance;
    eng::Vec2 fallPoint_;
    std::vector<std::string> timedHitKeys_; // pending setAttackHit timers
};
