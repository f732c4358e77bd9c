// FightModel: the rules of one fight, with no HUD, camera or input of its own. It owns
// the player, the level's boss, a container of the current wave's enemies and one of
// dropped items (plain nodes the screen puts into its world layer; they need a running
// scene for their timers, not a renderer), and each step advances them in a fixed
// order, resolves who hits whom, books kills in its ledger, drops items, starts waves,
// keeps the kill streak and the skill cooldowns, and decides the end. What it decides
// for the screen to show (a kill word, the end, an emergency kit that is due) goes to
// its listener.
//
// GameLayer is the view and the controller over it; tests and benchmarks may drive a
// model directly (a listener of their own, the containers in any running layer).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/node.h"
#include "fight/fight_ledger.h"
#include "fight/fight_phase.h"
#include "fight/skill_cooldowns.h"

class Boss;
class Character;
class Enemy;
class Level;
class Player;
class StateHasher;

// What the model tells the screen over it.
class FightModelListener {
public:
    // The last wave was cleared or the boss fell (called once the phase allows an end).
    virtual void onFightWon() = 0;
    // Her hit points ran out in this step.
    virtual void onFightLost() = 0;
    // Kit kind (1 or 2) is due; true when one was offered (the trigger is then used).
    virtual bool offerKit(int kind) = 0;
    // A kill in the streak: the kill word chosen for it.
    virtual void onKill(const std::string& word) = 0;

protected:
    ~FightModelListener() = default;
};

// What one hit test did to its target.
struct HitResult {
    bool landed = false; // the target took the blow (damage may be 0)
    int damage = 0;      // hit points it lost
    bool killed = false; // its hit points reached 0 with this blow
};

class FightModel {
public:
    static constexpr float kStreakWindow = 3.5f; // s: kills within one window count as a streak
    static constexpr float kKit1HpShare = 0.5f;  // the first kit: below half her hp ...
    static constexpr double kKit1RemainingShare = 0.6; // ... with most of the level still to fight
    static constexpr float kKit2HpShare = 0.3f;  // the second kit: below 30 % hp

    FightModel();
    ~FightModel();
    FightModel(const FightModel&) = delete;
    FightModel& operator=(const FightModel&) = delete;

    // --- set-up ---
    // The level (its waves reset, its totals into the ledger; may be null) and its zone.
    void setLevel(Level* level, int zoneIndex);
    // The fighter of the loaded progress (PlayerType 1) at the middle of the world;
    // false when it cannot be made.
    bool createPlayer();
    // The level's boss, targeting the player (null for none).
    void setBoss(eng::RefPtr<Boss> boss);
    void setListener(FightModelListener* listener) { listener_ = listener; }
    // The second kit is never offered (fewer defeats in a row than it needs).
    void skipSecondKit() { kit2Used_ = true; }

    // --- one step, in order ---
    void step(float dt);
    // The streak window: a fixed window, kills do not restart it.
    void updateStreak(float dt);
    // Player, boss, then every enemy: advance, hits both ways, rewards, removals, the
    // next wave and the end of a cleared last wave. Only while the fighters advance.
    void updateCharacters(float dt);
    // Items the living player touches are taken, in container order.
    void updateCollectibles();
    // The two emergency kits, when their trigger holds.
    void updateKits();
    // The next wave, when the field holds no more than the zone's gate and the fight is
    // not over (on a boss level only while the boss lives, and for a full boss only right
    // after it crossed a phase threshold).
    void newWave();
    // attacker's hit test on target, and what it did.
    HitResult resolveHit(Character& attacker, Character& target);

    // --- phases ---
    FightPhase getPhase() const { return phase_; }
    // Intro -> BossEntrance -> Running as the entrance goes on.
    void startEntrance() { phase_ = FightPhase::Intro; }
    void endEntranceWalk();
    // Running (or the entrance) -> Over; false when the fight was already over.
    bool win();
    // -> DefeatPending; false when the fight was already over.
    bool lose();
    // DefeatPending -> ReviveOffered (only once a fight).
    void offerRevive();
    bool wasReviveOffered() const { return reviveOffered_; }
    // The revive taken: back to Running.
    void revive() { phase_ = FightPhase::Running; }
    // The defeat's banner has played: Over.
    void finishDefeat() { phase_ = FightPhase::Over; }

    // --- what the screen and tests read ---
    Player* getPlayer() const { return player_.get(); }
    Boss* getBoss() const { return boss_.get(); }
    eng::Node* getEnemies() const { return enemies_.get(); }
    eng::Node* getItems() const { return items_.get(); }
    const FightLedger& getLedger() const { return ledger_; }
    SkillCooldowns& getCooldowns() { return cooldowns_; }
    const SkillCooldowns& getCooldowns() const { return cooldowns_; }
    int getKillStreak() const { return killStreak_; }
    float getStreakTimer() const { return streakTimer_; }
    const std::string& getLastKillWord() const { return lastKillWord_; }
    bool isKitUsed(int kind) const { return kind == 1 ? kit1Used_ : kit2Used_; }
    bool areEnemyAttacksSuspended() const { return enemyAttacksSuspended_; }
    void setEnemyAttacksSuspended(bool on) { enemyAttacksSuspended_ = on; }
    std::uint64_t getSteps() const { return steps_; }
    // Adds the fighters, enemies, items, ledger, streak, kits and cooldowns to a hash.
    void addToHash(StateHasher& h) const;

    // The player, boss, enemies and items leave (their nodes with clean-up); the model
    // does nothing after.
    void removeFighters();

private:
    void updateBoss(float dt, bool& bossKilled);
    void payKill(Enemy* enemy);
    void dropItem(Enemy* enemy);

    eng::RefPtr<Player> player_;
    eng::RefPtr<Boss> boss_;
    eng::RefPtr<eng::Node> enemies_;
    eng::RefPtr<eng::Node> items_;
    FightModelListener* listener_ = nullptr;
    Level* level_ = nullptr;
    int zoneIndex_ = 0;

    FightPhase phase_ = FightPhase::Running;
    bool reviveOffered_ = false;
    FightLedger ledger_;
    SkillCooldowns cooldowns_;
    float streakTimer_ = 0.f;
    int killStreak_ = 0;
    std::string lastKillWord_;
    bool kit1Used_ = false;
    bool kit2Used_ = false;
    bool enemyAttacksSuspended_ = false; // the blessing: no enemy blow is tested
    std::uint64_t steps_ = 0;
};
