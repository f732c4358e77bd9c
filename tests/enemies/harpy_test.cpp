// The Harpy: its entrance, damage, evasion, hops, flights near the edges, the fall at
// each phase threshold and the lightning spell that follows the landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "enemies/harpy.h"
#include "enemies/harpy_states.h"
#include "engine/skeleton/skeleton_node.h"
#include "fighters/message_dispatcher.h"
#include "test_support/boss_fixture.h"
#include "test_support/enemy_arena.h"
#include "test_support/skeleton_probe.h"

using test_support::BlowKind;
using test_support::EnemyArena;

namespace {

class HarpyTest : public test_support::BossFixture<Harpy> {
protected:
    // Past the entrance, idling at x (without a plan) and facing the player.
    void settle(float x) {
        ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyIdle::getInstance()); }, 400));
        putIdleAt(x);
    }
    void putIdleAt(float x) {
        harpy->changeState(HarpyBackToIdle::getInstance()); // so that the idle's previous state is neutral
        harpy->setPositionX(x);
        harpy->setPlan(0);
        harpy->changeState(HarpyIdle::getInstance());
        harpy->faceToTarget();
    }
    bool hit(int damage, BlowKind kind = {}) {
        player->strike(damage, kind);
        const bool r = MessageDispatcher::getInstance().discharge(harpy.get(), MessageType::TargetHit, player.get());
        player->endStrike();
        harpy->attacked(0, 0); // forgotten, as when the player's attack is over
        return r;
    }

    eng::RefPtr<Harpy>& harpy = boss;
};

TEST_F(HarpyTest, EntersAt1800FacingLeft) {
    EXPECT_TRUE(harpy->isAppearing());
    arena.step();
    EXPECT_TRUE(harpy->isInState(HarpyAppear::getInstance()));
    EXPECT_EQ(harpy->getPositionX(), 1800.0f);
    EXPECT_FALSE(harpy->isFacingRight());
    EXPECT_FALSE(harpy->getHpBar());
    ASSERT_TRUE(arena.stepUntil([&] { return !harpy->isAppearing(); }, 200));
}

TEST_F(HarpyTest, DamageAndKnockDownOfEachAttack) {
    ASSERT_EQ(harpy->getBaseAtk(), 130);
    struct Case {
        HarpyAttackType attack;
        int hitIndex;
        int damage;
        bool fall;
    };
    using H = HarpyAttackType;
    const Case cases[] = {
        {H::None, 1, 130, false},  {H::Near, 1, 52, false},  {H::Near, 2, 52, false}, {H::Near, 3, 41, true},
        {H::Far01, 1, 130, false}, {H::Far02, 1, 104, true}, {H::Spell, 1, 390, true}, {H::Invulnerable, 1, 130, true},
        {H::Fly, 1, 104, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << static_cast<int>(c.attack) << " blow " << c.hitIndex);
        harpy->setCurrentAttack(c.attack);
        harpy->setHitIndex(c.hitIndex);
        EXPECT_EQ(harpy->getAtk(), c.damage);
        EXPECT_EQ(harpy->isFallAttacking(), c.fall);
        EXPECT_EQ(harpy->isSpecialAttacking(), c.attack == H::Spell);
    }
}

TEST_F(HarpyTest, AtTheEdgeItFliesWithinHalfASecondAndLandsInTheMiddle) {
    settle(150);
    int frames = 0;
    ASSERT_TRUE(arena.stepUntil([&] { return ++frames, !harpy->isInState(HarpyIdle::getInstance()); }, 60));
    EXPECT_NEAR(frames * EnemyArena::kDt, 0.5, 0.04);
    EXPECT_TRUE(state() == HarpyFly::getInstance() || state() == HarpyAttackFar02::getInstance());

    // Over many decisions at x = 150: far attack 2 first in about half of them.
    std::map<const State<Enemy>*, int> first;
    constexpr int kDecisions = 400;
    for (int i = 0; i < kDecisions; ++i) {
        putIdleAt(150);
        harpy->setStateTime(HarpyIdle::kFlyWait);
        arena.step();
        ++first[state()];
    }
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[HarpyAttackFar02::getInstance()] / double(kDecisions), 0.5, 0.06);
    EXPECT_NEAR(first[HarpyFly::getInstance()] / double(kDecisions), 0.5, 0.06);

    // A flight ends at x = 1040.
    putIdleAt(150);
    harpy->changeState(HarpyFly::getInstance());
    ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyLand::getInstance()); }, 120));
    EXPECT_EQ(harpy->getPositionX(), 1040.0f);
    ASSERT_TRUE(arena.stepUntil([&] { return !harpy->isInState(HarpyLand::getInstance()); }, 120));
    EXPECT_TRUE(harpy->isInState(HarpyIdle::getInstance())) << "no spell after an ordinary landing";
    EXPECT_FALSE(harpy->needToFly());
}

TEST_F(HarpyTest, AfterDivingAtTheEdgeItFlies) {
    settle(150);
    placePlayerAt(-100); // the player between the Harpy and the wall: the dive keeps it at the edge
    putIdleAt(150);
    harpy->changeState(HarpyAttackFar02::getInstance());
    ASSERT_TRUE(arena.stepUntil([&] { return !harpy->isInState(HarpyAttackFar02::getInstance()); }, 200));
    ASSERT_TRUE(harpy->needToFly());
    ASSERT_TRUE(arena.stepUntil([&] { return !harpy->isInState(HarpyIdle::getInstance()); }, 60));
    EXPECT_TRUE(harpy->isInState(HarpyFly::getInstance())) << "not a second dive";
}

TEST_F(HarpyTest, BlowsDoNothingInFlightSpellAndDash) {
    settle(1000);
    State<Enemy>* states[] = {HarpyFly::getInstance(), HarpyLand::getInstance(),
                              HarpyAttackSpellCharge::getInstance(), HarpyAttackSpell::getInstance(),
                              HarpyInvulnerable::getInstance(), HarpyAppear::getInstance(), HarpyDie::getInstance()};
    const int hp = harpy->getCurrentHp();
    for (State<Enemy>* s : states) {
        harpy->changeState(s);
        for (BlowKind kind : {BlowKind{}, BlowKind{.fall = true}, BlowKind{.special = true}}) {
            hit(500, kind);
            EXPECT_EQ(harpy->getCurrentHp(), hp);
            EXPECT_EQ(state(), s);
        }
    }
}

TEST_F(HarpyTest, ThePlayersSpecialAttackIsNeverEvaded) {
    settle(1000);
    player->setVulnerable(false); // it idles
    constexpr int kBlows = 400;
    int evadedSpecial = 0, evadedPlain = 0;
    for (int i = 0; i < kBlows; ++i) {
        for (bool special : {true, false}) {
            putIdleAt(1000);
            const int hp = harpy->getCurrentHp();
            hit(1, BlowKind{.special = special});
            if (harpy->getCurrentHp() == hp) (special ? evadedSpecial : evadedPlain) += 1;
        }
    }
    EXPECT_EQ(evadedSpecial, 0);
    EXPECT_NEAR(evadedPlain / double(kBlows), 0.2, 0.04) << "one ordinary blow in five is evaded";
}

TEST_F(HarpyTest, EvasionsByKind) {
    settle(1000);
    std::map<const State<Enemy>*, int> answers;
    constexpr int kBlows = 1500;
    for (int i = 0; i < kBlows; ++i) {
        putIdleAt(1000);
        const int hp = harpy->getCurrentHp();
        hit(1);
        if (harpy->getCurrentHp() == hp) ++answers[state()];
    }
    int evaded = 0;
    for (const auto& [s, n] : answers) evaded += n;
    ASSERT_GT(evaded, 0);
    EXPECT_NEAR(answers[HarpyInvulnerable::getInstance()] / double(evaded), 0.5, 0.07);
    EXPECT_NEAR(answers[HarpyAttackFar01::getInstance()] / double(evaded), 0.35, 0.07);
    EXPECT_NEAR(answers[HarpyAttackNear::getInstance()] / double(evaded), 0.15, 0.05);
}

TEST_F(HarpyTest, CrossingHalfDuringADiveFallsAndTheLandingCastsTheSpell) {
    settle(1000);
    placePlayerAt(400); // in its far zone
    harpy->attacked(1, harpy->getCurrentHp() - hpFor(0.52f));
    harpy->attacked(0, 0);
    harpy->changeState(HarpyAttackFar02::getInstance());
    arena.step(10);
    hit(1000); // down to 0.41
    EXPECT_LT(harpy->getHp(), 0.5f);
    ASSERT_TRUE(harpy->isInState(HarpyFall::getInstance()));
    EXPECT_EQ(harpy->getAttack(), HarpyAttackType::None);
    ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyLand::getInstance()); }, 200));
    EXPECT_EQ(harpy->getPositionX(), 1040.0f);
    ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyAttackSpellCharge::getInstance()); }, 200));
    ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyAttackSpell::getInstance()); }, 200));
    EXPECT_FALSE(harpy->isSpellAfterLanding());
    EXPECT_TRUE(harpy->isSpecialAttacking());
}

TEST_F(HarpyTest, BlowsDuringAnAttackDoNotStopIt) {
    settle(1000);
    harpy->changeState(HarpyAttackNear::getInstance());
    hit(100, BlowKind{.fall = true, .hurt = true});
    EXPECT_TRUE(harpy->isInState(HarpyAttackNear::getInstance()));
    EXPECT_EQ(harpy->getCurrentHp(), harpy->getMaxHp() - 100);
    hit(harpy->getCurrentHp());
    EXPECT_TRUE(harpy->isInState(HarpyDie::getInstance()));
    ASSERT_TRUE(arena.stepUntil([&] { return !arena.contains(harpy.get()); }, 200));
}

TEST_F(HarpyTest, ThreeBoltsFallOnThePlayer) {
    settle(1000);
    arena.enemiesHitPlayer = true;
    placePlayerAt(500);
    arena.takeSounds();
    harpy->changeState(HarpyAttackSpell::getInstance());
    std::vector<float> bolts; // seconds after the spell began
    int frames = 0;
    std::string last;
    while (frames < 300 && harpy->isInState(HarpyAttackSpell::getInstance())) {
        arena.step();
        ++frames;
        for (const std::string& s : arena.takeSounds())
            if (s == "bb29.mp3") bolts.push_back(frames * EnemyArena::kDt);
        if (test_support::currentAnimation(harpy->getLightningEffect()) == "lighting") {
            const float above = harpy->getPositionX() + harpy->getLightningEffect()->getPositionX();
            EXPECT_NEAR(above, player->getBodyBox().getMidX(), 1.0f) << "right above the player";
        }
    }
    ASSERT_EQ(bolts.size(), 3u);
    EXPECT_NEAR(bolts[0], 1.93, 0.03);
    EXPECT_NEAR(bolts[1], 2.86, 0.03);
    EXPECT_NEAR(bolts[2], 3.80, 0.03);
    ASSERT_FALSE(player->blows.empty());
    EXPECT_EQ(player->blows[0].attacker, harpy.get());
    EXPECT_EQ(player->blows[0].damage, 390);
    EXPECT_TRUE(player->blows[0].fall);
    EXPECT_GT(player->blows[0].hitIndex, 0);
}

TEST_F(HarpyTest, AHopBackFromTheNearZoneComesBack) {
    settle(1000);
    placePlayerAt(160); // near: 80 to 240
    int hops = 0;
    for (int tries = 0; tries < 20 && hops < 3; ++tries) {
        putIdleAt(1000);
        placePlayerAt(160);
        arena.step();
        if (!harpy->isInState(HarpyIdleToBack::getInstance())) continue; // it planned a near attack
        ++hops;
        const float start = harpy->getPositionX();
        EXPECT_EQ(harpy->getDestination().x, start);
        ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyBack::getInstance()); }, 60));
        ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyMove::getInstance()); }, 120));
        EXPECT_LT(harpy->getPositionX(), start - 100.0f) << "it went back";
        ASSERT_TRUE(arena.stepUntil([&] { return harpy->isInState(HarpyIdle::getInstance()); }, 300));
        EXPECT_LE(std::fabs(harpy->getPositionX() - start), 10.0f);
    }
    EXPECT_EQ(hops, 3);
}

TEST_F(HarpyTest, ItDecidesWhileThePlayerIsDown) {
    settle(1000);
    player->setVulnerable(false);
    placePlayerAt(1200);
    arena.step();
    EXPECT_TRUE(harpy->isInState(HarpyIdleToMove::getInstance())) << "out of reach: it approaches";
}

} // namespace
