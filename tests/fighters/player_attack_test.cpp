// The attack states: what each plays, how it moves her, the skills' extras and the
// special attack's steering.
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton_node.h"
#include "fighters/player_attack.h"
#include "fighters/player_fixture.h"

using namespace fighters_test;

namespace {

class AttackTest : public PlayerTest {
protected:
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    std::string playing() const { return test_support::currentAnimation(player->getSkeleton()); }
};

} // namespace

TEST_F(AttackTest, EachAttackPlaysItsAnimationAndStartSound) {
    struct Case {
        PlayerAttackType type;
        const char* state;
        std::vector<std::string> anims;
        const char* sound;
    };
    using T = PlayerAttackType;
    const Case cases[] = {
        {T::Attack01, "Attack01", {"right_attack02", "right_attack"}, "ck1.mp3"},
        {T::Attack02, "Attack02", {"left_attack02", "left_attack"}, "ck2.mp3"},
        {T::Attack03, "Attack03", {"attack03"}, "ck3.mp3"},
        {T::Attack04, "Attack04", {"attack04"}, "ck4.mp3"},
        {T::Attack05, "Attack05", {"attack05"}, "ck5.mp3"},
        {T::AttackCharge01, "Charge01", {"charge_attack01"}, "ck22.mp3"},
        {T::AttackCharge02, "Charge02", {"charge_attack02"}, "ck26.mp3"},
        {T::AttackCharge03, "Charge03", {"charge_attack03"}, "ck7.mp3"},
        {T::AttackCharge04, "Charge04", {"charge_attack04"}, "ck25.mp3"},
        {T::AttackCharge05, "Charge05", {"charge_attack05"}, "ck27.mp3"},
        {T::AttackJump01, "Jump01", {"jump_attack01"}, "ck10.mp3"},
        {T::AttackJump02, "Jump02", {"jump_attack02"}, "ck11.mp3"},
        {T::AttackSpecial, "Special", {"special_attack01"}, "ck18.mp3"},
        {T::AttackSkill01, "Skill01", {"counter_attack"}, "ck13.mp3"},
        {T::AttackSkill02, "Skill02", {"charge_attack04"}, "ck25.mp3"},
        {T::AttackSkill03, "Skill03", {"skill03"}, "ck24.mp3"},
        {T::AttackSkill04, "Skill04", {"skill04"}, "ck8.mp3"},
    };
    EXPECT_FALSE(PlayerAttack::start(player.get(), T::NoAttack));
    EXPECT_EQ(stateNow(), "Idle");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        world.takeSounds();
        ASSERT_TRUE(PlayerAttack::start(player.get(), c.type));
        EXPECT_EQ(stateNow(), c.state);
        EXPECT_EQ(player->getCurrentAttack(), c.type);
        EXPECT_EQ(static_cast<const PlayerAttack*>(state())->getAttackType(), c.type);
        EXPECT_TRUE(contains(c.anims, playing())) << playing();
        EXPECT_EQ(world.takeSounds(), std::vector<std::string>{c.sound});
        EXPECT_NE(player->getAttackSound(), SoundUtils::kNoSound) << "kept so that clearAttack can cut it";
        EXPECT_EQ(player->getHitIndex(), 0);
    }
}

TEST_F(AttackTest, SkillTwoLooksLikeTheFourthChargeButDealsItsOwnDamage) {
    injectStats(1000, 50);
    eng::ValueMap file = attackFile(100);
    file["attacks"].mutableVector()[8] = attackEntry(50, false, 4);  // charge attack 4
    file["attacks"].mutableVector()[14] = attackEntry(200, false, 4); // skill 2
    player->loadCustoms(file);
    enemy->setPositionX(kPlayerX + 100);
    ASSERT_TRUE(send(MessageType::Skill02));
    EXPECT_EQ(playing(), "charge_attack04");
    world.step(framesFor(1.2f));
    ASSERT_FALSE(enemy->blows.empty());
    for (const auto& b : enemy->blows) EXPECT_EQ(b.damage, 100) << "200 % of 50, blow " << b.hitIndex;
}

TEST_F(AttackTest, SpecialSteersOnlyBetweenItsTimesAndOnlyWhileAMoveIsHeld) {
    player->setPositionX(1040);
    ASSERT_TRUE(send(MessageType::SpecialAttack));
    // (from, to) seconds into the attack, the move held over it, and how far she goes.
    struct Leg {
        float until;
        MessageType move;
        float distance;
    };
    const float speed = static_cast<float>(player->getMoveSpeed());
    const Leg legs[] = {
        {1.50f, MessageType::MoveLeft, 0.0f},                   // held, but too early
        {2.00f, MessageType::MoveLeft, -speed * (2.00f - 1.56f)}, // steered from 1.56 s
        {3.00f, MessageType::StopMoving, 0.0f},                 // nothing held
        {4.50f, MessageType::MoveRight, speed * (4.33f - 3.00f)}, // until 4.33 s
    };
    float t = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.until);
        ASSERT_EQ(stateNow(), "Special");
        send(leg.move);
        const float x0 = player->getPositionX();
        const int frames = framesFor(leg.until - t);
        world.step(frames);
        t += frames / 60.0f;
        EXPECT_NEAR(player->getPositionX() - x0, leg.distance, speed / 60.0f * 1.5f);
    }
    EXPECT_TRUE(player->isFacingRight()) << "steering does not turn her";
}

TEST_F(AttackTest, ComboAttackSlidesForwardWithinItsTableWindow) {
    const PlayerAttackEntry& third = player->getAttackTable().at(PlayerAttackType::Attack03);
    PlayerAttack::start(player.get(), PlayerAttackType::Attack03);
    const float x0 = player->getPositionX();
    world.step(framesFor(third.startMove) - 1);
    EXPECT_FLOAT_EQ(player->getPositionX(), x0) << "not before its start";
    world.step(framesFor(0.6f));
    const float slide = third.move * (third.endMove - third.startMove);
    EXPECT_NEAR(player->getPositionX() - x0, slide, third.move / 60.0f * 1.5f);
}

TEST_F(AttackTest, SkillOneCarriesHerForwardAndTheEffectShowsWhereSheStood) {
    player->faceLeft();
    const float x0 = player->getPositionX();
    ASSERT_TRUE(send(MessageType::Skill01));
    EXPECT_FLOAT_EQ(player->getPositionX(), x0 - 260) << "forward, to the left";
    EXPECT_EQ(test_support::currentAnimation(player->getCounterEffect()), "counter_attack");
    const eng::Vec2 effectAt = player->getCounterEffect()->convertToWorldSpace({0, 0});
    EXPECT_NEAR(effectAt.x, x0, 0.01f);
}

TEST_F(AttackTest, SkillFourDealsItsSevenBlowsOnTheClock) {
    enemy->setPositionX(kPlayerX + 60);
    ASSERT_TRUE(send(MessageType::Skill04));
    EXPECT_FALSE(player->isCountingHits());
    std::vector<std::pair<int, int>> changes; // (frame, hit index)
    int last = 0;
    for (int f = 1; f <= framesFor(2.2f); ++f) {
        world.step();
        if (player->getHitIndex() != last) changes.push_back({f, last = player->getHitIndex()});
    }
    const float times[] = {1.0f, 1.15f, 1.3f, 1.45f, 1.6f, 1.7f, 1.85f};
    ASSERT_EQ(changes.size(), 7u) << "the box, shown once, adds no blow of its own";
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(changes[static_cast<size_t>(i)].second, i + 1);
        EXPECT_NEAR(changes[static_cast<size_t>(i)].first / 60.0f, times[i], 1.5f / 60.0f) << i + 1;
    }
    EXPECT_EQ(enemy->blows.size(), 7u) << "each landed while the box showed";
}

TEST_F(AttackTest, SpecialCuttingSkillFourTakesNoneOfItsPendingBlows) {
    ASSERT_TRUE(send(MessageType::Skill04));
    world.step(framesFor(0.5f));
    ASSERT_TRUE(send(MessageType::SpecialAttack));
    ASSERT_TRUE(player->isCountingHits());
    // The special's first box shows at 1.56 s; skill 4's clock would have struck by now.
    world.step(framesFor(1.45f));
    EXPECT_EQ(stateNow(), "Special");
    EXPECT_EQ(player->getHitIndex(), 0);
}
