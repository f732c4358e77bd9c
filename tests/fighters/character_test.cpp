#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_node.h"
#include "test_support/fight_world.h"
#include "test_support/skeleton_probe.h"
#include "test_support/test_enemy.h"

using test_support::FightWorld;
using test_support::TestEnemy;

namespace {

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.isReady()) << world.getError(); }

    eng::RefPtr<TestEnemy> makeFighter(SkeletonType skeleton = SkeletonType::Kunoichi) {
        TestEnemy::Options o;
        o.skeleton = skeleton;
        auto c = TestEnemy::create(o);
        EXPECT_TRUE(c);
        return c;
    }

    FightWorld world;
};

// Kunoichi's own attacks: how often each shows its attack box.
TEST_F(CharacterTest, EachAppearanceOfTheAttackBoxIsOneBlow) {
    struct Case {
        const char* anim;
        int blows;
    };
    const Case cases[] = {
        {"right_attack", 1},    // one box
        {"left_attack02", 2},   // shows, vanishes, shows again
        {"charge_attack04", 4},
        {"skill04", 1},         // one box held for a second counts once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        auto fighter = makeFighter();
        world.addEnemy(fighter, 600, false);
        fighter->playAnimatedAttack(c.anim, false);
        world.step(3 * 60);
        EXPECT_EQ(fighter->getHitIndex(), c.blows);
        EXPECT_EQ(fighter->getAttackRect().size.width, 0.0f) << "the box is gone after the animation";
        world.removeEnemy(fighter.get());
    }
}

TEST_F(CharacterTest, SliverOfABoxIsNoBlowButStillTestsTheOverlap) {
    auto attacker = makeFighter();
    auto target = makeFighter(SkeletonType::ZombiePirate01);
    world.addEnemy(attacker, 600, false);
    world.addEnemy(target, 600, true);
    // The "hit_near" box is 195 points wide in the file; squeezed to 0.6 points.
    const float fileWidth = 195.0f * SkeletonManager::kSpineScale;
    attacker->getSkeleton()->setScaleX(0.6f / fileWidth);
    attacker->playAnimatedAttack("right_attack", false);
    ASSERT_TRUE(world.stepUntil([&] { return attacker->getAttackRect().size.width > 0.0f; }, 60));
    EXPECT_LT(attacker->getAttackRect().size.width, 1.0f);
    EXPECT_EQ(attacker->getHitIndex(), 0) << "0.6 truncates to 0: no blow";
    EXPECT_FALSE(attacker->checkTargetHit(target.get()));
    EXPECT_EQ(target->offers, 1) << "the overlap is still tested and the target asked";
    EXPECT_TRUE(target->blows.empty()) << "blow 0 is nothing to take";
}

TEST_F(CharacterTest, TakingABlow) {
    auto c = makeFighter(SkeletonType::ZombiePirate01);
    world.addEnemy(c, 600, false);
    world.takeSounds();

    c->attacked(3, 50);
    EXPECT_EQ(c->getCurrentHp(), 950);
    EXPECT_EQ(c->getLastHitReceived(), 3);
    EXPECT_EQ(world.takeSounds().size(), 1u) << "a hit sound";

    c->attacked(0, 0);
    EXPECT_EQ(c->getCurrentHp(), 950) << "hit index 0 only forgets";
    EXPECT_EQ(c->getLastHitReceived(), 0);
    EXPECT_TRUE(world.takeSounds().empty());

    c->attacked(4, 5000);
    EXPECT_EQ(c->getCurrentHp(), 0) << "never below 0";
    EXPECT_EQ(c->getHp(), 0.0f);
    c->attacked(5, 10);
    EXPECT_EQ(c->getCurrentHp(), 0);
    EXPECT_EQ(c->getLastHitReceived(), 5) << "a blow at 0 hp is still recorded";
    EXPECT_EQ(world.takeSounds().size(), 2u) << "and still shows";
}

TEST_F(CharacterTest, HitSoundAndBloodByKind) {
    struct Case {
        SkeletonType skeleton;
        std::set<std::string> sounds;
    };
    const Case cases[] = {
        {SkeletonType::ZombiePirate01,
         {"ufx3.mp3", "ufx4.mp3", "ufx5.mp3", "ufx6.mp3", "ufx7.mp3", "ufx8.mp3"}},
        {SkeletonType::SkeletonArcher, {"ufx9.mp3", "ufx10.mp3", "ufx11.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.skeleton));
        auto fighter = makeFighter(c.skeleton);
        ASSERT_TRUE(fighter->getBloodEffect());
        world.addEnemy(fighter, 600, false);
        world.takeSounds();
        std::set<std::string> heard, blood;
        for (int i = 1; i <= 60; ++i) {
            fighter->attacked(i, 1);
            blood.insert(test_support::currentAnimation(fighter->getBloodEffect()));
        }
        for (const std::string& s : world.takeSounds()) heard.insert(s);
        EXPECT_EQ(heard, c.sounds);
        EXPECT_EQ(blood, (std::set<std::string>{"blood_01", "blood_02", "blood_03", "blood_04"}));

        fighter->showEffect(Character::EffectType::Defend);
        const std::string spark = test_support::currentAnimation(fighter->getBlockEffect());
        EXPECT_TRUE(spark == "def_01" || spark == "def_02") << spark;
        EXPECT_TRUE(world.takeSounds().empty()) << "a block makes no hit sound";
        world.removeEnemy(fighter.get());
    }
}

TEST_F(CharacterTest, MovesFollowTheFacing) {
    enum Move { Forward, Backward, AwayFrom };
    struct Case {
        bool facingLeft;
        Move move;
        float pointX;
        float wantX;
    };
    const Case cases[] = {
        {false, Forward, 0, 510},  {true, Forward, 0, 490},
        {false, Backward, 0, 490}, {true, Backward, 0, 510},
        {false, AwayFrom, 700, 490}, {false, AwayFrom, 300, 510},
        {true, AwayFrom, 500, 490}, // a point at the same x pushes towards smaller x
    };
    auto c = makeFighter(SkeletonType::ZombiePirate01);
    for (const Case& k : cases) {
        c->setPositionX(500);
        c->setFacing(k.facingLeft ? Character::kFacingLeft : Character::kFacingRight);
        if (k.move == Forward) c->moveForward(10);
        if (k.move == Backward) c->moveBackward(10);
        if (k.move == AwayFrom) c->moveAgainstTargetPos(10, {k.pointX, 300});
        EXPECT_FLOAT_EQ(c->getPositionX(), k.wantX) << k.facingLeft << " " << k.move << " " << k.pointX;
    }
}

TEST_F(CharacterTest, StandsOnTheGroundLineAnchoredAtItsFeet) {
    auto c = makeFighter(SkeletonType::ZombiePirate01);
    EXPECT_FLOAT_EQ(c->getPositionY(), 300.0f);
    EXPECT_EQ(c->getAnchorPoint(), eng::Vec2(0.5f, 0.0f));
    EXPECT_TRUE(c->isVulnerable());
    EXPECT_TRUE(c->isCountingHits());
    EXPECT_EQ(c->getAttackSound(), SoundUtils::kNoSound);
}

TEST_F(CharacterTest, HitTestNeedsAShownBoxAVulnerableTargetAndOverlap) {
    auto attacker = makeFighter(SkeletonType::ZombiePirate01);
    auto target = makeFighter(SkeletonType::ZombiePirate01);
    world.addEnemy(attacker, 600, false);
    world.addEnemy(target, 700, true);
    world.step();

    EXPECT_FALSE(attacker->checkTargetHit(target.get())) << "no attack box";
    EXPECT_EQ(target->offers, 0);

    attacker->strike(25);
    target->setVulnerable(false);
    EXPECT_FALSE(attacker->checkTargetHit(target.get()));
    EXPECT_EQ(target->offers, 0) << "an invulnerable target is not even asked";

    target->setVulnerable(true);
    EXPECT_TRUE(attacker->checkTargetHit(target.get()));
    ASSERT_EQ(target->blows.size(), 1u);
    EXPECT_EQ(target->blows[0].damage, 25);
    EXPECT_FALSE(attacker->checkTargetHit(target.get())) << "the same blow is refused by the target";

    attacker->faceLeft(); // the box is mirrored behind it now
    attacker->strike(25);
    EXPECT_FALSE(attacker->checkTargetHit(target.get()));
    attacker->setPositionX(800);
    EXPECT_TRUE(attacker->checkTargetHit(target.get())) << "facing the target from its other side";
}

TEST_F(CharacterTest, TargetThatShowsNoBodyBoxCannotBeHit) {
    auto attacker = makeFighter(SkeletonType::ZombiePirate01);
    auto ghost = makeFighter(SkeletonType::BloodEffect); // a skeleton without "body_box"
    world.addEnemy(attacker, 600, false);
    world.addEnemy(ghost, 650, true);
    world.step();
    EXPECT_EQ(ghost->getBodyRect().size.width, 0.0f);
    attacker->strike(25);
    EXPECT_TRUE(attacker->getAttackRange().containsPoint(ghost->getPosition()));
    EXPECT_FALSE(attacker->checkTargetHit(ghost.get()));
    EXPECT_EQ(ghost->offers, 0);
}

TEST_F(CharacterTest, SkeletonAdvancesOnlyInTheFightersUpdate) {
    auto c = makeFighter();
    world.getLayer()->addChild(c); // in the running scene, but not in the fight loop
    c->playAnimatedAttack("right_attack", false);
    world.step(30);
    EXPECT_EQ(test_support::trackTime(c->getSkeleton()), 0.0f) << "the scheduler must not advance it";

    // The box shows from 0.12 s: the update that reaches it sees it at once.
    c->update(0.13f);
    EXPECT_GT(c->getAttackRect().size.width, 0.0f);
    EXPECT_EQ(c->getHitIndex(), 1);
    c->onExit();
    c->onEnter(); // a thaw must not hand it back to the scheduler
    world.step(30);
    EXPECT_FLOAT_EQ(test_support::trackTime(c->getSkeleton()), 0.13f);
}

TEST_F(CharacterTest, LinkReadsNullOnceTheCharacterIsGone) {
    CharacterLink link;
    EXPECT_EQ(link.get(), nullptr);
    {
        auto c = makeFighter(SkeletonType::ZombiePirate01);
        link = c->getLink();
        EXPECT_EQ(link.get(), c.get());
    }
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_TRUE(link.isGone());
}

} // namespace
