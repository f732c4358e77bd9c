// ScriptedPlayer: a stand-in for the player in the enemy tests. A real Character with
// the fighter's skeleton (its body box from "body_box", standing in "idle") that takes
// blows the way the player does (a new blow from an attacker is one whose hit index is
// above the last one taken from that attacker; an attacker whose attack is over is
// forgotten) and strikes when the test says so: strike() shows a fixed attack box in
// front of it with the next hit index and the classes of blow given. autoAttack()
// makes it strike on its own, every period seconds, so it "only blocks the way and
// attacks". It never moves by itself.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/stats.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "fighters/character.h"

namespace test_support {

// What kind of blow the scripted player deals.
struct BlowKind {
    bool fall = false;      // knocks the target down
    bool blockable = false; // can be blocked (a combo attack)
    bool hurt = false;      // puts the target into its hurt state (a charge attack)
    bool special = false;   // cannot be interrupted (charge attacks, skills, the rage attack)
};

class ScriptedPlayer : public Character {
public:
    struct Blow {
        const Character* attacker;
        int hitIndex;
        int damage;
        bool fall; // the attacker's blow knocked down
    };
    // Own coordinates: 250 points forward from the feet, 0 to 300 points up.
    static constexpr eng::Rect kStrikeBox{0, 0, 250, 300};

    static eng::RefPtr<ScriptedPlayer> create(int hp = 100000, int atk = 50) {
        eng::RefPtr<ScriptedPlayer> p(new ScriptedPlayer(hp, atk));
        if (!p->setUp()) return nullptr;
        return p;
    }

    SkeletonType getSkeletonType() const override { return SkeletonType::Kunoichi; }
    bool canBleed() const override { return false; }

    bool initialize() override {
        Stats stats;
        stats.addValue("HP", std::to_string(hp0_));
        stats.addValue("ATK", std::to_string(atk0_));
        stats.addValue("MoveSpeed", "400");
        loadStats(stats);
        damage_ = atk0_;
        setAnimation("idle", true);
        setCountingHits(false);
        return true;
    }

    bool handleMessage(const Message& msg) override {
        if (msg.type != MessageType::TargetHit) return false;
        auto* attacker = static_cast<Character*>(msg.extraInfo);
        if (!attacker) return false;
        Record* r = find(attacker);
        if (r && attacker->getHitIndex() <= r->hitIndex) return false;
        if (!r) r = &records_.emplace_back(Record{attacker->getLink(), 0});
        r->hitIndex = attacker->getHitIndex();
        attacked(attacker->getHitIndex(), attacker->getAtk());
        blows.push_back({attacker, attacker->getHitIndex(), attacker->getAtk(), attacker->isFallAttacking()});
        if (attacker->isFallAttacking() && downTime > 0.0f) {
            setVulnerable(false);
            downLeft_ = downTime;
        }
        return true;
    }

    void update(float dt) override {
        Character::update(dt);
        if (autoPeriod_ > 0.0f) runAutoAttack(dt);
        if (strikeBox_) setAttackRect(*strikeBox_);
        // An attacker whose attack is over may hit again with its next one.
        std::erase_if(records_, [](const Record& r) {
            const Character* a = r.attacker.get();
            return !a || a->getHitIndex() == 0;
        });
        if (downLeft_ > 0.0f) {
            downLeft_ -= dt;
            if (downLeft_ <= 0.0f) setVulnerable(true);
        }
    }

    int getAtk() const override { return damage_; }
    bool isFallAttacking() const override { return strikeBox_ && kind_.fall; }
    bool isBlockableAttacking() const override { return strikeBox_ && kind_.blockable; }
    bool isHurtAttacking() const override { return strikeBox_ && kind_.hurt; }
    bool isSpecialAttacking() const override { return strikeBox_ && kind_.special; }

    // The next blow: hit index + 1, shown until endStrike().
    void strike(int damage, BlowKind kind = {}) {
        setHitIndex(getHitIndex() + 1);
        damage_ = damage;
        kind_ = kind;
        strikeBox_ = kStrikeBox;
        setAttackRect(kStrikeBox);
    }
    // The attack is over: no box, hit index 0.
    void endStrike() {
        strikeBox_.reset();
        setAttackRect({});
        setHitIndex(0);
    }
    // From now on: a blow of damage every period seconds, its box shown for `shown`
    // seconds. period 0 stops.
    void autoAttack(float period, float shown, int damage, BlowKind kind = {}) {
        autoPeriod_ = period;
        autoShown_ = shown;
        autoDamage_ = damage;
        autoKind_ = kind;
        autoClock_ = 0.0f;
    }

    void faceTowards(const Character* other) {
        setFacing(other->getPositionX() >= getPositionX() ? kFacingRight : kFacingLeft);
    }
    void setHp(int hp) { hp_ = hp; }
    void setAtkStat(int atk) { atk_ = atk; }

    std::vector<Blow> blows; // every blow taken, in order
    float downTime = 0.0f;   // seconds not vulnerable after a knock-down blow (0: never down)

private:
    struct Record {
        CharacterLink attacker; // reads null once that enemy is gone
        int hitIndex;
    };

    ScriptedPlayer(int hp, int atk) : hp0_(hp), atk0_(atk) {}

    Record* find(const Character* a) {
        auto it = std::find_if(records_.begin(), records_.end(), [a](const Record& r) { return r.attacker.get() == a; });
        return it == records_.end() ? nullptr : &*it;
    }

    void runAutoAttack(float dt) {
        autoClock_ += dt;
        if (strikeBox_ && autoClock_ >= autoShown_) endStrike();
        if (autoClock_ >= autoPeriod_) {
            autoClock_ = 0.0f;
            strike(autoDamage_, autoKind_);
        }
    }

    int hp0_, atk0_;
    int damage_ = 0;
    BlowKind kind_;
    std::optional<eng::Rect> strikeBox_;
    std::vector<Record> records_;
    float downLeft_ = 0.0f;
    float autoPeriod_ = 0.0f, autoShown_ = 0.0f, autoClock_ = 0.0f;
    int autoDamage_ = 0;
    BlowKind autoKind_;
};

} // namespace test_support
