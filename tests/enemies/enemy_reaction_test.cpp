// The shared reaction of the common enemies to a blow: ignore it, keep charging,
// fall, block, counter or take it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/enemy_attack_states.h"
#include "enemies/enemy_hit_states.h"
#include "enemies/enemy_idle.h"
#include "enemies/enemy_move_states.h"
#include "enemies/lamia.h"
#include "engine/skeleton/skeleton_node.h"
#include "fighters/message_dispatcher.h"
#include "test_support/enemy_arena.h"
#include "test_support/probe_enemy.h"
#include "test_support/skeleton_probe.h"

using test_support::BlowKind;
using test_support::EnemyArena;
using test_support::ProbeEnemy;

namespace {

constexpr BlowKind kCombo{.blockable = true};
constexpr BlowKind kCharge{.hurt = true, .special = true};
constexpr BlowKind kKnockDown{.fall = true};
constexpr BlowKind kPlain{};

class EnemyReactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(arena.isReady()) << arena.getError();
        player = arena.addPlayer(1200);
        arena.enemiesHitPlayer = false;
        arena.playerHitsEnemies = false; // blows are delivered by hand below
    }

    // One blow of the player, delivered as its attack box would; the enemy then has a
    // frame to forget it, so the next blow is new. The enemy's answer.
    bool hit(Enemy& e, BlowKind kind, int damage = 10) {
        player->strike(damage, kind);
        const bool answer = MessageDispatcher::getInstance().discharge(&e, MessageType::TargetHit, player.get());
        player->endStrike();
        arena.step();
        return answer;
    }
    // Puts a fresh probe 120 points in front of the player, started and idling.
    eng::RefPtr<ProbeEnemy> addProbe(const std::map<std::string, std::string>& stats,
                                     SkeletonType skeleton = SkeletonType::ZombiePirate01) {
        test_support::ProbeOptions o;
        for (const auto& [k, v] : stats) o.stats[k] = v;
        o.skeleton = skeleton;
        auto e = ProbeEnemy::create(o);
        EXPECT_TRUE(e);
        const float offset = player->getBodyBox().getMidX() - player->getPositionX();
        arena.addEnemy(e, player->getPositionX() + offset - 120); // its near zone
        player->setVulnerable(false);                             // the enemy idles
        arena.step();
        return e;
    }
    const State<Enemy>* stateOf(const Enemy& e) const { return e.getStateMachine().getCurrentState(); }

    EnemyArena arena;
    eng::RefPtr<test_support::ScriptedPlayer> player;
};

TEST_F(EnemyReactionTest, TheSameBlowHitsOnce) {
    auto e = addProbe({});
    player->strike(10, kPlain);
    EXPECT_TRUE(MessageDispatcher::getInstance().discharge(e.get(), MessageType::TargetHit, player.get()));
    EXPECT_FALSE(MessageDispatcher::getInstance().discharge(e.get(), MessageType::TargetHit, player.get()));
    EXPECT_EQ(e->getCurrentHp(), 990);
    player->strike(10, kPlain); // the next blow of the same attack
    EXPECT_TRUE(MessageDispatcher::getInstance().discharge(e.get(), MessageType::TargetHit, player.get()));
    EXPECT_EQ(e->getCurrentHp(), 980);
}

TEST_F(EnemyReactionTest, BlockRate100IsNeverHurtByBlockableBlows) {
    auto e = addProbe({{"BlockRate", "100"}});
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(arena.stepUntil([&] { return !e->isInState(EnemyDefend::getInstance()); }));
        hit(*e, kCombo, 30);
        EXPECT_TRUE(e->isInState(EnemyDefend::getInstance()));
    }
    EXPECT_EQ(e->getCurrentHp(), 1000);
    ASSERT_TRUE(arena.stepUntil([&] { return !e->isInState(EnemyDefend::getInstance()); }));
    hit(*e, kPlain, 30);
    EXPECT_EQ(e->getCurrentHp(), 970) << "a blow that cannot be blocked still hurts";
}

TEST_F(EnemyReactionTest, BlockingShowsSparksAndSlidesAway) {
    auto e = addProbe({{"BlockRate", "100"}});
    const float x = e->getPositionX();
    arena.takeSounds();
    hit(*e, kCombo);
    EXPECT_NE(test_support::currentAnimation(e->getBlockEffect()).find("def_0"), std::string::npos);
    arena.stepSeconds(0.6f);
    // 0.3 s at DefendMove (90 points/s) away from the player, who stands to its right.
    EXPECT_NEAR(x - e->getPositionX(), 27.0f, 2.0f);
}

TEST_F(EnemyReactionTest, CounterRate100AnswersEveryBlockableBlowWithoutDamage) {
    struct Case {
        SkeletonType skeleton;
        const State<Enemy>* answer;
        EnemyAttackType attack;
    };
    const Case cases[] = {
        {SkeletonType::ZombiePirate01, EnemyAttackCounter::getInstance(), EnemyAttackType::Counter},
        {SkeletonType::Sahagin, EnemyAttackCharge::getInstance(), EnemyAttackType::Charge}, // its charge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.skeleton));
        auto e = addProbe({{"CounterAttackRate", "100"}}, c.skeleton);
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(arena.stepUntil([&] { return e->isInState(EnemyIdle::getInstance()); }, 300));
            hit(*e, kCombo, 40);
            EXPECT_EQ(stateOf(*e), c.answer);
            EXPECT_EQ(e->getCurrentAttack(), c.attack);
        }
        EXPECT_EQ(e->getCurrentHp(), 1000);
        e->die();
        arena.stepUntil([&] { return !arena.contains(e.get()); });
    }
}

TEST_F(EnemyReactionTest, BlockBeatsCounterWhenBothComeUp) {
    auto e = addProbe({{"BlockRate", "100"}, {"CounterAttackRate", "100"}});
    hit(*e, kCombo);
    EXPECT_TRUE(e->isInState(EnemyDefend::getInstance()));
}

TEST_F(EnemyReactionTest, BlockAndCounterChancesOverManyBlows) {
    auto e = addProbe({{"BlockRate", "40"}, {"CounterAttackRate", "50"}, {"HP", "100000000"}});
    constexpr int kBlows = 600;
    int blocked = 0, countered = 0, taken = 0;
    for (int i = 0; i < kBlows; ++i) {
        e->changeState(EnemyIdle::getInstance());
        const int hp = e->getCurrentHp();
        hit(*e, kCombo, 1);
        if (e->isInState(EnemyDefend::getInstance())) ++blocked;
        else if (e->isInState(EnemyAttackCounter::getInstance())) ++countered;
        else if (e->getCurrentHp() < hp) ++taken;
    }
    EXPECT_EQ(blocked + countered + taken, kBlows);
    EXPECT_NEAR(blocked / double(kBlows), 0.40, 0.05);
    EXPECT_NEAR(countered / double(kBlows), 0.60 * 0.50, 0.05) << "a counter only when no block came up";
}

TEST_F(EnemyReactionTest, AChargeGoesOnThroughBlowsThatDoNotKnockDown) {
    auto e = addProbe({});
    ASSERT_TRUE(e->startPlannedAttack(4));
    for (BlowKind kind : {kPlain, kCombo, kCharge}) {
        const int hp = e->getCurrentHp();
        hit(*e, kind, 25);
        EXPECT_EQ(e->getCurrentHp(), hp - 25);
        EXPECT_TRUE(e->isInState(EnemyAttackCharge::getInstance()));
        EXPECT_EQ(e->getCurrentAttack(), EnemyAttackType::Charge);
    }
    hit(*e, kKnockDown, 25);
    EXPECT_TRUE(e->isInState(EnemyFall01::getInstance()) || e->isInState(EnemyFall02::getInstance()));
    EXPECT_EQ(e->getCurrentHp(), 900);
    EXPECT_EQ(e->getCurrentAttack(), EnemyAttackType::None) << "the charge cut short is cleared";
}

TEST_F(EnemyReactionTest, AChargeCutShortByDeathEnds) {
    auto e = addProbe({{"HP", "30"}});
    ASSERT_TRUE(e->startPlannedAttack(4));
    hit(*e, kPlain, 40);
    EXPECT_EQ(e->getCurrentHp(), 0);
    EXPECT_TRUE(e->isInState(EnemyDie01::getInstance()) || e->isInState(EnemyDie02::getInstance()));
    EXPECT_EQ(e->getCurrentAttack(), EnemyAttackType::None);
}

TEST_F(EnemyReactionTest, BlowsDoNothingInTheseStates) {
    State<Enemy>* states[] = {EnemyAppear::getInstance(), EnemyDefend::getInstance(),
                                    EnemyFall01::getInstance(),  EnemyFall02::getInstance(),
                                    EnemyAttackCounter::getInstance(), EnemyDie01::getInstance(),
                                    EnemyDie02::getInstance()};
    // The goblin's skeleton has every one of these animations.
    auto e = addProbe({{"BlockRate", "100"}, {"CounterAttackRate", "100"}}, SkeletonType::Goblin);
    for (State<Enemy>* s : states) {
        SCOPED_TRACE(static_cast<const EnemyBaseState*>(s)->getAnim());
        for (BlowKind kind : {kPlain, kCombo, kCharge, kKnockDown}) {
            e->changeState(s);
            hit(*e, kind, 50);
            EXPECT_EQ(e->getCurrentHp(), 1000);
            EXPECT_EQ(stateOf(*e), s);
        }
    }
}

TEST_F(EnemyReactionTest, AKnockDownFallsEitherWayOrKills) {
    std::set<const State<Enemy>*> falls;
    auto e = addProbe({{"HP", "1000"}});
    for (int i = 0; i < 16; ++i) {
        e->changeState(EnemyIdle::getInstance());
        hit(*e, kKnockDown, 10);
        falls.insert(stateOf(*e));
    }
    EXPECT_EQ(falls, (std::set<const State<Enemy>*>{EnemyFall01::getInstance(), EnemyFall02::getInstance()}));
    EXPECT_EQ(e->getCurrentHp(), 840);
    e->changeState(EnemyIdle::getInstance());
    hit(*e, kKnockDown, 840);
    EXPECT_TRUE(e->isInState(EnemyDie01::getInstance()) || e->isInState(EnemyDie02::getInstance()));
}

TEST_F(EnemyReactionTest, AFallSlidesBackInsideTheFallWindow) {
    auto e = addProbe({});
    e->faceRight(); // the player stands to its right
    const float x = e->getPositionX();
    hit(*e, kKnockDown, 10);
    arena.stepSeconds(1.0f);
    // The probe's window is 0.3-0.6 s at FallMove (260 points/s).
    EXPECT_NEAR(x - e->getPositionX(), 0.3f * 260.0f, 6.0f);
}

TEST_F(EnemyReactionTest, HurtingBlowsStaggerALightBlowOnlySounds) {
    auto e = addProbe({});
    arena.takeSounds();
    hit(*e, kPlain, 10);
    EXPECT_TRUE(e->isInState(EnemyIdle::getInstance())) << "not interrupted";
    const auto sounds = arena.takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "mz2.mp3"), sounds.end()) << "its Attacked sound";

    hit(*e, kCharge, 10);
    EXPECT_TRUE(e->isInState(EnemyAttacked::getInstance()));
    EXPECT_EQ(test_support::currentAnimation(e->getCriticalEffect()), "critical") << "a charge blow is critical";
    EXPECT_EQ(e->getCurrentHp(), 980);
}

TEST_F(EnemyReactionTest, LamiaIsNeverStaggered) {
    auto lamia = Lamia::create(false);
    ASSERT_TRUE(lamia);
    arena.addEnemy(lamia, player->getPositionX() - 120);
    player->setVulnerable(false);
    arena.step();
    const int hp = lamia->getCurrentHp();
    hit(*lamia, kCharge, 10);
    EXPECT_TRUE(lamia->isInState(EnemyIdle::getInstance()));
    EXPECT_EQ(lamia->getCurrentHp(), hp - 10);
}

TEST_F(EnemyReactionTest, AnAttackCutShortIsCleared) {
    auto e = addProbe({});
    ASSERT_TRUE(e->startPlannedAttack(1)) << "the player stands in its near zone";
    ASSERT_TRUE(e->isInState(EnemyAttack01::getInstance()));
    hit(*e, kCharge, 10);
    EXPECT_TRUE(e->isInState(EnemyAttacked::getInstance()));
    EXPECT_EQ(e->getCurrentAttack(), EnemyAttackType::None);
}

TEST_F(EnemyReactionTest, ACounterInTheMiddleOfAnAttackKeepsItsOwnAttack) {
    auto e = addProbe({{"CounterAttackRate", "100"}});
    ASSERT_TRUE(e->startPlannedAttack(1));
    arena.step(5);
    hit(*e, kCombo, 10);
    EXPECT_TRUE(e->isInState(EnemyAttackCounter::getInstance()));
    EXPECT_EQ(e->getCurrentAttack(), EnemyAttackType::Counter) << "not wiped by the near attack it cut short";
    EXPECT_EQ(e->getCurrentHp(), 1000);
}

} // namespace
