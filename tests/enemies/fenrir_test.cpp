// Fenrir: its entrance, its choice of attacks, their damage and slides, the fall at
// each phase threshold and the three waves of ice spikes that follow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "data/stats.h"
#include "data/stats_manager.h"
#include "enemies/fenrir.h"
#include "enemies/fenrir_states.h"
#include "engine/skeleton/skeleton_node.h"
#include "fighters/message_dispatcher.h"
#include "test_support/boss_fixture.h"
#include "test_support/enemy_arena.h"
#include "test_support/skeleton_probe.h"

using test_support::BlowKind;
using test_support::EnemyArena;

namespace {

class FenrirTest : public test_support::BossFixture<Fenrir> {
protected:
    // Past the entrance, idling at x facing the player.
    void settle(float x) {
        player->setVulnerable(false);
        ASSERT_TRUE(arena.stepUntil([&] { return fenrir->isInState(FenrirIdle::getInstance()); }, 400));
        fenrir->setPositionX(x);
        fenrir->faceToTarget();
    }
    // One blow of the player, delivered as its attack box would.
    void hit(int damage, BlowKind kind = {}) {
        player->strike(damage, kind);
        MessageDispatcher::getInstance().discharge(fenrir.get(), MessageType::TargetHit, player.get());
        player->endStrike();
        arena.step();
    }

    eng::RefPtr<Fenrir>& fenrir = boss;
};

TEST_F(FenrirTest, EntersAt1800FacingLeft) {
    EXPECT_TRUE(fenrir->isAppearing());
    arena.step();
    EXPECT_TRUE(fenrir->isInState(FenrirAppear::getInstance()));
    EXPECT_EQ(fenrir->getPositionX(), 1800.0f);
    EXPECT_FALSE(fenrir->isFacingRight());
    EXPECT_TRUE(fenrir->isAppearing());
    EXPECT_FALSE(fenrir->getHpBar()) << "its HP shows in the boss bar";
    ASSERT_TRUE(arena.stepUntil([&] { return !fenrir->isAppearing(); }, 200));
    EXPECT_TRUE(fenrir->isInState(FenrirIdle::getInstance()));
}

TEST_F(FenrirTest, DamageAndKnockDownOfEachAttack) {
    const int atk = fenrir->getBaseAtk();
    ASSERT_EQ(atk, 180);
    struct Case {
        FenrirAttackType attack;
        int hitIndex;
        int damage;
        bool fall;
    };
    using F = FenrirAttackType;
    const Case cases[] = {
        {F::None, 1, 180, false},  {F::Near01, 1, 540, true}, {F::Near02, 1, 144, false},
        {F::Medium, 1, 432, false}, {F::Far01, 1, 36, false},  {F::Far01, 4, 36, false},
        {F::Far01, 5, 216, true},  {F::Far02, 1, 432, true},  {F::Spin, 2, 288, false},
        {F::Ice, 1, 432, true},    {F::Special, 1, 540, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << static_cast<int>(c.attack) << " blow " << c.hitIndex);
        fenrir->setCurrentAttack(c.attack);
        fenrir->setHitIndex(c.hitIndex);
        EXPECT_EQ(fenrir->getAtk(), c.damage);
        EXPECT_EQ(fenrir->isFallAttacking(), c.fall);
        EXPECT_EQ(fenrir->isSpecialAttacking(), c.attack == F::Special);
    }
}

TEST_F(FenrirTest, FarAttack1BreathesFourLightBlowsAndAKnockDown) {
    settle(1000);
    arena.enemiesHitPlayer = true;
    placePlayerAt(560); // the middle of its far zone
    player->setVulnerable(true);
    fenrir->changeState(FenrirAttackFar01::getInstance());
    ASSERT_TRUE(arena.stepUntil([&] { return fenrir->isInState(FenrirIdle::getInstance()); }, 300));
    ASSERT_EQ(player->blows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(player->blows[i].hitIndex, i + 1);
        EXPECT_EQ(player->blows[i].damage, i < 4 ? 36 : 216);
        EXPECT_EQ(player->blows[i].fall, i == 4);
    }
}

TEST_F(FenrirTest, NearAttack2At200SlidesItForward106Points) {
    settle(1000);
    Stats stats = StatsManager::getInstance().getEnemyStats(EnemyStatsType::Fenrir);
    stats.addValue("NearAttack02Move", "200");
    fenrir->loadStats(stats);
    const float x0 = fenrir->getPositionX();
    fenrir->changeState(FenrirAttackNear02::getInstance());
    ASSERT_TRUE(arena.stepUntil([&] { return fenrir->isInState(FenrirIdle::getInstance()); }, 300));
    EXPECT_NEAR(fenrir->getPositionX() - x0, 0.53f * 200, 4.0f) << "forward, towards the player";
}

TEST_F(FenrirTest, NearZoneAttacksComeFortyFortyTwenty) {
    settle(1000);
    std::map<int, int> plans;
    constexpr int kDecisions = 800;
    player->setVulnerable(true);
    for (int i = 0; i < kDecisions; ++i) {
        fenrir->setPlan(0);
        fenrir->changeState(FenrirIdle::getInstance());
        placePlayerAt(200); // near: 80 to 320
        arena.step();
        ++plans[fenrir->getPlan()];
    }
    ASSERT_EQ(plans.size(), 3u);
    EXPECT_NEAR(plans[1] / double(kDecisions), 0.4, 0.05);
    EXPECT_NEAR(plans[2] / double(kDecisions), 0.4, 0.05);
    EXPECT_NEAR(plans[7] / double(kDecisions), 0.2, 0.04);
}

TEST_F(FenrirTest, APlanStartsAfterIdleBeforeAttackWhereverThePlayerIs) {
    settle(1000);
    player->setVulnerable(true);
    placePlayerAt(200);
    arena.step();
    ASSERT_NE(fenrir->getPlan(), 0);
    const int planned = fenrir->getPlan();
    placePlayerAt(1000); // out of reach: it attacks anyway
    int frames = 0;
    ASSERT_TRUE(arena.stepUntil([&] { return ++frames, !fenrir->isInState(FenrirIdle::getInstance()); }, 200));
    EXPECT_NEAR(frames * EnemyArena::kDt, fenrir->getIdleBeforeAttack(), 0.05);
    EXPECT_EQ(fenrir->getPlan(), 0);
    const std::map<int, const State<Enemy>*> expected = {{1, FenrirAttackNear01::getInstance()},
                                                         {2, FenrirAttackNear02::getInstance()},
                                                         {7, FenrirAttackIce::getInstance()}};
    EXPECT_EQ(state(), expected.at(planned));
}

TEST_F(FenrirTest, FallsAndUnleashesTheIceAtEachThreshold) {
    settle(1000);
    struct Case {
        float from, to;
        bool falls;
    };
    const Case cases[] = {
        {0.76f, 0.74f, true}, {0.74f, 0.60f, false}, {0.55f, 0.50f, true}, {0.45f, 0.21f, false}, {0.21f, 0.19f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        fenrir->changeState(FenrirIdle::getInstance());
        fenrir->setPlan(0);
        fenrir->attacked(1, fenrir->getCurrentHp() - hpFor(c.from)); // to the starting point
        fenrir->attacked(0, 0);
        arena.step();
        hit(hpFor(c.from) - hpFor(c.to));
        EXPECT_EQ(fenrir->getCurrentHp(), hpFor(c.to));
        if (!c.falls) {
            EXPECT_TRUE(fenrir->isInState(FenrirIdle::getInstance()));
            continue;
        }
        EXPECT_TRUE(fenrir->isInState(FenrirFall::getInstance()));
        EXPECT_EQ(fenrir->getAttack(), FenrirAttackType::None);
        ASSERT_TRUE(arena.stepUntil([&] { return fenrir->isInState(FenrirAttackSpecial02::getInstance()); }, 300))
            << "the fall leads into the special attack";
        EXPECT_EQ(fenrir->getAttack(), FenrirAttackType::Special);
        EXPECT_EQ(fenrir->getHitIndex(), 1);
        int frames = 0;
        ASSERT_TRUE(arena.stepUntil([&] { return ++frames, fenrir->isInState(FenrirAttackSpecial03::getInstance()); },
                                    300));
        EXPECT_NEAR(frames * EnemyArena::kDt, 2.0, 0.05);
        ASSERT_TRUE(arena.stepUntil([&] { return fenrir->isInState(FenrirIdle::getInstance()); }, 300));
    }
}

TEST_F(FenrirTest, BlowsDoNothingDuringTheSpecialAndTheDeath) {
    settle(1000);
    State<Enemy>* states[] = {FenrirAttackSpecial01::getInstance(), FenrirAttackSpecial02::getInstance(),
                              FenrirAttackSpecial03::getInstance(), FenrirDie::getInstance()};
    const int hp = fenrir->getCurrentHp();
    for (State<Enemy>* s : states) {
        fenrir->changeState(s);
        hit(500, BlowKind{.fall = true});
        hit(500);
        EXPECT_EQ(fenrir->getCurrentHp(), hp);
        EXPECT_EQ(state(), s);
    }
}

TEST_F(FenrirTest, NeverStaggeredAndDiesAtZero) {
    settle(1000);
    fenrir->changeState(FenrirAttackSpin::getInstance());
    hit(100, BlowKind{.fall = true, .hurt = true});
    EXPECT_TRUE(fenrir->isInState(FenrirAttackSpin::getInstance())) << "keeps attacking";
    hit(fenrir->getCurrentHp());
    EXPECT_TRUE(fenrir->isInState(FenrirDie::getInstance()));
    EXPECT_EQ(fenrir->getAttack(), FenrirAttackType::None);
    ASSERT_TRUE(arena.stepUntil([&] { return !arena.contains(fenrir.get()); }, 300));
    EXPECT_TRUE(fenrir->isDead());
}

TEST_F(FenrirTest, StruckWhileWaitingItSometimesChangesItsPlan) {
    settle(1000);
    std::map<int, int> plans;
    constexpr int kBlows = 1500;
    for (int i = 0; i < kBlows; ++i) {
        fenrir->changeState(FenrirIdle::getInstance());
        fenrir->setPlan(1);
        fenrir->setStateTime(0.2f);
        player->strike(1);
        MessageDispatcher::getInstance().discharge(fenrir.get(), MessageType::TargetHit, player.get());
        player->endStrike();
        fenrir->attacked(0, 0);
        ++plans[fenrir->getPlan()];
        if (fenrir->getPlan() != 1) {
            EXPECT_EQ(fenrir->getStateTime(), 0.0f) << "its idle starts over";
        }
    }
    EXPECT_NEAR(plans[1] / double(kBlows), 0.8, 0.03);
    EXPECT_NEAR(plans[5] / double(kBlows), 0.2 * 0.33, 0.02);
    EXPECT_NEAR(plans[6] / double(kBlows), 0.2 * 0.67 * 0.5, 0.02);
    EXPECT_NEAR(plans[7] / double(kBlows), 0.2 * 0.67 * 0.5, 0.02);
}

TEST_F(FenrirTest, EachIceWaveRaisesThreeSpikesApart) {
    settle(1000);
    placePlayerAt(200);
    std::set<std::set<int>> patterns;
    for (int round = 0; round < 5; ++round) {
        fenrir->changeState(FenrirAttackSpecial02::getInstance());
        const float d = player->getBodyBox().getMidX() - fenrir->getPositionX(); // facing right
        ASSERT_TRUE(fenrir->isFacingRight());
        for (int wave = 0; wave < 3; ++wave) {
            // Waves rise at 0, 0.8 and 1.6 s.
            ASSERT_TRUE(arena.stepUntil([&] { return fenrir->getIceEffect(3 * wave)->isVisible(); }, 60))
                << "wave " << wave;
            std::set<int> places;
            for (int k = 0; k < 3; ++k) {
                eng::SkeletonNode* ice = fenrir->getIceEffect(3 * wave + k);
                EXPECT_TRUE(ice->isVisible());
                EXPECT_EQ(test_support::currentAnimation(ice), "special_attack");
                const float offset = (ice->getPositionX() - d) / 300.0f;
                EXPECT_NEAR(offset, std::round(offset), 1e-3);
                places.insert(static_cast<int>(std::lround(offset)) + 3);
            }
            EXPECT_EQ(places.size(), 3u) << "never two at the same place";
            for (int p : places) EXPECT_TRUE(p >= 1 && p <= 5);
            patterns.insert(places);
        }
        ASSERT_TRUE(arena.stepUntil([&] { return fenrir->isInState(FenrirIdle::getInstance()); }, 200));
        for (int i = 0; i < Fenrir::kIceEffectCount; ++i)
            EXPECT_FALSE(fenrir->getIceEffect(i)->isVisible()) << "hidden once played";
    }
    EXPECT_GE(patterns.size(), 4u) << "the patterns vary";
}

TEST_F(FenrirTest, TheIceKnocksThePlayerDown) {
    settle(1000);
    arena.enemiesHitPlayer = true;
    player->setVulnerable(true);
    placePlayerAt(200);
    // A wave whose spikes all rise beside the player misses it: a few specials.
    for (int round = 0; round < 8 && player->blows.empty(); ++round) {
        fenrir->changeState(FenrirAttackSpecial02::getInstance());
        arena.stepUntil([&] { return !player->blows.empty() || fenrir->isInState(FenrirIdle::getInstance()); }, 400);
    }
    ASSERT_FALSE(player->blows.empty());
    EXPECT_EQ(player->blows[0].attacker, fenrir.get());
    EXPECT_TRUE(player->blows[0].fall);
    EXPECT_EQ(player->blows[0].damage, 540);
    EXPECT_EQ(player->blows[0].hitIndex, 1);
}

TEST_F(FenrirTest, FarAttack2LeapsPastThePlayer) {
    settle(1000);
    player->setVulnerable(true);
    placePlayerAt(560);
    const float px = player->getPositionX();
    fenrir->changeState(FenrirAttackFar02::getInstance());
    ASSERT_TRUE(arena.stepUntil([&] { return fenrir->isInState(FenrirAttackFar03::getInstance()); }, 200));
    EXPECT_EQ(fenrir->getPositionX(), px + 400.0f) << "the player was to its right";
    EXPECT_FALSE(fenrir->isFacingRight()) << "and it turns back to face the player";
    EXPECT_EQ(fenrir->getAttack(), FenrirAttackType::Far02);
}

TEST_F(FenrirTest, WalksIntoReach) {
    settle(400);
    placePlayerAt(1200);
    player->setVulnerable(true);
    arena.step();
    ASSERT_TRUE(fenrir->isInState(FenrirMove::getInstance()));
    ASSERT_TRUE(arena.stepUntil([&] { return !fenrir->isInState(FenrirMove::getInstance()); }, 600));
    EXPECT_NE(fenrir->getTargetDistance(), TargetZone::OutOfReach);
}

} // namespace
