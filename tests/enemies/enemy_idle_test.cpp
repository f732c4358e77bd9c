// The idle decision of the common enemies: how long a plan waits ("IdleRate",
// "IdleBeforeAttack", "ImmediateAttack", the first plan after the entrance), which
// plan each zone makes, and the IceLizard's habit of stepping back.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy_attack_states.h"
#include "enemies/enemy_idle.h"
#include "enemies/enemy_move_states.h"
#include "enemies/ice_lizard.h"
#include "test_support/enemy_arena.h"
#include "test_support/probe_enemy.h"

using test_support::EnemyArena;
using test_support::ProbeEnemy;

namespace {

bool isAttackState(const State<Enemy>* s) { return dynamic_cast<const EnemyAttack*>(s) != nullptr; }

class EnemyIdleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(arena.isReady()) << arena.getError();
        arena.addPlayer(1200);
        arena.enemiesHitPlayer = false; // the player stands and takes nothing
    }

    void placePlayerAt(const Enemy& e, float d) {
        auto* p = arena.getPlayer();
        const float offset = p->getBodyBox().getMidX() - p->getPositionX();
        p->setPositionX(e.getPositionX() + d - offset);
    }

    // Frames from the frame a plan is made to the frame its attack starts, for the
    // next `count` plans.
    std::vector<int> measureWaits(Enemy& e, int count, int limit = 3000) {
        std::vector<int> waits;
        int planFrame = -1;
        for (int frame = 0; frame < limit && static_cast<int>(waits.size()) < count; ++frame) {
            const State<Enemy>* before = e.getStateMachine().getCurrentState();
            arena.step();
            const State<Enemy>* now = e.getStateMachine().getCurrentState();
            if (planFrame < 0 && now == EnemyIdle::getInstance() && e.getPlannedAttack() != 0) planFrame = frame;
            if (planFrame >= 0 && before == EnemyIdle::getInstance() && isAttackState(now)) {
                waits.push_back(frame - planFrame);
                planFrame = -1;
            }
        }
        return waits;
    }

    eng::RefPtr<ProbeEnemy> addProbe(const std::map<std::string, std::string>& stats, State<Enemy>* first = nullptr) {
        test_support::ProbeOptions o;
        for (const auto& [k, v] : stats) o.stats[k] = v;
        o.firstState = first;
        auto e = ProbeEnemy::create(o);
        EXPECT_TRUE(e);
        arena.addEnemy(e, 1000);
        placePlayerAt(*e, 120); // the near zone
        return e;
    }

    EnemyArena arena;
};

TEST_F(EnemyIdleTest, APlanWaitsIdleBeforeAttackUnlessTheIdleRollFails) {
    struct Case {
        const char* idleRate;
        int waitFrames; // 1.5 s is 90 frames; 1: the frame after the plan
    };
    const Case cases[] = {{"100", 90}, {"0", 1}, {"101", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "IdleRate " << c.idleRate);
        auto e = addProbe({{"IdleRate", c.idleRate}, {"IdleBeforeAttack", "1.5"}});
        for (int w : measureWaits(*e, 4)) EXPECT_NEAR(w, c.waitFrames, 1);
        e->die();
        arena.stepUntil([&] { return !arena.contains(e.get()); });
    }
}

TEST_F(EnemyIdleTest, IdleRateWaitsThatShareOfPlans) {
    auto e = addProbe({{"IdleRate", "70"}, {"IdleBeforeAttack", "0.3"}});
    arena.step();
    constexpr int kPlans = 1000;
    int waited = 0;
    for (int i = 0; i < kPlans; ++i) {
        // A fresh plan: the next frame decides whether it waits.
        e->changeState(EnemyIdle::getInstance());
        e->setPlannedAttack(1);
        arena.step();
        if (e->isInState(EnemyIdle::getInstance())) ++waited;
        else EXPECT_TRUE(e->isInState(EnemyAttack01::getInstance()));
    }
    EXPECT_NEAR(waited / double(kPlans), 0.7, 0.05);
}

TEST_F(EnemyIdleTest, EveryThirdPlanStartsAtOnceWithImmediateAttack2) {
    auto e = addProbe({{"IdleRate", "100"}, {"IdleBeforeAttack", "1.5"}, {"ImmediateAttack", "2"}});
    const std::vector<int> waits = measureWaits(*e, 7);
    ASSERT_EQ(waits.size(), 7u);
    const bool immediate[] = {false, false, true, false, false, true, false};
    for (size_t i = 0; i < waits.size(); ++i) {
        if (immediate[i]) {
            EXPECT_EQ(waits[i], 1) << "plan " << i + 1;
        } else {
            EXPECT_NEAR(waits[i], 90, 1) << "plan " << i + 1;
        }
    }
}

TEST_F(EnemyIdleTest, TheFirstPlanAfterTheEntranceStartsAtOnce) {
    auto e = addProbe({{"IdleRate", "100"}, {"IdleBeforeAttack", "3"}}, EnemyAppear::getInstance());
    const std::vector<int> waits = measureWaits(*e, 2);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[0], 1) << "right after the entrance";
    EXPECT_NEAR(waits[1], 180, 1) << "then it waits again";
}

TEST_F(EnemyIdleTest, NothingRunsWhileTheTargetCannotBeHit) {
    auto e = addProbe({{"IdleRate", "100"}, {"IdleBeforeAttack", "1.0"}});
    ASSERT_TRUE(arena.stepUntil([&] { return e->getPlannedAttack() != 0; }));
    arena.step(30);
    const float t = e->getStateTime();
    arena.getPlayer()->setVulnerable(false); // lying on the ground
    arena.step(300);
    EXPECT_TRUE(e->isInState(EnemyIdle::getInstance()));
    EXPECT_EQ(e->getStateTime(), t) << "the timer stands";
    arena.getPlayer()->setVulnerable(true);
    int frames = 0;
    ASSERT_TRUE(arena.stepUntil([&] { return ++frames, isAttackState(e->getStateMachine().getCurrentState()); }));
    EXPECT_NEAR(frames, 30, 2) << "the rest of the wait";
}

TEST_F(EnemyIdleTest, PlansByZone) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> stats;
        float d;                     // where the target's body centre stands
        EnemyAttackType lastAttack;  // the enemy's last attack
        int plan;                    // the plan made, 0 for none
        const State<Enemy>* next;    // the state after the decision
    };
    // Probe ranges: contact +-60, near 60..180, medium 180..300, far 300..420 (scaled).
    const Case cases[] = {
        {"near", {}, 120, EnemyAttackType::None, 1, EnemyIdle::getInstance()},
        {"near, always charging", {{"ChargeAttackRate", "100"}}, 120, EnemyAttackType::None, 4, EnemyIdle::getInstance()},
        {"medium", {}, 240, EnemyAttackType::None, 2, EnemyIdle::getInstance()},
        {"far", {}, 360, EnemyAttackType::None, 3, EnemyIdle::getInstance()},
        {"far again", {}, 360, EnemyAttackType::Far, 0, EnemyMove::getInstance()},
        {"too close, steps back", {{"BackSpeed", "100"}}, 10, EnemyAttackType::None, 0, EnemyBack::getInstance()},
        {"too close, walks through", {}, 10, EnemyAttackType::None, 0, EnemyMove::getInstance()},
        {"out of reach", {}, 600, EnemyAttackType::None, 0, EnemyMove::getInstance()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ProbeOptions o;
        for (const auto& [k, v] : c.stats) o.stats[k] = v;
        o.ranges = {{-75, 0, 150, 300}, {75, 0, 150, 300}, {225, 0, 150, 300}, {375, 0, 150, 300}};
        auto e = ProbeEnemy::create(o);
        arena.addEnemy(e, 1000);
        arena.getPlayer()->setVulnerable(false);
        arena.step(); // first active frame: idle, ranges scaled
        if (c.lastAttack != EnemyAttackType::None) e->setCurrentAttack(c.lastAttack);
        e->setCurrentAttack(EnemyAttackType::None);
        placePlayerAt(*e, c.d);
        arena.getPlayer()->setVulnerable(true);
        arena.step();
        EXPECT_EQ(e->getPlannedAttack(), c.plan);
        EXPECT_EQ(e->getStateMachine().getCurrentState(), c.next);
        e->die();
        arena.getPlayer()->setVulnerable(false);
        arena.stepUntil([&] { return !arena.contains(e.get()); });
    }
}

TEST_F(EnemyIdleTest, APlanWhoseZoneWasLeftIsDropped) {
    auto e = addProbe({{"IdleRate", "100"}, {"IdleBeforeAttack", "0.5"}});
    ASSERT_TRUE(arena.stepUntil([&] { return e->getPlannedAttack() == 1; }));
    placePlayerAt(*e, 900); // walks away while the enemy waits
    arena.step(40);
    EXPECT_EQ(e->getPlannedAttack(), 0);
    EXPECT_TRUE(e->isInState(EnemyMove::getInstance())) << "a new decision: approach";
}

TEST_F(EnemyIdleTest, IceLizardStepsBackInSixtyPercentOfNearDecisions) {
    auto e = IceLizard::create(false);
    ASSERT_TRUE(e);
    arena.addEnemy(e, 1000);
    arena.step();
    constexpr int kDecisions = 1000;
    int back = 0, attack = 0;
    for (int i = 0; i < kDecisions; ++i) {
        e->setPositionX(1000);
        placePlayerAt(*e, 120);
        e->setPlannedAttack(0);
        e->changeState(EnemyIdle::getInstance());
        arena.step();
        if (e->isInState(EnemyBack::getInstance())) {
            ++back;
            EXPECT_EQ(e->getPlannedAttack(), 3) << "it plans its far attack";
        } else if (e->getPlannedAttack() == 1 || e->getPlannedAttack() == 4) {
            ++attack;
        }
    }
    EXPECT_EQ(back + attack, kDecisions);
    EXPECT_NEAR(back / double(kDecisions), 0.6, 0.05);
}

TEST_F(EnemyIdleTest, IceLizardBacksOffForASecondThenStrikesFromFar) {
    auto e = IceLizard::create(false);
    arena.addEnemy(e, 1000);
    arena.step();
    // Until a decision steps back (60 %).
    for (int i = 0; i < 50 && !e->isInState(EnemyBack::getInstance()); ++i) {
        e->setPositionX(1000);
        placePlayerAt(*e, 170);
        e->setPlannedAttack(0);
        e->changeState(EnemyIdle::getInstance());
        arena.step();
    }
    ASSERT_TRUE(e->isInState(EnemyBack::getInstance()));
    const float x0 = e->getPositionX();
    int frames = 0;
    ASSERT_TRUE(arena.stepUntil([&] { return ++frames, !e->isInState(EnemyBack::getInstance()); }));
    EXPECT_NEAR(frames, 61, 1) << "one second (the first check is before any frame)";
    EXPECT_NEAR(x0 - e->getPositionX(), e->getBackSpeed() * 1.0f, 4.0f) << "away from the player";
    EXPECT_TRUE(arena.stepUntil([&] { return e->isInState(EnemyAttackFar::getInstance()); }, 180))
        << "the player now stands in the far zone";
}

TEST_F(EnemyIdleTest, SteppingBackIntoTheWorldsEdgeWalksOnInstead) {
    auto e = ProbeEnemy::withStats({{"BackSpeed", "200"}});
    arena.addEnemy(e, 100);
    arena.getPlayer()->setVulnerable(false);
    arena.step();
    ASSERT_TRUE(e->hasEntered());
    e->setPositionX(e->getPositionX() - e->getBodyBox().getMinX() + 1.0f); // 1 point from the left edge
    placePlayerAt(*e, 10);                                                 // too close
    e->faceRight();
    arena.getPlayer()->setVulnerable(true);
    arena.step();
    ASSERT_TRUE(e->isInState(EnemyBack::getInstance()));
    arena.step();
    EXPECT_TRUE(e->isInState(EnemyMove::getInstance()));
}

} // namespace
