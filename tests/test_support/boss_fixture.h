// BossFixture<B>: a test of one boss kind in an EnemyArena. The player stands at 1040 and
// nobody's blows land by themselves; the boss B starts its entrance from 2480. Helpers
// place the player in front of the boss and turn HP fractions into points.
#pragma once

#include <gtest/gtest.h>

#include "test_support/enemy_arena.h"

namespace test_support {

template <class B>
class BossFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(arena.isReady()) << arena.getError();
        player = arena.addPlayer(1040);
        arena.enemiesHitPlayer = false;
        arena.playerHitsEnemies = false;
        boss = B::create();
        ASSERT_TRUE(boss);
        arena.setBoss(boss);
        boss->setPositionX(2480);
    }
    // The player's body d points in front of the boss.
    void placePlayerAt(float d) {
        const float offset = player->getBodyBox().getMidX() - player->getPositionX();
        player->setPositionX(boss->getPositionX() + (boss->isFacingRight() ? d : -d) - offset);
    }
    // Hit points for a fraction of the maximum.
    int hpFor(float fraction) const { return static_cast<int>(fraction * boss->getMaxHp() + 0.5f); }
    const State<Enemy>* state() const { return boss->getStateMachine().getCurrentState(); }

    EnemyArena arena;
    eng::RefPtr<ScriptedPlayer> player;
    eng::RefPtr<B> boss;
};

} // namespace test_support
