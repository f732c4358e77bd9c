// The fight's model on its own, without the fight screen: its phases, hit results that
// say what happened, the ledger a fight played by the model alone fills, and the skill
// cooldowns as numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "fight/fight_model.h"
#include "fight/fight_tables.h"
#include "fighters/message_dispatcher.h"
#include "fighters/player.h"
#include "fighters/player_fixture.h"
#include "test_support/fight_screen_harness.h"
#include "../game/test_layer.h"

using test_support::FightScreenHarness;

namespace {

// What the model told the screen over it, and the end taken as a screen would.
class RecordingListener : public FightModelListener {
public:
    // The listener keeps a reference, so the model has to outlive it. It doesn't register itself:
    // the test still has to call setListener().
    explicit RecordingListener(FightModel& model) : model_(model) {}
    // Calls back into the model from inside its own notification. The count alone would leave the
    // win unanswered, and the ledger test expects FightPhase::Over as soon as its loop sees won
    // change.
    void onFightWon() override {
        ++won;
        model_.win();
    }
    void onFightLost() override {
        ++lost;
        model_.lose();
    }
    bool offerKit(int kind) override {
        kits.push_back(kind);
        return true;
    }
    void onKill(const std::string& word) override { words.push_back(word); }

    int won = 0, lost = 0;
    std::vector<int> kits;
    std::vector<std::string> words;

private:
    FightModel& model_;
};

} // namespace

// One model goes through all the rows, so each row starts in the phase the row before it left.
// Moving or dropping a row changes what the later ones test.
TEST(FightModel, PhasesGoOneWayAndTheReviveIsOfferedOnce) {
    FightModel m;
    // Steps whose call returns nothing end in `return true`, so their accepted column says nothing
    // about a refusal; for those only the phase is a real check.
    struct Step {
        const char* what;
        std::function<bool()> act; // false: the model refused
        bool accepted;
        FightPhase after;
    };
    // The lambdas hold m by reference and change it when called, although the table is const.
    // Taking the revive leads back to Running, where lose() is accepted again, but the second
    // offer leaves the phase at DefeatPending and finishDefeat() goes from there to Over.
    const Step steps[] = {
        {"the entrance walk", [&] { m.startEntrance(); return true; }, true, FightPhase::Intro},
        {"the walk done", [&] { m.endEntranceWalk(); return true; }, true, FightPhase::BossEntrance},
        {"lost", [&] { return m.lose(); }, true, FightPhase::DefeatPending},
        {"lost again", [&] { return m.lose(); }, false, FightPhase::DefeatPending},
        {"won after a defeat", [&] { return m.win(); }, false, FightPhase::DefeatPending},
        {"the revive offered", [&] { m.offerRevive(); return m.wasReviveOffered(); }, true, FightPhase::ReviveOffered},
        {"taken", [&] { m.revive(); return true; }, true, FightPhase::Running},
        {"lost a second time", [&] { return m.lose(); }, true, FightPhase::DefeatPending},
        {"no second offer", [&] { m.offerRevive(); return true; }, true, FightPhase::DefeatPending},
        {"the banner", [&] { m.finishDefeat(); return true; }, true, FightPhase::Over},
        {"won when over", [&] { return m.win(); }, false, FightPhase::Over},
    };
    EXPECT_EQ(m.getPhase(), FightPhase::Running) << "a fight without an entrance starts running";
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // This runs the step, so it has to come before the phase is read.
        EXPECT_EQ(s.act(), s.accepted);
        EXPECT_EQ(m.getPhase(), s.after) << getFightPhaseName(m.getPhase());
    }
}

TEST(FightModel, SkillCooldownsAreNumbers) {
    // The tick counts follow from the share of the cover each tick removes. For 2 s it is 25
    // points: 75, 50, 25, ready after 3. For 5 s it is 10 points: after 7 ticks 30 are left, which
    // just counts as ready.
    struct Case {
        const char* what;
        float seconds;
        int ticksToReady;
    };
    // A 100-point cover; ready at 30 points or less, ticks of 0.5 s.
    const Case cases[] = {{"2 s", 2.f, 3}, {"5 s", 5.f, 7}, {"none (counts as the shortest)", 0.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkillCooldowns cd;
        cd.setUp(0, 100.f, c.seconds);
        int ticks = 0;
        // The cap of 100 ends the loop for a skill that never gets ready; the tick count below
        // then fails instead of the test hanging.
        while (!cd.isReady(0) && ticks < 100) {
            ++ticks;
            const bool becameReady = cd.tick(0);
            EXPECT_EQ(becameReady, cd.isReady(0)) << "tick reports the moment it became ready";
        }
        EXPECT_EQ(ticks, c.ticksToReady);
        // Becoming ready drops what is left of the cover (25 or 30 points in the first two cases)
        // to zero at once.
        EXPECT_EQ(cd.getCover(0), 0.f);
        // tick() reports the change and not the state, so a skill that is already ready gives
        // false.
        EXPECT_FALSE(cd.tick(0)) << "ready stays ready";
        cd.restart(0);
        EXPECT_FALSE(cd.isReady(0));
        EXPECT_EQ(cd.getCover(0), 100.f);
        // Comes right after a restart, so the cover is full: one tick must be enough whatever the
        // cooldown, and it still reports the change.
        cd.clearAll();
        EXPECT_TRUE(cd.tick(0)) << "the blessing: ready on the next tick";
    }
}

namespace {

class HitResultTest : public fighters_test::PlayerTest {
protected:
    // The 1000 hit points are what the killing row of the test below counts on.
    void SetUp() override {
        PlayerTest::SetUp();
        injectStats(1000, 40);
    }
    FightModel model;
};

} // namespace

// The rows share one player and one enemy, so damage and the shown blow carry over. The first blow
// takes 30 of 1000; repeating it does nothing, as a blow lands once; the 5000 blow reports only
// the 970 that were left.
TEST_F(HitResultTest, AHitTestSaysWhatItDid) {
    struct Case {
        const char* what;
        int strike; // damage of a new blow shown first; 0: none
        HitResult want;
    };
    const Case cases[] = {
        {"no box shown", -1, {false, 0, false}},
        {"a blow", 30, {true, 30, false}},
        {"the same blow again", 0, {false, 0, false}},
        {"a killing blow", 5000, {true, 970, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A zero strike calls neither method, which leaves the previous blow shown for the next
        // resolveHit().
        if (c.strike < 0) enemy->endStrike();
        else if (c.strike > 0) enemy->strike(c.strike);
        const HitResult got = model.resolveHit(*enemy, *player);
        EXPECT_EQ(got.landed, c.want.landed);
        EXPECT_EQ(got.damage, c.want.damage);
        EXPECT_EQ(got.killed, c.want.killed);
    }
}

TEST(FightModel, AWaveFoughtByTheModelAloneIsBookedInItsLedger) {
    FightScreenHarness h(7);
    ASSERT_TRUE(h.isReady());
    // One wave with one enemy. addLevel() gives the index that setCurrentLevel() needs below,
    // after the zone has been chosen.
    const int level = h.addLevel(0, FightScreenHarness::makeLevel({{{EnemyParamType::ZombiePirate01, EnemyParamPos::WorldCentre}}}));
    ASSERT_TRUE(LevelManager::getInstance().setCurrentZone(0));
    Zone* zone = LevelManager::getInstance().getCurrentZone();
    ASSERT_TRUE(zone->setCurrentLevel(static_cast<unsigned>(level)));
    // Any running layer holds the model's nodes: no fight screen, HUD or camera.
    auto world = TestLayer::make("World", false);
    LayerManager::getInstance().setLayer(world);
    h.step();

    FightModel model;
    RecordingListener listener(model);
    model.setListener(&listener);
    model.setLevel(zone->getCurrentLevel(), 0);
    ASSERT_TRUE(model.createPlayer());
    // The model's nodes need a parent in the running layer, because h.step() advances the layers
    // and model.step() only the model.
    world->addChild(model.getPlayer());
    world->addChild(model.getEnemies());
    world->addChild(model.getItems());
    model.newWave();
    ASSERT_EQ(model.getEnemies()->getChildrenCount(), 1u);
    // Read while the enemy is still in its container, so the checks after the fight don't have to
    // touch it.
    const int gold = dynamic_cast<Enemy*>(model.getEnemies()->getChildren()[0].get())->getGold();
    EXPECT_EQ(model.getLedger().enemyTotal, 1);
    Player* p = model.getPlayer();
    // Enough attack and hit points that the fight can only end in a win; the check on
    // listener.lost relies on it.
    p->addAtk(100000);
    p->increaseHpValue(100000);

    // At most 3600 steps of 1/60 s, one minute of fight. Each pass moves the world first and then
    // the model; an attack is pressed every 20 steps, three times a second.
    for (int i = 0; i < 60 * 60 && listener.won == 0; ++i) {
        if (i % 20 == 0) MessageDispatcher::getInstance().discharge(p, MessageType::AttackPress);
        h.step();
        model.step(1.f / 60.f);
    }
    EXPECT_EQ(listener.won, 1);
    EXPECT_EQ(model.getPhase(), FightPhase::Over);
    EXPECT_EQ(model.getLedger().kills, 1);
    EXPECT_EQ(model.getLedger().enemiesRemaining, 0);
    EXPECT_EQ(model.getLedger().goldEarned, gold);
    // With a single kill, both the gold earned and the victory gold come to that one enemy's gold.
    EXPECT_EQ(model.getLedger().victoryGold(), gold);
    ASSERT_EQ(listener.words.size(), 1u);
    // The first row has several words for a streak of one, so the test accepts whichever was
    // picked.
    const std::vector<std::string>& row = getKillWords(1);
    EXPECT_NE(std::find(row.begin(), row.end(), listener.words[0]), row.end()) << listener.words[0];
    EXPECT_EQ(listener.lost, 0);
    EXPECT_GT(model.getSteps(), 0u);
    // The layer is declared before the model and outlives it, so the fighters are taken out while
    // the model still exists.
    model.removeFighters();
}
