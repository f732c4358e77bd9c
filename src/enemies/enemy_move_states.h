// The common states that place an enemy: the entrance, walking towards the target and
// stepping back from it.
#pragma once

#include "enemies/enemy_state.h"

// The entrance of the kinds that have one. Spawn position WorldCentre moves the enemy
// to the world's centre, LeftOfPlayer / RightOfPlayer to kBesidePlayerDistance from
// the centre of the target's body box; others keep x. Hits do nothing.
class EnemyAppear final : public EnemyState {
public:
    static EnemyAppear* getInstance();
    const char* getAnim() const override { return "appear"; }
    bool isLoop() const override { return false; }
    void onStart(Enemy* owner) override;
    bool onAttacked(Enemy*, Character*) override { return false; }

private:
    EnemyAppear() = default;
};

// Walks towards the target until it stands in the near or medium zone.
class EnemyMove final : public EnemyState {
public:
    static EnemyMove* getInstance();
    const char* getAnim() const override { return "move"; }
    bool isLoop() const override { return true; }
    void onStart(Enemy* owner) override;
    void onUpdate(Enemy* owner, float dt) override;

private:
    EnemyMove() = default;
};

// Steps back for kBackTime seconds; walks on (EnemyMove) when the world's edge stops it.
class EnemyBack final : public EnemyState {
public:
    static constexpr float kBackTime = 1.0f; // seconds
    static EnemyBack* getInstance();
    const char* getAnim() const override { return "back"; }
    bool isLoop() const override { return true; }
    void onStart(Enemy* owner) override;
    void onUpdate(Enemy* owner, float dt) override;

private:
    EnemyBack() = default;
};
