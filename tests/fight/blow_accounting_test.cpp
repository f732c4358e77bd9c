// Every blow counted once, and what is paid for counts: equipment's defence turns into
// hit points as the level's does; one enemy blow whose box is still showing costs her
// hit points once, whatever she does meanwhile; a blow the Harpy evades or the Sahagin
// counters costs it nothing, also on the frames after; her protection after a fall
// lasts a full second from her latest return to idle.
#include <gtest/gtest.h>

#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "data/stats.h"
#include "data/stats_manager.h"
#include "enemies/enemy_attack_states.h"
#include "enemies/enemy_idle.h"
#include "enemies/harpy.h"
#include "enemies/harpy_states.h"
#include "enemies/sahagin.h"
#include "fighters/message_dispatcher.h"
#include "fighters/player_fixture.h"
#include "test_support/boss_fixture.h"
#include "test_support/countering_sahagin.h"
#include "test_support/enemy_arena.h"

using namespace fighters_test;
using test_support::BlowKind;

namespace {

constexpr int kLevelOneHp = 820; // the level-one fighter with nothing on: HP and 10 x DEF of her stats

class BlowOnceTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        injectStats(1000, 40);
    }
};

} // namespace

TEST_F(BlowOnceTest, EveryPointOfDefenceFromEquipmentIsTenHitPoints) {
    // Bought and worn in turn, each case adding to the one before: Leather Guard (DEF 3),
    // Chain Guard (DEF 8), the Night Shade costume (ATK 10, DEF 2).
    struct Case {
        const char* what;
        int boughtNow; // power-up bought before this case, 0 for none
        int costume;
        int maxHp;
    };
    const Case cases[] = {
        {"nothing", 0, 0, kLevelOneHp},
        {"Leather Guard", 3, 0, kLevelOneHp + 10 * 3},
        {"and Chain Guard", 11, 0, kLevelOneHp + 10 * (3 + 8)},
        {"and the Night Shade costume", 0, 2, kLevelOneHp + 10 * (3 + 8 + 2)},
    };
    SaveManager& save = SaveManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.boughtNow) save.addInt(SaveKey::BoughtPowerUps, c.boughtNow);
        save.setInt(SaveKey::WornCostume, c.costume);
        ShopManager::getInstance().reload();
        auto fighter = Kunoichi::create();
        ASSERT_TRUE(fighter);
        EXPECT_EQ(fighter->getMaxHp(), c.maxHp);
        EXPECT_EQ(fighter->getCurrentHp(), c.maxHp) << "she starts the fight whole";
        EXPECT_EQ(fighter->getSettledHp(), c.maxHp);
    }
}

TEST_F(BlowOnceTest, OneHeldEnemyBoxCostsHitPointsOnce) {
    // Whatever brings her back to idle while the enemy's box still shows the blow she
    // took, that blow does not land again.
    struct Case {
        const char* what;
        bool makeFall;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"an attack of her own", false, [&] { send(MessageType::AttackPress); }},
        {"a walk and a stop", false,
         [&] {
             send(MessageType::MoveLeft);
             world.step(20);
             send(MessageType::StopMoving);
         }},
        {"a fall and the blink after it", true, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemy->endStrike();
        world.step(); // she sees the last attack end
        ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>() && player->isVulnerable(); }, 600));
        player->setPositionX(kPlayerX);
        const int hp = player->getCurrentHp();
        enemy->strike(10, c.makeFall);
        world.step();
        ASSERT_EQ(player->getCurrentHp(), hp - 10);
        c.act();
        world.step(2);
        ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>(); }, 600)) << stateNow();
        // Long enough for any protection to run out with the box still showing.
        world.step(framesFor(1.5f));
        EXPECT_EQ(player->getCurrentHp(), hp - 10) << "the held box landed again";
        EXPECT_TRUE(player->isVulnerable());
    }
}

TEST_F(BlowOnceTest, ProtectionLastsASecondFromHerLatestReturnToIdle) {
    enemy->strike(1, true);
    world.step();
    enemy->endStrike();
    ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>(); }, 600));
    ASSERT_FALSE(player->isVulnerable());
    // Half-way through the blink she leaves idle and comes back.
    world.step(framesFor(0.5f));
    ASSERT_TRUE(send(MessageType::MoveRight));
    world.step(2);
    ASSERT_TRUE(send(MessageType::StopMoving));
    ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>(); }, 600));
    world.step(framesFor(0.9f));
    EXPECT_FALSE(player->isVulnerable()) << "still protected 0.9 s after the latest return";
    world.step(framesFor(0.2f));
    EXPECT_TRUE(player->isVulnerable());
    EXPECT_TRUE(player->isVisible());
}

namespace {

class HarpyEvasionTest : public test_support::BossFixture<Harpy> {};

} // namespace

TEST_F(HarpyEvasionTest, AnEvadedBlowCostsNothingInTheAttackItEvadesInto) {
    ASSERT_TRUE(arena.stepUntil([&] { return boss->isInState(HarpyIdle::getInstance()); }, 400));
    player->setVulnerable(false); // it only reacts
    int evadedIntoAttacks = 0;
    for (int i = 0; i < 500; ++i) {
        boss->changeState(HarpyBackToIdle::getInstance());
        boss->setPositionX(1000);
        boss->setPlan(0);
        boss->changeState(HarpyIdle::getInstance());
        const int hp = boss->getCurrentHp();
        player->strike(1);
        MessageDispatcher::getInstance().discharge(boss.get(), MessageType::TargetHit, player.get());
        const bool evaded = boss->getCurrentHp() == hp;
        const bool intoAttack =
            boss->isInState(HarpyAttackFar01::getInstance()) || boss->isInState(HarpyAttackNear::getInstance());
        // The box still shows on the next frames: the fight loop offers the blow again.
        arena.step();
        MessageDispatcher::getInstance().discharge(boss.get(), MessageType::TargetHit, player.get());
        if (evaded && intoAttack) {
            ++evadedIntoAttacks;
            EXPECT_EQ(boss->getCurrentHp(), hp) << "the evaded blow landed a frame later";
        }
        player->endStrike();
        arena.step();
    }
    ASSERT_GT(boss->getHp(), 0.75f) << "no phase fall got in the way";
    EXPECT_GT(evadedIntoAttacks, 10);
}

namespace {

class SahaginCounterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(arena.isReady()) << arena.getError(); }
    test_support::EnemyArena arena;
};

} // namespace

TEST_F(SahaginCounterTest, ACounteredBlowCostsNothingInTheChargeThatAnswersIt) {
    auto player = arena.addPlayer(1200);
    arena.enemiesHitPlayer = false;
    arena.playerHitsEnemies = false;
    auto sahagin = test_support::addCounteringSahagin(arena, *player);
    const int hp = sahagin->getCurrentHp();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(arena.stepUntil([&] { return sahagin->isInState(EnemyIdle::getInstance()); }, 300));
        player->strike(50, BlowKind{.blockable = true});
        MessageDispatcher::getInstance().discharge(sahagin.get(), MessageType::TargetHit, player.get());
        ASSERT_TRUE(sahagin->isInState(EnemyAttackCharge::getInstance()));
        for (int frame = 0; frame < 5; ++frame) {
            arena.step();
            MessageDispatcher::getInstance().discharge(sahagin.get(), MessageType::TargetHit, player.get());
        }
        EXPECT_EQ(sahagin->getCurrentHp(), hp) << "counter " << i << ": the countered blow landed in the charge";
        player->endStrike();
        arena.step();
    }
}
