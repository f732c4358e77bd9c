// TestEnemy: a small opponent for the fighter tests and benchmarks. A real Character
// (skeleton from the catalog, boxes, hit counter, hit test, blood) without the enemy
// AI: it takes every new blow, forgets a blow once its attacker's attack is over, as
// enemies do, and strikes when the test says so: strike() shows a fixed attack box
// in front of it with the next hit index, damage and fall flag given.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/stats.h"
#include "engine/scene/input.h" // Node's listener handles are destroyed here
#include "fighters/character.h"

namespace test_support {

struct TestEnemyOptions {
    SkeletonType skeleton = SkeletonType::ZombiePirate01;
    int hp = 1000;
    int atk = 10;
    int moveSpeed = 100; // points/s
};

class TestEnemy : public Character {
public:
    using Options = TestEnemyOptions;
    struct Blow {
        int hitIndex;
        int damage;
    };
    // Own coordinates: 220 points forward from the feet, from just below them to high
    // enough to reach a fighter in the air.
    static constexpr eng::Rect kStrikeBox{0, -50, 220, 700};

    static eng::RefPtr<TestEnemy> create(const Options& options = {}) {
        eng::RefPtr<TestEnemy> enemy(new TestEnemy(options));
        if (!enemy->setUp()) return nullptr;
        return enemy;
    }

    SkeletonType getSkeletonType() const override { return options_.skeleton; }

    bool initialize() override {
        Stats stats;
        stats.addValue("HP", std::to_string(options_.hp));
        stats.addValue("ATK", std::to_string(options_.atk));
        stats.addValue("MoveSpeed", std::to_string(options_.moveSpeed));
        loadStats(stats);
        damage_ = options_.atk;
        setAnimation("idle", true);
        return true;
    }

    bool handleMessage(const Message& msg) override {
        if (msg.type != MessageType::TargetHit) return false;
        ++offers;
        auto* attacker = static_cast<Character*>(msg.extraInfo);
        if (!attacker || attacker->getHitIndex() <= getLastHitReceived()) return false;
        const Blow blow{attacker->getHitIndex(), attacker->getAtk()};
        attacked(blow.hitIndex, blow.damage);
        blows.push_back(blow);
        return true;
    }

    void update(float dt) override {
        Character::update(dt);
        if (strikeBox_) setAttackRect(*strikeBox_);
        Character* target = target_.get();
        if (getLastHitReceived() > 0 && (!target || target->getHitIndex() == 0)) attacked(0, 0);
    }

    int getAtk() const override { return damage_; }
    bool isFallAttacking() const override { return fall_; }

    // The next blow of a test-driven attack: hit index + 1, shown until endStrike().
    void strike(int damage, bool makeFall = false) {
        setCountingHits(false);
        setHitIndex(getHitIndex() + 1);
        damage_ = damage;
        fall_ = makeFall;
        strikeBox_ = kStrikeBox;
        setAttackRect(kStrikeBox);
    }
    // The attack is over: no box, hit index 0.
    void endStrike() {
        strikeBox_.reset();
        setAttackRect({});
        setHitIndex(0);
    }
    // Plays its skeleton's own attack over and over, its blows counted from the box
    // the skeleton draws (for benchmarks and box tests).
    void playAnimatedAttack(const std::string& anim = "attack", bool loop = true) {
        strikeBox_.reset();
        setCountingHits(true);
        setHitIndex(0);
        setAnimation(anim, loop);
    }

    void setTarget(Character* target) { target_ = target ? target->getLink() : CharacterLink(); }
    void setHp(int hp) { hp_ = hp; }

    std::vector<Blow> blows; // every blow taken, in order
    int offers = 0;          // TargetHit messages received, taken or not

private:
    explicit TestEnemy(const Options& options) : options_(options) {}

    Options options_;
    CharacterLink target_;
    std::optional<eng::Rect> strikeBox_;
    int damage_ = 0;
    bool fall_ = false;
};

} // namespace test_support
