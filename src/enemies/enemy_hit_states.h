// The common states an enemy is put into by blows: hurt, blocking, knocked down, dying.
#pragma once

#include "enemies/enemy_state.h"

// Hurt by a charge blow: slides away from the target at GameConfig::AttackedMove.
class EnemyAttacked final : public EnemyState {
public:
    static EnemyAttacked* getInstance();
    const char* getAnim() const override { return "attacked"; }
    bool isLoop() const override { return false; }
    void onStart(Enemy* owner) override;
    void onUpdate(Enemy* owner, float dt) override;

private:
    EnemyAttacked() = default;
};

// A blocked blow: sparks, then a slide away from the target at GameConfig::DefendMove
// for the first kSlideTime seconds. Hits do nothing.
class EnemyDefend final : public EnemyState {
public:
    static constexpr float kSlideTime = 0.3f; // seconds
    static EnemyDefend* getInstance();
    const char* getAnim() const override { return "block_attack"; }
    bool isLoop() const override { return false; }
    void onStart(Enemy* owner) override;
    void onUpdate(Enemy* owner, float dt) override;
    bool onAttacked(Enemy*, Character*) override { return false; }

private:
    EnemyDefend() = default;
};

// Knocked down: slides backwards at GameConfig::FallMove inside the kind's fall move
// window, then gets up. Hits do nothing.
class EnemyFall : public EnemyState {
public:
    bool isLoop() const override { return false; }
    void onStart(Enemy* owner) override;
    void onUpdate(Enemy* owner, float dt) override;
    bool onAttacked(Enemy*, Character*) override { return false; }
};

class EnemyFall01 final : public EnemyFall {
public:
    static EnemyFall01* getInstance();
    const char* getAnim() const override { return "fall01"; }

private:
    EnemyFall01() = default;
};

class EnemyFall02 final : public EnemyFall {
public:
    static EnemyFall02* getInstance();
    const char* getAnim() const override { return "fall02"; }

private:
    EnemyFall02() = default;
};

// Dies and, when the kind can be blown away, is blown away (the effect marks it dead);
// otherwise dead when the animation ends. Never leaves; hits do nothing.
class EnemyDie01 final : public EnemyState {
public:
    static EnemyDie01* getInstance();
    const char* getAnim() const override { return "die01"; }
    bool isLoop() const override { return false; }
    void onStart(Enemy* owner) override;
    void onEnd(Enemy* owner) override;
    bool onAttacked(Enemy*, Character*) override { return false; }

private:
    EnemyDie01() = default;
};

// Dies; dead when the animation ends. Never leaves; hits do nothing.
class EnemyDie02 final : public EnemyState {
public:
    static EnemyDie02* getInstance();
    const char* getAnim() const override { return "die02"; }
    bool isLoop() const override { return false; }
    void onStart(Enemy* owner) override;
    void onEnd(Enemy* owner) override;
    bool onAttacked(Enemy*, Character*) override { return false; }

private:
    EnemyDie02() = default;
};
