// Character: what every fighter has. Hit points, attack power and walking speed from
// the stats catalog; the attack box, drawn by the artists in the skeleton slot
// "attack_box" and read every frame; the hit counter that numbers the blows of the
// current attack; the hit test that turns an overlapping attack box into a TargetHit
// message; taking a blow; blood and block effects; facing and horizontal moves.
// Player and Enemy derive from it.
//
// Facing: right at Y skew 0, left at Y skew 180 (the whole node, skeleton included,
// is mirrored); "forward" is the facing direction.
//
// Frame order (update): the skeletons advance by dt, then the character update reads
// this frame's boxes and counts blows (updateCharacter); subclasses then run their
// state and their own steps. The fight loop calls update(dt); nothing else does.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fighters/base_game_object.h"
#include "fighters/character_link.h"
#include "fighters/message.h"

class Stats;

class Character : public BaseGameObject, public MessageReceiver {
public:
    enum class EffectType { Blood = 0, Defend = 1 };

    static constexpr const char* kAttackSlot = "attack_box";
    static constexpr float kGroundLine = 300.0f;    // points above the bottom of a 720-high screen
    static constexpr float kDesignHeight = 720.0f;  // the height the ground line is given for
    static constexpr float kFacingRight = 0.0f;     // Y skew, degrees
    static constexpr float kFacingLeft = 180.0f;
    static constexpr int kEffectPriority = 1;       // hit sounds

    // The whole set-up, once, right after construction and before the character joins
    // the fight: the skeleton and its slots, the anchor at the middle of the bottom
    // edge, y on the ground line, the blood and block effects, then initialize().
    // False when any step fails; the character must then not be used.
    bool setUp();

    // --- operations the kinds give or refine ---
    // The concrete fighter's own set-up, called last by setUp().
    virtual bool initialize() = 0;
    // Offers the message to the current state; false when not handled.
    bool handleMessage(const Message& msg) override = 0;
    // "HP" (max and current), "ATK", "MoveSpeed", each an int with default 0.
    virtual void loadStats(const Stats& stats);
    // Damage of the blow being dealt.
    virtual int getAtk() const { return atk_; }
    virtual bool canBleed() const { return true; }
    virtual bool canDefend() const { return true; }
    // Takes a blow: remembers hitIndex as the last hit received; for hitIndex > 0 also
    // loses damage hit points (never below 0) and shows the blood effect. Called with
    // (0, 0) to forget a finished attack.
    virtual void attacked(int hitIndex, int damage);
    // A blow evaded, countered or blocked: remembered as the last hit received, like a
    // taken one, so the same blow cannot land a frame later, but it costs nothing.
    void avoidBlow(int hitIndex) { lastHitReceived_ = hitIndex; }
    // The attack box in the parent's coordinates.
    virtual eng::Rect getAttackRange() const;
    virtual bool isFallAttacking() const { return false; }      // the blow knocks the target down
    virtual bool isBlockableAttacking() const { return false; } // the blow can be blocked
    virtual bool isSpecialAttacking() const { return false; }   // the attack cannot be interrupted
    virtual bool isHurtAttacking() const { return false; }      // the blow makes the target play its hurt state
    // When this character's attack box is showing, the target is vulnerable and shows
    // a body box, and the two overlap: sends the target TargetHit with this character
    // as the attacker and returns its answer. False otherwise.
    virtual bool checkTargetHit(Character* target);
    // Stops the sound of the current attack.
    virtual void clearAttack();

    // Advances the skeletons, then updateCharacter(). Subclasses extend it.
    void update(float dt) override;
    // Body box, attack box and the hit counter from the current pose: each separate
    // appearance of the attack box (width truncated to an int going from <= 0 to > 0)
    // is one more blow while counting hits is on.
    void updateCharacter();

    // --- animation of the main skeleton, track 0 ---
    // Plays name, replacing the current animation. onComplete (may be empty) runs when a
    // one-shot completes, at each loop end of a looping one, and at once when the
    // skeleton has no such animation. addAnimation queues after the current one.
    void setAnimation(const std::string& name, bool loop, std::function<void()> onComplete = {});
    void addAnimation(const std::string& name, bool loop, std::function<void()> onComplete = {});

    // --- moves (points) ---
    void moveForward(float d);
    void moveBackward(float d);
    // d points away from point: towards smaller x when the point is at or right of us.
    void moveAgainstTargetPos(float d, eng::Vec2 point);

    // --- facing ---
    bool isFacingRight() const { return getRotationSkewY() != kFacingLeft; }
    float getFacing() const { return isFacingRight() ? kFacingRight : kFacingLeft; }
    // degrees: kFacingRight or kFacingLeft (anything else counts as right).
    void setFacing(float degrees);
    void faceRight() { setFacing(kFacingRight); }
    void faceLeft() { setFacing(kFacingLeft); }

    void showEffect(EffectType type);

    // --- numbers ---
    // hp / max hp, 0 when hp <= 0 (for bars).
    float getHp() const;
    int getCurrentHp() const { return hp_; }
    int getMaxHp() const { return maxHp_; }
    int getBaseAtk() const { return atk_; }
    int getMoveSpeed() const { return moveSpeed_; } // points/s

    // --- per-fighter flags and counters used by the states ---
    int getHitIndex() const { return hitIndex_; }
    void setHitIndex(int n) { hitIndex_ = n; }
    int getLastHitReceived() const { return lastHitReceived_; }
    bool isCountingHits() const { return countingHits_; }
    void setCountingHits(bool on) { countingHits_ = on; }
    bool isAnimating() const { return animating_; }
    void setAnimating(bool on) { animating_ = on; }
    bool isDead() const { return dead_; }
    void setDead(bool dead) { dead_ = dead; }
    bool isVulnerable() const { return vulnerable_; }
    void setVulnerable(bool on) { vulnerable_ = on; }
    float getStateTime() const { return stateTime_; } // seconds in the current state
    void setStateTime(float t) { stateTime_ = t; }
    void addStateTime(float dt) { stateTime_ += dt; }
    float getFallMoveStart() const { return fallMoveStart_; } // seconds into a fall
    float getFallMoveEnd() const { return fallMoveEnd_; }
    void setFallMoveWindow(float start, float end) { fallMoveStart_ = start, fallMoveEnd_ = end; }
    int getAttackSound() const { return attackSound_; } // effect handle, SoundUtils::kNoSound for none
    void setAttackSound(int handle) { attackSound_ = handle; }
    const eng::Rect& getAttackRect() const { return attackRect_; } // own coordinates; width 0: no attack
    eng::SkeletonNode* getBloodEffect() const { return bloodEffect_; } // null when the kind cannot bleed
    eng::SkeletonNode* getBlockEffect() const { return blockEffect_; } // null when the kind cannot defend

    // A link that reads null once this character is destroyed.
    CharacterLink getLink() { return CharacterLink(this, lifeToken_); }

protected:
    Character();
    ~Character() override;

    int hp_ = 0;
    int maxHp_ = 0;
    int atk_ = 0;
    int moveSpeed_ = 0;

    // For kinds (and test fighters) whose attack box is not drawn in the skeleton.
    void setAttackRect(const eng::Rect& rect) { attackRect_ = rect; }

private:
    eng::SkeletonNode* bloodEffect_ = nullptr; // owned child; null when the kind cannot bleed
    eng::SkeletonNode* blockEffect_ = nullptr; // owned child; null when the kind cannot defend
    const eng::Slot* attackSlot_ = nullptr;
    eng::Rect attackRect_;
    int hitIndex_ = 0;
    int lastHitReceived_ = 0;
    int attackSound_ = -1;
    bool animating_ = false;
    bool dead_ = false;
    bool vulnerable_ = true;
    bool countingHits_ = true;
    float stateTime_ = 0.0f;
    float fallMoveStart_ = 0.0f;
    float fallMoveEnd_ = 0.0f;
    std::shared_ptr<const void> lifeToken_;
};
