// The enemy base: spawn delay, the first active frame (HP bar, scaled ranges), world
// bounds, distance zones, moves, the boss's wave thresholds and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "enemies/enemy_hit_states.h"
#include "enemies/enemy_idle.h"
#include "enemies/enemy_move_states.h"
#include "enemies/sahagin.h"
#include "enemies/zombie_pirate01.h"
#include "engine/skeleton/skeleton_node.h"
#include "test_support/enemy_arena.h"
#include "test_support/probe_enemy.h"
#include "test_support/skeleton_probe.h"

using test_support::EnemyArena;
using test_support::ProbeEnemy;

namespace {

class EnemyBaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(arena.isReady()) << arena.getError(); }

    // Puts the player so that the centre of its body box is d points from the enemy's x.
    void placePlayerAt(const Enemy& e, float d) {
        auto* p = arena.getPlayer();
        const float offset = p->getBodyBox().getMidX() - p->getPositionX();
        p->setPositionX(e.getPositionX() + d - offset);
    }

    EnemyArena arena;
};

TEST_F(EnemyBaseTest, SpawnDelayKeepsItStillWithoutStateOrBar) {
    arena.addPlayer(1040, 100000, 10); // ATK 10: every kind gets a bar
    auto e = ZombiePirate01::create(false);
    ASSERT_TRUE(e);
    e->setSpawnDelay(2.0f);
    arena.addEnemy(e, -400);
    arena.step(119); // 1.98 s
    EXPECT_FALSE(e->hasStarted());
    EXPECT_EQ(e->getPositionX(), -400.0f);
    EXPECT_FALSE(e->getHpBar());
    EXPECT_EQ(test_support::currentAnimation(e->getSkeleton()), "");

    arena.step(2); // past 2 s
    EXPECT_TRUE(e->hasStarted());
    EXPECT_TRUE(e->getHpBar());
    arena.step(30);
    EXPECT_GT(e->getPositionX(), -400.0f) << "then it walks in";
}

TEST_F(EnemyBaseTest, HpBarFromTheTargetsAttack) {
    auto player = arena.addPlayer(1040);
    struct Case {
        int hp;
        int targetAtk;
        bool bar;
    };
    const Case cases[] = {
        {190, 50, true},  // 50 x 3.8 = 190
        {189, 50, false},
        {300, 79, true},  // 300.2 truncates to 300
        {300, 80, false}, // 304
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " hp against atk " << c.targetAtk);
        player->setAtkStat(c.targetAtk);
        auto e = ProbeEnemy::withStats({{"HP", std::to_string(c.hp)}});
        ASSERT_TRUE(e);
        arena.addEnemy(e, 300);
        EXPECT_EQ(e->needHpBar(), c.bar);
        arena.step();
        EXPECT_EQ(e->getHpBar() != nullptr, c.bar);
        e->setTarget(nullptr);
        EXPECT_FALSE(e->needHpBar()) << "no target, no bar";
        e->die();
    }
}

TEST_F(EnemyBaseTest, HpBarSitsOnTheBodyBoxAndShowsTheHpFraction) {
    auto player = arena.addPlayer(1040, 100000, 10);
    auto e = ProbeEnemy::withStats({{"HP", "400"}});
    arena.addEnemy(e, 300);
    arena.step();
    eng::Node* bar = e->getHpBar();
    ASSERT_TRUE(bar);
    eng::Node* status = bar->getChildByName(Enemy::kHpStatusName);
    ASSERT_TRUE(status);
    const float full = bar->getContentSize().width / status->getContentSize().width;
    EXPECT_NEAR(status->getScaleX(), full, 1e-4);
    EXPECT_NEAR(bar->getPositionY(), e->getBodyRect().getMaxY(), 0.01);
    EXPECT_NEAR(status->getPositionX(), -bar->getContentSize().width * 0.5f, 0.01);
    EXPECT_EQ(status->getColor(), (eng::Color3B{177, 32, 32}));

    e->attacked(1, 100);
    arena.step();
    EXPECT_NEAR(status->getScaleX(), 0.75f * full, 1e-4);
}

TEST_F(EnemyBaseTest, HpBarFillsFromTheLeftWhicheverWayTheEnemyFaces) {
    arena.addPlayer(1000, 100000, 10);
    struct Case {
        const char* what;
        float x; // the enemy turns to face her
        bool facesRight;
    };
    const Case cases[] = {{"facing right", 300, true}, {"facing left", 1700, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = ProbeEnemy::withStats({{"HP", "400"}});
        arena.addEnemy(e, c.x);
        arena.step(2);
        ASSERT_EQ(e->isFacingRight(), c.facesRight);
        e->attacked(1, 100);
        arena.step();
        eng::Node* bar = e->getHpBar();
        ASSERT_TRUE(bar);
        eng::Node* status = bar->getChildByName(Enemy::kHpStatusName);
        ASSERT_TRUE(status);
        // On the screen: the bar's left and right edges and the fill's two ends.
        const float barLeft = bar->convertToWorldSpace({-bar->getContentSize().width / 2, 0}).x;
        const float barRight = bar->convertToWorldSpace({bar->getContentSize().width / 2, 0}).x;
        const float fillStart = status->convertToWorldSpace({0, 0}).x;
        const float fillEnd = status->convertToWorldSpace({status->getContentSize().width, 0}).x;
        const float width = std::fabs(barRight - barLeft);
        EXPECT_LT(barLeft, barRight) << "the frame reads left to right";
        EXPECT_NEAR(fillStart, std::min(barLeft, barRight), 0.01) << "the fill starts at the left edge on the screen";
        EXPECT_NEAR(fillEnd - fillStart, 0.75f * width, 0.01) << "and runs right for the HP left";
        e->die();
    }
}

TEST_F(EnemyBaseTest, RangesAreScaledOnTheFirstActiveFrame) {
    arena.addPlayer(1040);
    auto e = ZombiePirate01::create(false);
    arena.addEnemy(e, 300);
    EXPECT_EQ(e->getRanges().near, (eng::Rect{75, 0, 150, 300})) << "as set up";
    arena.step();
    EXPECT_EQ(e->getRanges().near, (eng::Rect{60, 0, 120, 240}));
    EXPECT_EQ(e->getRanges().contact, (eng::Rect{-60, 0, 120, 240}));
    EXPECT_NEAR(e->getCriticalEffect()->getPositionY(), e->getBodyRect().size.height * 0.5f, 0.01);
    arena.step(10);
    EXPECT_EQ(e->getRanges().near, (eng::Rect{60, 0, 120, 240})) << "once";
}

TEST_F(EnemyBaseTest, CriticalEffectNeverShowsMirrored) {
    arena.addPlayer(200);
    auto e = ZombiePirate01::create(false);
    arena.addEnemy(e, 1000); // the player is to its left
    arena.step(2);
    EXPECT_FALSE(e->isFacingRight());
    EXPECT_EQ(e->getCriticalEffect()->getRotationSkewY(), Character::kFacingLeft);
    e->faceRight();
    arena.step();
    EXPECT_EQ(e->getCriticalEffect()->getRotationSkewY(), Character::kFacingRight);
}

TEST_F(EnemyBaseTest, WalksInFreelyThenStaysInsideTheWorld) {
    arena.addPlayer(1040);
    auto e = ZombiePirate01::create(false);
    arena.addEnemy(e, -400);
    float last = e->getPositionX();
    bool steady = true;
    const bool entered = arena.stepUntil([&] {
        const float x = e->getPositionX();
        // Walking in, it is never pushed: each frame moves it by one step at most.
        if (x - last > e->getMoveSpeed() * EnemyArena::kDt + 0.01f) steady = false;
        last = x;
        return e->hasEntered();
    }, 600);
    ASSERT_TRUE(entered);
    EXPECT_TRUE(steady);
    EXPECT_GE(e->getBodyBox().getMinX(), 0.0f);

    // Entered: pushed back inside, and moveTo refuses to leave.
    e->setPositionX(-50);
    arena.step();
    EXPECT_GE(e->getBodyBox().getMinX(), -0.01f);
    EXPECT_LT(e->getBodyBox().getMinX(), 1.0f) << "just back inside";
    const float x = e->getPositionX();
    EXPECT_FALSE(e->moveTo(-10));
    EXPECT_EQ(e->getPositionX(), x);
    EXPECT_TRUE(e->moveTo(10));
}

TEST_F(EnemyBaseTest, MoveTurnsAboutAtTheWorldsEdge) {
    arena.addPlayer(1040)->setVulnerable(false); // the enemy idles without deciding
    auto e = ZombiePirate01::create(false);
    arena.addEnemy(e, 1900);
    arena.step();
    ASSERT_TRUE(e->hasEntered());
    e->setPositionX(e->getPositionX() + (2080.0f - e->getBodyBox().getMaxX()) - 0.5f);
    e->faceRight();
    const float x = e->getPositionX();
    e->move(EnemyArena::kDt);
    EXPECT_EQ(e->getPositionX(), x) << "the wall stops it";
    EXPECT_FALSE(e->isFacingRight()) << "and it turns to face left";
    e->move(EnemyArena::kDt);
    EXPECT_LT(e->getPositionX(), x);
}

TEST_F(EnemyBaseTest, ZonesByTheCentreOfTheTargetsBodyIncludingBehind) {
    arena.addPlayer(1040);
    test_support::ProbeOptions o;
    o.ranges = {{-75, 0, 150, 300}, {75, 0, 150, 300}, {225, 0, 150, 300}, {375, 0, 150, 300}};
    auto e = ProbeEnemy::create(o);
    arena.addEnemy(e, 1000);
    arena.step(); // scales the ranges: contact +-60, near 60..180, medium 180..300, far 300..420
    arena.getPlayer()->setVulnerable(false); // the enemy idles without deciding
    struct Case {
        bool facingRight;
        float d; // centre of the target's body minus the enemy's x
        TargetZone zone;
    };
    const Case cases[] = {
        {true, 0, TargetZone::Contact},    {true, 50, TargetZone::Contact},  {true, 120, TargetZone::Near},
        {true, -120, TargetZone::Near},    {true, 240, TargetZone::Medium},  {true, -240, TargetZone::Medium},
        {true, 360, TargetZone::Far},      {true, -360, TargetZone::Far},    {true, 500, TargetZone::OutOfReach},
        {false, -120, TargetZone::Near},   {false, 120, TargetZone::Near},   {false, -360, TargetZone::Far},
        {false, 900, TargetZone::OutOfReach},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "facing right " << c.facingRight << ", d " << c.d);
        e->setFacing(c.facingRight ? Character::kFacingRight : Character::kFacingLeft);
        placePlayerAt(*e, c.d);
        EXPECT_EQ(e->getTargetDistance(), c.zone);
    }
    e->setTarget(nullptr);
    EXPECT_EQ(e->getTargetDistance(), TargetZone::OutOfReach);
}

TEST_F(EnemyBaseTest, FacesTheTargetAtTheSameXToTheRight) {
    auto player = arena.addPlayer(1000);
    auto e = ZombiePirate01::create(false);
    arena.addEnemy(e, 1000);
    e->faceLeft();
    e->faceToTarget();
    EXPECT_TRUE(e->isFacingRight());
    player->setPositionX(999);
    e->faceToTarget();
    EXPECT_FALSE(e->isFacingRight());
}

// The fight releases a boss's waves on checkNewWave: it must hold from the blow that
// crossed a threshold until the next blow, whatever happens in between.
TEST_F(EnemyBaseTest, CheckNewWaveHoldsUntilTheBossesNextBlow) {
    arena.addPlayer(1040);
    auto boss = Sahagin::create(true, true);
    ASSERT_TRUE(boss);
    ASSERT_EQ(boss->getMaxHp(), 6000);
    arena.setBoss(boss);
    arena.step();
    struct Case {
        int damage;
        float fraction; // after the blow
        bool newWave;
    };
    const Case cases[] = {
        {1200, 0.8f, false},
        {360, 0.74f, true},
        {840, 0.6f, false},
        {600, 0.5f, true},
        {1, 0.4998f, false},
        {1799, 0.2f, true},
        {1199, 1.0f / 6000, false},
    };
    int hit = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "down to " << c.fraction);
        boss->attacked(++hit, c.damage);
        EXPECT_NEAR(boss->getHp(), c.fraction, 1e-4);
        EXPECT_EQ(boss->checkNewWave(), c.newWave);
        // The blow is forgotten (its attack ended) and frames pass: the answer holds.
        boss->attacked(0, 0);
        arena.step(30);
        EXPECT_EQ(boss->checkNewWave(), c.newWave) << "until the next blow";
    }
}

TEST_F(EnemyBaseTest, CheckFallAgainstAnyEarlierFraction) {
    arena.addPlayer(1040);
    auto boss = Sahagin::create(true, true);
    arena.setBoss(boss);
    boss->attacked(1, 1560); // 0.74
    struct Case {
        float previous;
        bool fall;
    };
    const Case cases[] = {{0.76f, true}, {0.75f, false}, {0.9f, true}, {0.74f, false}, {0.5f, false}};
    for (const Case& c : cases) EXPECT_EQ(boss->checkFall(c.previous), c.fall) << c.previous;
}

TEST_F(EnemyBaseTest, DieAtOnceEndsInEitherDeathAndIsRemoved) {
    arena.addPlayer(1040);
    std::set<const State<Enemy>*> ends;
    for (int i = 0; i < 12; ++i) {
        auto e = ProbeEnemy::withStats({{"HP", "35"}});
        arena.addEnemy(e, 300);
        arena.step();
        e->die();
        EXPECT_EQ(e->getCurrentHp(), 0);
        const State<Enemy>* s = e->getStateMachine().getCurrentState();
        EXPECT_TRUE(s == EnemyDie01::getInstance() || s == EnemyDie02::getInstance());
        ends.insert(s);
        EXPECT_TRUE(arena.stepUntil([&] { return !arena.contains(e.get()); }, 180)) << "dead and taken out";
        EXPECT_TRUE(e->isDead());
    }
    EXPECT_EQ(ends.size(), 2u) << "both deaths, by chance";
}

TEST_F(EnemyBaseTest, DyingBlownAwayWaitsForTheEffect) {
    arena.addPlayer(1040);
    auto e = ZombiePirate01::create(false);
    arena.addEnemy(e, 300);
    arena.step();
    e->changeState(EnemyDie01::getInstance());
    EXPECT_EQ(test_support::currentAnimation(e->getBlowEffect()), "blow");
    // die01 lasts 1.4 s, the blow 1.5 s: dead when the blow ends, not before.
    arena.stepSeconds(1.45f);
    EXPECT_FALSE(e->isDead());
    EXPECT_TRUE(arena.stepUntil([&] { return e->isDead() || !arena.contains(e.get()); }, 30));
}

} // namespace
