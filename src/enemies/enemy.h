// Enemy: the base of every opponent the player fights. A Character driven by a state
// machine of Enemy states, with a target (the player), four range rectangles by which
// it judges how far the target is, its AI tuning numbers from "monsters.plist", the
// data of the wave entry that made it and its effect nodes (blow-away, critical hit).
// Decisions live in the states (enemy_state.h and the kinds' own); the numbers of a
// kind in its own file pair.
//
// Frame order (update, called once per frame by the fight loop and by nothing else):
//   1. age += dt; while the age is below the spawn delay nothing else happens.
//   2. The skeletons advance by dt, then the character update reads this frame's body
//      and attack boxes and counts blows (updateAttackBox lets a kind read its attack
//      box from an effect instead).
//   3. First active frame only: the first state is entered, the HP bar made when
//      wanted, the range rectangles scaled by kRangeScale and the critical effect put
//      at half the body box's height.
//   4. The current state runs.
//   5. Once its body box has been wholly inside the world, the enemy is kept inside.
//   6. The HP bar follows the body box and shows the HP fraction.
//   7. When the target's attack is over, the last blow taken is forgotten.
//   8. The critical effect is turned so that it never shows mirrored.
// Every random decision draws from the shared generator (Utils::isPercentRate,
// eng::Random), so a seeded fight replays exactly. Main thread only.
#pragma once

#include "data/fight_world.h"
#include "data/enemy_stats_type.h"
#include "enemies/enemy_types.h"
#include "fighters/character.h"
#include "fighters/state_machine.h"

class Stats;

class Enemy : public Character {
public:
    static constexpr float kWorldLeft = fight_world::kLeft; // points: the fight world's edges
    static constexpr float kWorldRight = fight_world::kWidth;
    static constexpr float kRangeScale = 0.8f;    // range rectangles are drawn for a 0.7 build scale
    static constexpr int kSfxPriority = 1;        // the common states' sounds
    static constexpr const char* kHpStatusName = "hpStatus";

    // The four range rectangles, in the enemy's own coordinates (origin at its feet,
    // x forward when facing right). An empty rectangle (width 0) is no range.
    struct Ranges {
        eng::Rect contact;
        eng::Rect near;
        eng::Rect medium;
        eng::Rect far;
    };

    // --- Character ---
    // Makes the blow-away effect (when canBlow()), the critical effect and, for an
    // upgraded enemy, puts on the second skin of its skeleton type. False when an
    // effect cannot be made or an upgraded kind's catalog entry has fewer than two skins.
    bool initialize() override;
    bool handleMessage(const Message& msg) override;
    // Character's keys, then "IdleRate" (100), "BlockRate", "ChargeAttackRate",
    // "CounterAttackRate", "BackSpeed", "ImmediateAttack" (ints, 0), "IdleBeforeAttack"
    // (float, 0) and "Gold" (0). The immediate-attack countdown starts at "ImmediateAttack".
    void loadStats(const Stats& stats) override;
    // Character's blow; a real blow (hitIndex >= 1) while the target is hurt-attacking
    // also shows the critical effect.
    void attacked(int hitIndex, int damage) override;
    // True while the current attack is Charge.
    bool isFallAttacking() const override;
    // Stops the attack sound, then current attack None and no plan.
    void clearAttack() override;
    void update(float dt) override;

    // --- what the kinds give or refine ---
    // The sound file of a sound kind, nullptr for none.
    virtual const char* getSFX(EnemySFXType type) const = 0;
    virtual State<Enemy>* getFirstState() const; // EnemyIdle
    virtual State<Enemy>* getEndState() const;   // EnemyDie01 or EnemyDie02, 50 % each
    virtual bool canBlow() const { return true; }       // blown away when it dies by EnemyDie01
    virtual bool canBeAttacked() const { return true; } // hurt attacks put it into EnemyAttacked
    // Current attack = type and hit index 0; a type other than None is also the last attack.
    virtual void setCurrentAttack(EnemyAttackType type);
    // Speed (points/s) of the current attack's slides and their windows (seconds into
    // the attack); -1 windows: no slide.
    virtual int getAttackMove() const { return 0; }
    virtual float getStartForwardTime() const { return -1.0f; }
    virtual float getEndForwardTime() const { return -1.0f; }
    virtual float getStartBackwardTime() const { return -1.0f; }
    virtual float getEndBackwardTime() const { return -1.0f; }
    // With a target: max hp >= truncate(target's ATK x kHpBarAtkFactor). False without one.
    virtual bool needHpBar() const;
    static constexpr float kHpBarAtkFactor = 3.8f;

    // --- the target ---
    // The player; set by the fight loop when it adds the enemy. Reads null once gone.
    Character* getTarget() const { return target_.get(); }
    void setTarget(Character* target) { target_ = target ? target->getLink() : CharacterLink(); }
    // The centre of the target's body box in the parent's coordinates; (0, 0) without a target.
    eng::Vec2 getTargetBodyCentre() const;

    // --- ranges, moves, facing ---
    // The zone of the centre of the target's body box; OutOfReach without a target.
    TargetZone getTargetDistance() const;
    const Ranges& getRanges() const { return ranges_; }
    // Face right when the target is at or right of us, else left.
    void faceToTarget();
    // Adds dx to x, unless the enemy has entered the world and its body box would then
    // leave it: false without moving.
    bool moveTo(float dx);
    // Walks forward at walking speed; turns about when the world's edge stops it.
    void move(float dt);
    // Steps backwards at "BackSpeed"; false (not moved) at the world's edge.
    bool back(float dt);
    // Advances the immediate-attack countdown: one less, back to "ImmediateAttack" below 0.
    void immediateAttack();
    // Starts the attack of a plan (1 near, 2 medium, 3 far, 4 charge, 5 counter) when
    // the target is in that plan's zone (none needed for 4 and 5). True when an attack
    // state was entered.
    bool startPlannedAttack(int plan);

    // --- effects, death ---
    void showEffectCritical();
    // Only for kinds that canBlow(): the enemy is dead when the effect has played.
    void showEffectBlow();
    // Kills at once: no attack, hp 0, the end state.
    void die();

    // --- the state machine ---
    StateMachine<Enemy>& getStateMachine() { return stateMachine_; }
    const StateMachine<Enemy>& getStateMachine() const { return stateMachine_; }
    void changeState(State<Enemy>* next) { stateMachine_.changeState(next); }
    bool isInState(const State<Enemy>* s) const { return stateMachine_.isInState(s); }
    // Plays the kind's sound (priority kSfxPriority); its handle, SoundUtils::kNoSound for none.
    int playSFX(EnemySFXType type) const;

    // --- wave data and numbers the states read ---
    float getSpawnDelay() const { return spawnDelay_; } // seconds
    void setSpawnDelay(float seconds) { spawnDelay_ = seconds; }
    float getAge() const { return age_; }               // seconds since added
    int getSpawnPosition() const { return spawnPosition_; } // an EnemyParamPos
    void setSpawnPosition(int position) { spawnPosition_ = position; }
    int getDropItem() const { return dropItem_; }       // a CollectibleObjectType; <= 0 random
    void setDropItem(int item) { dropItem_ = item; }
    bool isUpgraded() const { return upgraded_; }
    void setUpgraded(bool upgraded) { upgraded_ = upgraded; } // before set-up only
    bool hasEntered() const { return entered_; }
    // True once the spawn delay has passed and the first state was entered.
    bool hasStarted() const { return stateMachine_.getCurrentState() != nullptr; }

    EnemyAttackType getCurrentAttack() const { return currentAttack_; }
    EnemyAttackType getLastAttack() const { return lastAttack_; }
    int getPlannedAttack() const { return plannedAttack_; }
    void setPlannedAttack(int plan) { plannedAttack_ = plan; }
    int getImmediateAttackCountdown() const { return immediateCountdown_; }

    int getIdleRate() const { return idleRate_; }           // percent
    int getBlockRate() const { return blockRate_; }         // percent
    int getChargeAttackRate() const { return chargeAttackRate_; }
    int getCounterAttackRate() const { return counterAttackRate_; }
    int getBackSpeed() const { return backSpeed_; }         // points/s; 0: never steps back
    int getImmediateAttack() const { return immediateAttack_; }
    float getIdleBeforeAttack() const { return idleBeforeAttack_; } // seconds
    int getGold() const { return gold_; }

    eng::Node* getHpBar() const { return hpBar_; }
    eng::SkeletonNode* getCriticalEffect() const { return criticalEffect_; }
    eng::SkeletonNode* getBlowEffect() const { return blowEffect_; }

protected:
    Enemy();
    ~Enemy() override;

    // The usual set-up of a kind, after Enemy::initialize: stats from the catalog entry
    // (through the virtual loadStats), the fall move window (seconds into a fall) and
    // the range rectangles. False, with a message naming "monsters.plist" and the
    // entry, when the catalog lacks the entry.
    bool setUpKind(EnemyStatsType stats, float fallMoveStart, float fallMoveEnd, const Ranges& ranges);
    void setRanges(const Ranges& ranges) { ranges_ = ranges; }

    // Step 2 of the frame, after the character update: a kind whose attack box is
    // drawn by an effect reads it here. oldWidth is the attack box's width before
    // this frame's read. Nothing by default.
    virtual void updateAttackBox(float oldWidth) { (void)oldWidth; }

private:
    void onFirstActiveFrame();
    void keepInsideWorld();
    void updateHpBar();

    StateMachine<Enemy> stateMachine_{this};
    CharacterLink target_;
    eng::SkeletonNode* blowEffect_ = nullptr;     // owned child; null when the kind cannot be blown away
    eng::SkeletonNode* criticalEffect_ = nullptr; // owned child
    eng::Node* hpBar_ = nullptr;                  // child; null until made on the first active frame
    Ranges ranges_;
    float spawnDelay_ = 0.0f;
    float age_ = 0.0f;
    bool entered_ = false;
    bool upgraded_ = false;
    int immediateCountdown_ = 0;
    int dropItem_ = 0;
    EnemyAttackType currentAttack_ = EnemyAttackType::None;
    int plannedAttack_ = 0;
    EnemyAttackType lastAttack_ = EnemyAttackType::None;
    int spawnPosition_ = 0;
    int idleRate_ = 100;
    int blockRate_ = 0;
    int chargeAttackRate_ = 0;
    int counterAttackRate_ = 0;
    int backSpeed_ = 0;
    int immediateAttack_ = 0;
    float idleBeforeAttack_ = 0.0f;
    int gold_ = 0;
};
