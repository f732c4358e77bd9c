// How the player takes blows: flinching, knock-downs, blows she ignores, the blinking
// after a fall, death and the revive.
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton_node.h"
#include "fighters/player_fixture.h"

using namespace fighters_test;

namespace {

class HitTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        injectStats(1000, 40);
    }
    // One blow from the enemy in front, landed in the next frame.
    void blow(int damage, bool makeFall = false) {
        enemy->strike(damage, makeFall);
        world.step();
    }
    // The enemy's attack is over, and she has seen it end.
    void endAttack() {
        enemy->endStrike();
        world.step();
    }
    static bool contains(const std::vector<std::string>& v, const char* s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

} // namespace

TEST_F(HitTest, TwoSmallBlowsWithinASecondKnockHerDown) {
    struct Case {
        const char* name;
        int blows;
        float gap; // s between the blows
        const char* after;
    };
    const Case cases[] = {
        {"one 6 % blow", 1, 0, "Idle"},
        {"two within a second", 2, 0.5f, "Fall01"},
        {"two seconds apart", 2, 1.5f, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>() && player->isVulnerable(); }, 600));
        injectStats(1000, 40);
        world.takeSounds();
        blow(60);
        EXPECT_EQ(player->getCurrentHp(), 940);
        EXPECT_EQ(stateNow(), "Idle") << "6 % only flinches";
        EXPECT_TRUE(contains(world.takeSounds(), "ck14.mp3")) << "the hurt sound";
        if (c.blows == 2) {
            world.step(framesFor(c.gap));
            blow(60);
            EXPECT_EQ(player->getCurrentHp(), 880);
        }
        world.step();
        EXPECT_EQ(stateNow(), c.after);
        endAttack();
    }
}

TEST_F(HitTest, MakeFallBlowKnocksDownEvenForOnePoint) {
    blow(1, true);
    EXPECT_EQ(stateNow(), "Fall01");
    EXPECT_FALSE(player->isVulnerable());
    EXPECT_TRUE(contains(world.takeSounds(), "ck15.mp3"));
}

TEST_F(HitTest, HitInTheAirAlwaysGivesTheAirFall) {
    struct Case {
        const char* name;
        bool jumpAttack;
        bool makeFall;
    };
    for (const Case& c : {Case{"jump", false, false}, Case{"jump, fall blow", false, true}, Case{"jump attack", true, false}}) {
        SCOPED_TRACE(c.name);
        endAttack();
        ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>() && player->isVulnerable(); }, 600));
        player->setPositionX(kPlayerX); // each fall slid her away
        ASSERT_TRUE(send(MessageType::JumpPress));
        world.step(framesFor(0.2f));
        if (c.jumpAttack) {
            ASSERT_TRUE(send(MessageType::AttackPress));
            ASSERT_TRUE(isIn<PlayerAttackJump01>() || isIn<PlayerAttackJump02>());
        }
        world.takeSounds();
        blow(1, c.makeFall);
        EXPECT_EQ(stateNow(), "Fall02");
        EXPECT_TRUE(contains(world.takeSounds(), "ck20.mp3"));
    }
}

TEST_F(HitTest, ChargeAttacksSkillsAndTheSpecialIgnoreBlows) {
    struct Case {
        const char* name;
        MessageType start;
        bool chargePress;
    };
    const Case cases[] = {
        {"charge attack", MessageType::AttackPress, true}, {"skill 1", MessageType::Skill01, false},
        {"skill 2", MessageType::Skill02, false},          {"skill 3", MessageType::Skill03, false},
        {"skill 4", MessageType::Skill04, false},          {"special", MessageType::SpecialAttack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endAttack();
        ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>() && player->isVulnerable(); }, 600));
        player->setPositionX(kPlayerX);
        player->addChargeChance(-player->getChargeChance() + (c.chargePress ? 100 : 0));
        ASSERT_TRUE(send(c.start));
        world.step(2);
        ASSERT_TRUE(player->isSpecialAttacking()) << stateNow();
        const State<Player>* during = state();
        const int hp = player->getCurrentHp();
        for (int i = 0; i < 3; ++i) {
            enemy->strike(200, true);
            world.step(5);
        }
        EXPECT_EQ(player->getCurrentHp(), hp) << "no damage";
        EXPECT_EQ(state(), during) << "not interrupted: " << stateNow();
        EXPECT_FALSE(player->handleMessage({MessageType::TargetHit, static_cast<Character*>(enemy.get())}))
            << "reported as not handled";
    }
}

TEST_F(HitTest, AfterAFallSheCannotBeHitUntilIdleForASecond) {
    blow(1, true);
    ASSERT_EQ(stateNow(), "Fall01");
    enemy->endStrike();
    // Through the fall, blows do nothing.
    std::vector<std::string> states;
    const int hp = player->getCurrentHp();
    for (int i = 0; i < 200 && !isIn<PlayerIdle>(); ++i) {
        if (i % 10 == 0) enemy->strike(10);
        world.step();
    }
    ASSERT_TRUE(isIn<PlayerIdle>());
    EXPECT_EQ(player->getCurrentHp(), hp);
    // Blinking: still out of reach for the first second of idle.
    for (int i = 0; i < framesFor(0.95f); ++i) {
        enemy->strike(10);
        world.step();
    }
    EXPECT_EQ(player->getCurrentHp(), hp);
    EXPECT_FALSE(player->isVulnerable());
    endAttack();
    world.step(framesFor(0.1f));
    EXPECT_TRUE(player->isVulnerable());
    EXPECT_TRUE(player->isVisible()) << "the blink ends visible";
    enemy->strike(10);
    world.step();
    EXPECT_EQ(player->getCurrentHp(), hp - 10);
}

TEST_F(HitTest, FallSlidesAwayFromTheAttackerInItsWindow) {
    const float x0 = player->getPositionX();
    blow(1, true);
    ASSERT_EQ(stateNow(), "Fall01");
    enemy->endStrike();
    EXPECT_EQ(player->getFallPoint().x, kEnemyX);
    world.step(framesFor(1.0f));
    // GameConfig::FallMove for the 0.06 .. 0.53 s window, away from the enemy on her right.
    const float slide = static_cast<float>(GameConfig::FallMove) * (0.53f - 0.06f);
    EXPECT_NEAR(player->getPositionX(), x0 - slide, GameConfig::FallMove / 60.0f * 1.5f);
}

TEST_F(HitTest, SpecialAttackCutsAFallShortAtOnce) {
    blow(1, true);
    ASSERT_EQ(stateNow(), "Fall01");
    world.step(5);
    EXPECT_TRUE(send(MessageType::SpecialAttack));
    EXPECT_EQ(stateNow(), "Special");
    EXPECT_EQ(test_support::currentAnimation(player->getSkeleton()), "special_attack01");
}

TEST_F(HitTest, BlowShowsRedTintHurtFlashAndRage) {
    blow(100);
    eng::SkeletonNode* skeleton = player->getSkeleton();
    EXPECT_EQ(skeleton->getColor(), (eng::Color3B{255, 0, 0}));
    const std::string flash = test_support::currentAnimation(player->getHurtOverlay());
    EXPECT_TRUE(flash == "hurt01" || flash == "hurt02" || flash == "hurt03") << flash;
    EXPECT_NEAR(player->getLastDamageFraction(), 0.1f, 1e-6);
    EXPECT_NEAR(player->getRage(), 10.0f, 1e-4) << "a tenth of max hp gives a tenth of rage";
    world.step(framesFor(0.35f));
    EXPECT_EQ(skeleton->getColor(), (eng::Color3B{255, 255, 255}));
    EXPECT_GT(player->getHurtOverlay()->getPositionY(), 0.0f) << "at the middle of her body";
}

TEST_F(HitTest, DeathThenRevive) {
    world.takeSounds();
    blow(1000);
    EXPECT_EQ(player->getCurrentHp(), 0);
    EXPECT_EQ(stateNow(), "Die");
    EXPECT_TRUE(contains(world.takeSounds(), "ck16.mp3"));
    EXPECT_TRUE(player->isFacingRight()) << "facing the attacker on her right";
    EXPECT_TRUE(player->isPaused());
    EXPECT_FALSE(send(MessageType::SpecialAttack)) << "the fight screen keeps the rage";
    EXPECT_EQ(stateNow(), "Die");
    EXPECT_FALSE(player->isDead()) << "not before the animation ends";
    ASSERT_TRUE(world.stepUntil([&] { return player->isDead(); }, framesFor(2.5f)));
    world.step();
    EXPECT_TRUE(player->isDead()) << "every frame from then on";

    enemy->endStrike();
    player->increaseHpPercent(100);
    player->saveLife();
    EXPECT_EQ(stateNow(), "Idle");
    EXPECT_FALSE(player->isDead());
    EXPECT_FALSE(player->isPaused());
    world.step(framesFor(1.1f));
    EXPECT_TRUE(player->isVulnerable()) << "after the blink";
}

TEST_F(HitTest, DyingTurnsTowardsAnAttackerBehindHer) {
    enemy->endStrike();
    auto behind = TestEnemy::create();
    ASSERT_TRUE(behind);
    world.addEnemy(behind, kPlayerX - 80, false); // on her left, facing right
    behind->strike(5000);
    world.step();
    EXPECT_EQ(stateNow(), "Die");
    EXPECT_FALSE(player->isFacingRight());
}

TEST_F(HitTest, MovementCommandsSteerAndTurnHer) {
    ASSERT_TRUE(send(MessageType::MoveRight));
    world.step(framesFor(0.5f));
    EXPECT_EQ(stateNow(), "Run");
    const float x = player->getPositionX();
    ASSERT_TRUE(send(MessageType::MoveLeft));
    world.step();
    EXPECT_FALSE(player->isFacingRight()) << "turns on the next frame";
    EXPECT_NEAR(player->getPositionX(), x - 400.0f / 60.0f, 0.01f) << "and runs left at the same speed";
    ASSERT_TRUE(send(MessageType::StopMoving));
    EXPECT_EQ(player->getFacingToApply(), Character::kFacingLeft);
    std::vector<std::string> states;
    runRecording(framesFor(0.5f), states);
    EXPECT_EQ(states, (std::vector<std::string>{"RunToIdle", "Idle"}));
    EXPECT_FALSE(send(MessageType::Unused4));
}
