// Attack presses become combos: the queue, the press lock, charge presses, chaining,
// and what never chains.
#include <gtest/gtest.h>

#include "data/game_config.h"
#include "fighters/player_fixture.h"

using namespace fighters_test;

namespace {

class ComboTest : public PlayerTest {
protected:
    // Makes the next press's draw certain: charge chance 100 or 0.
    void setCharge(bool charge) {
        player->addChargeChance(-player->getChargeChance() + (charge ? 100 : 0));
    }
    void press(bool charge) {
        setCharge(charge);
        send(MessageType::AttackPress);
    }
    static constexpr int kGap = 6; // frames between presses: past the 0.08 s lock
};

} // namespace

TEST_F(ComboTest, ThreePressesWithAChargePressChainOneChargeTwoThreeThenIdle) {
    std::vector<std::string> states{stateNow()};
    for (bool charge : {false, true, false}) {
        press(charge);
        runRecording(kGap, states);
    }
    runRecording(framesFor(3.0f), states);
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Attack01", "Charge02", "Attack03", "Idle"}));
    const std::vector<std::string> sounds = world.takeSounds();
    auto played = [&](const char* name) { return std::find(sounds.begin(), sounds.end(), name) != sounds.end(); };
    EXPECT_TRUE(played("ck1.mp3"));
    EXPECT_TRUE(played("ck26.mp3")) << "charge attack 2";
    EXPECT_TRUE(played("ck3.mp3"));
    EXPECT_TRUE(player->getButtons().empty()) << "idle empties the queue";
    EXPECT_EQ(player->getCurrentAttack(), PlayerAttackType::NoAttack);
    EXPECT_GE(enemy->blows.size(), 3u) << "each step landed on the enemy in front";
}

TEST_F(ComboTest, TheSixthPressOfAComboIsDropped) {
    std::vector<std::string> states{stateNow()};
    for (int i = 0; i < 6; ++i) {
        press(false);
        if (i < 5) {
            EXPECT_EQ(player->getButtons().size(), static_cast<size_t>(i + 1));
        } else {
            EXPECT_EQ(player->getButtons().size(), 5u) << "the sixth press is dropped";
        }
        runRecording(kGap, states);
    }
    runRecording(framesFor(4.0f), states);
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Attack01", "Attack02", "Attack03", "Attack04", "Attack05", "Idle"}));
}

TEST_F(ComboTest, PressesInsideTheLockAreLost) {
    std::vector<std::string> states{stateNow()};
    press(false);
    runRecording(1, states);
    press(false); // one frame later: locked
    EXPECT_EQ(player->getButtons().size(), 1u);
    EXPECT_TRUE(player->isPressLocked());
    runRecording(framesFor(GameConfig::WaitForNextAttack) + 1, states);
    EXPECT_FALSE(player->isPressLocked()) << "unlocked after WaitForNextAttack";
    runRecording(framesFor(2.0f), states);
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Attack01", "Idle"}));
}

TEST_F(ComboTest, AttackStartsInTheDirectionOfTheHeldMove) {
    ASSERT_TRUE(player->isFacingRight());
    send(MessageType::MoveLeft);
    press(false);
    std::vector<std::string> states{stateNow()};
    float xAtAttack = 0;
    for (int i = 0; i < framesFor(1.0f) && !isIn<PlayerAttack01>(); ++i) {
        world.step();
        states.push_back(stateNow());
        xAtAttack = player->getPositionX();
    }
    ASSERT_TRUE(isIn<PlayerAttack01>()) << ::testing::PrintToString(states);
    EXPECT_FALSE(player->isFacingRight()) << "turned left as the attack started";
    world.step(framesFor(0.15f));
    EXPECT_LT(player->getPositionX(), xAtAttack) << "and slides forward, to the left";
}

TEST_F(ComboTest, AttacksOutsideTheComboNeverChainIntoIt) {
    struct Case {
        const char* name;
        MessageType start;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"skill 1", MessageType::Skill01, {"Skill01", "Idle"}},
        {"skill 2", MessageType::Skill02, {"Skill02", "Idle"}},
        {"skill 3", MessageType::Skill03, {"Skill03", "Idle"}},
        {"skill 4", MessageType::Skill04, {"Skill04", "Idle"}},
        {"special", MessageType::SpecialAttack, {"Special", "Idle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>(); }, 600));
        press(false);
        ASSERT_EQ(player->getButtons().size(), 1u);
        ASSERT_TRUE(send(c.start)) << "idle takes it";
        std::vector<std::string> states{stateNow()};
        // Presses queued during it are dropped with it, too.
        world.step(kGap);
        press(false);
        runRecording(framesFor(5.5f), states);
        EXPECT_EQ(states, c.want);
    }
}

TEST_F(ComboTest, JumpAttackComesOnlyInsideTheWindowAndNeverChains) {
    GameConfig::AttackJumpStart = 0.2f;
    GameConfig::AttackJumpEnd = 0.5f;
    struct Case {
        float time;
        bool attacks;
    };
    for (const Case& c : {Case{0.5f, true}, Case{0.51f, false}, Case{0.19f, false}}) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(world.stepUntil([&] { return isIn<PlayerIdle>(); }, 600));
        ASSERT_TRUE(send(MessageType::JumpPress));
        ASSERT_TRUE(isIn<PlayerJump>());
        player->setStateTime(c.time);
        EXPECT_EQ(send(MessageType::AttackPress), c.attacks);
        EXPECT_EQ(isIn<PlayerAttackJump01>() || isIn<PlayerAttackJump02>(), c.attacks) << stateNow();
        if (c.attacks) {
            EXPECT_TRUE(player->getCurrentAttack() == PlayerAttackType::AttackJump01 ||
                        player->getCurrentAttack() == PlayerAttackType::AttackJump02);
            world.step(kGap);
            press(false); // queued during the jump attack, yet no combo follows
            std::vector<std::string> states{stateNow()};
            runRecording(framesFor(1.5f), states);
            EXPECT_EQ(states.back(), "Idle");
            EXPECT_EQ(states.size(), 2u) << ::testing::PrintToString(states);
        }
    }
}

TEST_F(ComboTest, JumpAttackIsTheFirstKindFourTimesInFive) {
    int first = 0;
    constexpr int kJumps = 200;
    for (int i = 0; i < kJumps; ++i) {
        player->getStateMachine().changeState(PlayerJump::getInstance());
        player->setStateTime(0.3f);
        ASSERT_TRUE(send(MessageType::AttackPress));
        if (isIn<PlayerAttackJump01>()) ++first;
    }
    EXPECT_NEAR(first, kJumps * 0.8, kJumps * 0.1);
}

TEST_F(ComboTest, FirstAttackDrawsEitherOfItsTwoAnimations) {
    int second = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string anim = PlayerAttack01::getInstance()->getAnim();
        ASSERT_TRUE(anim == "right_attack" || anim == "right_attack02") << anim;
        if (anim == "right_attack02") ++second;
    }
    EXPECT_NEAR(second, 500, 60);
    // And the state really plays what it drew.
    press(false);
    world.step();
    ASSERT_TRUE(isIn<PlayerAttack01>());
    const std::string playing = test_support::currentAnimation(player->getSkeleton());
    EXPECT_TRUE(playing == "right_attack" || playing == "right_attack02") << playing;
}
