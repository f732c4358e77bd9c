// Lamia and Sahagin: the mini-bosses that fight with the common states, their damage
// factors, knock-downs, counter answers and HP bars in their two roles.
#include <gtest/gtest.h>

#include "data/stats.h"
#include "data/stats_manager.h"
#include "enemies/enemy_attack_states.h"
#include "enemies/enemy_idle.h"
#include "enemies/lamia.h"
#include "enemies/sahagin.h"
#include "fighters/message_dispatcher.h"
#include "test_support/countering_sahagin.h"
#include "test_support/enemy_arena.h"

using test_support::BlowKind;
using test_support::EnemyArena;

namespace {

class MiniBossTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(arena.isReady()) << arena.getError();
        player = arena.addPlayer(1200);
        arena.enemiesHitPlayer = false;
        arena.playerHitsEnemies = false;
    }
    void hit(Enemy& e, BlowKind kind, int damage) {
        player->strike(damage, kind);
        MessageDispatcher::getInstance().discharge(&e, MessageType::TargetHit, player.get());
        player->endStrike();
        arena.step();
    }

    EnemyArena arena;
    eng::RefPtr<test_support::ScriptedPlayer> player;
};

TEST_F(MiniBossTest, DamageFactorsAndKnockDowns) {
    auto lamia = Lamia::create(false);
    auto sahagin = Sahagin::create(false, false);
    ASSERT_TRUE(lamia && sahagin);
    ASSERT_EQ(lamia->getBaseAtk(), 80);
    ASSERT_EQ(sahagin->getBaseAtk(), 60);
    struct Case {
        Enemy* e;
        EnemyAttackType attack;
        int damage;
        bool fall;
    };
    using A = EnemyAttackType;
    const Case cases[] = {
        {lamia.get(), A::None, 80, false},   {lamia.get(), A::Near, 48, false},    {lamia.get(), A::Far, 192, true},
        {lamia.get(), A::Counter, 160, false}, {lamia.get(), A::Charge, 80, false}, {sahagin.get(), A::Near, 60, false},
        {sahagin.get(), A::Charge, 108, true}, {sahagin.get(), A::Counter, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.e == lamia.get() ? "lamia" : "sahagin") << " attack "
                                        << static_cast<int>(c.attack));
        c.e->setCurrentAttack(c.attack);
        EXPECT_EQ(c.e->getAtk(), c.damage);
        EXPECT_EQ(c.e->isFallAttacking(), c.fall);
    }
}

TEST_F(MiniBossTest, HpBarOfAWaveLamiaAt3Point8TimesTheAttack) {
    struct Case {
        bool boss;
        int playerAtk;
        bool bar;
    };
    // A wave Lamia has 1600 HP: 421 x 3.8 = 1599.8, 422 x 3.8 = 1603.6.
    const Case cases[] = {{false, 421, true}, {false, 422, false}, {true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss " << c.boss << " atk " << c.playerAtk);
        player->setAtkStat(c.playerAtk);
        auto lamia = Lamia::create(c.boss);
        arena.addEnemy(lamia, 600);
        arena.step();
        EXPECT_EQ(lamia->getHpBar() != nullptr, c.bar);
        lamia->die();
        ASSERT_TRUE(arena.stepUntil([&] { return !arena.contains(lamia.get()); }, 300));
    }
}

TEST_F(MiniBossTest, SahaginAnswersEveryBlockableBlowWithItsCharge) {
    auto sahagin = test_support::addCounteringSahagin(arena, *player);
    const int hp = sahagin->getCurrentHp();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(arena.stepUntil([&] { return sahagin->isInState(EnemyIdle::getInstance()); }, 300));
        hit(*sahagin, BlowKind{.blockable = true}, 50);
        EXPECT_TRUE(sahagin->isInState(EnemyAttackCharge::getInstance()));
        EXPECT_EQ(sahagin->getCurrentAttack(), EnemyAttackType::Charge);
        EXPECT_TRUE(sahagin->isFallAttacking()) << "the answer knocks the player down";
        hit(*sahagin, BlowKind{}, 20);
        EXPECT_TRUE(sahagin->isInState(EnemyAttackCharge::getInstance())) << "and goes on through light blows";
    }
    EXPECT_EQ(sahagin->getCurrentHp(), hp - 8 * 20) << "only the light blows during the charges hurt";
}

TEST_F(MiniBossTest, TheSahaginsChargeKnocksThePlayerDown) {
    auto sahagin = Sahagin::create(false, false);
    const float offset = player->getBodyBox().getMidX() - player->getPositionX();
    arena.addEnemy(sahagin, player->getPositionX() + offset - 250);
    player->setVulnerable(false);
    arena.step();
    arena.enemiesHitPlayer = true;
    player->setVulnerable(true);
    ASSERT_TRUE(sahagin->startPlannedAttack(4));
    ASSERT_TRUE(arena.stepUntil([&] { return !player->blows.empty(); }, 120));
    EXPECT_TRUE(player->blows[0].fall);
    EXPECT_EQ(player->blows[0].damage, 108);
}

} // namespace
