// The eight regular kinds and the two mini-bosses as wave enemies: their settings,
// sounds and abilities, the upgraded variants, the attack slides, and the
// Elemental's ice strike 400 points ahead of it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "data/skeleton_manager.h"
#include "data/stats.h"
#include "data/stats_manager.h"
#include "enemies/elemental.h"
#include "enemies/enemy_attack_states.h"
#include "enemies/enemy_hit_states.h"
#include "enemies/enemy_idle.h"
#include "enemies/enemy_move_states.h"
#include "enemies/goblin.h"
#include "enemies/hog.h"
#include "enemies/ice_lizard.h"
#include "enemies/lamia.h"
#include "enemies/orge.h"
#include "enemies/sahagin.h"
#include "enemies/skeleton_archer.h"
#include "enemies/zombie_pirate01.h"
#include "enemies/zombie_pirate02.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_node.h"
#include "fighters/message_dispatcher.h"
#include "test_support/enemy_arena.h"
#include "test_support/skeleton_probe.h"

using test_support::BlowKind;
using test_support::EnemyArena;

namespace {

using Sounds = std::map<EnemySFXType, std::string>;
using Maker = std::function<eng::RefPtr<Enemy>(bool upgraded)>;

struct KindCase {
    const char* name;
    Maker make;
    SkeletonType skeleton;
    EnemyStatsType stats, upgradedStats;
    bool entrance; // first state EnemyAppear, otherwise EnemyIdle
    bool canDefend, canBlow, canBeAttacked;
    EnemyAttackType fallAttack; // the attack during which its blows knock down
    float fallStart, fallEnd;
    Enemy::Ranges ranges; // as set up, before the 0.8 scale
    Sounds sounds;
};

const Enemy::Ranges kNoRanges{};

std::vector<KindCase> kindCases() {
    using A = EnemyAttackType;
    using S = EnemySFXType;
    using T = EnemyStatsType;
    const eng::Rect none;
    return {
        {"ZombiePirate01", [](bool u) { return ZombiePirate01::create(u); }, SkeletonType::ZombiePirate01,
         T::ZombiePirate01, T::ZombiePirate01Upgraded, false, true, true, true, A::Charge, 0.3f, 0.6f,
         {{-75, 0, 150, 300}, {75, 0, 150, 300}, none, none},
         {{S::Attack, "mz1.mp3"}, {S::Attacked, "mz2.mp3"}, {S::Fall, "mz3.mp3"}, {S::Die02, "mz4.mp3"},
          {S::Defend, "mz5.mp3"}}},
        {"ZombiePirate02", [](bool u) { return ZombiePirate02::create(u); }, SkeletonType::ZombiePirate02,
         T::ZombiePirate02, T::ZombiePirate02Upgraded, false, true, true, true, A::Charge, 0.16f, 0.46f,
         {{-100, 0, 200, 300}, {100, 0, 200, 300}, none, none},
         {{S::Attack, "mz6.mp3"}, {S::Attacked, "mz7.mp3"}, {S::Fall, "mz8.mp3"}, {S::Die02, "mz9.mp3"},
          {S::Defend, "mz10.mp3"}}},
        {"SkeletonArcher", [](bool u) { return SkeletonArcher::create(u); }, SkeletonType::SkeletonArcher,
         T::SkeletonArcher, T::SkeletonArcherUpgraded, true, false, false, true, A::Charge, 0.1f, 0.83f,
         {{-300, 0, 600, 300}, {300, 0, 300, 300}, none, none},
         {{S::Attack, "ms7.mp3"}, {S::Die01, "ms8.mp3"}, {S::Die02, "ms9.mp3"}, {S::Appear, "ms10.mp3"}}},
        {"Goblin", [](bool u) { return Goblin::create(u); }, SkeletonType::Goblin, T::Goblin, T::GoblinUpgraded,
         true, false, true, true, A::Charge, 0.1f, 0.7f, {{-150, 0, 300, 300}, {150, 0, 150, 300}, none, none},
         {{S::Attack, "mg1.mp3"}, {S::Attacked, "mg2.mp3"}, {S::Fall, "mg3.mp3"}, {S::Die02, "mg4.mp3"},
          {S::Appear, "mg1.mp3"}}},
        {"Elemental", [](bool u) { return Elemental::create(u); }, SkeletonType::Elemental, T::Elemental,
         T::Elemental, true, false, false, true, A::Near, 0.1f, 0.7f,
         {{-300, 0, 600, 300}, {300, 0, 200, 300}, none, none},
         {{S::Attack, "mf1.mp3"}, {S::Attacked, "mf3.mp3"}, {S::Fall, "mf4.mp3"}, {S::Die01, "mf5.mp3"},
          {S::Die02, "mf6.mp3"}, {S::Appear, "mf2.mp3"}}},
        {"Hog", [](bool u) { return Hog::create(u); }, SkeletonType::Hog, T::Hog, T::Hog, true, false, true, true,
         A::Charge, 0.1f, 0.73f, {{-75, 0, 150, 300}, {75, 0, 150, 300}, none, none},
         {{S::Attack, "mh1.mp3"}, {S::AttackCounter, "mh2.mp3"}, {S::Fall, "mh3.mp3"}, {S::Die01, "mh4.mp3"},
          {S::Die02, "mh4.mp3"}, {S::Appear, "mh3.mp3"}}},
        {"IceLizard", [](bool u) { return IceLizard::create(u); }, SkeletonType::IceLizard, T::IceLizard,
         T::IceLizard, false, true, true, true, A::Medium, 0.1f, 0.73f,
         {{-75, 0, 150, 300}, {75, 0, 150, 300}, {225, 0, 150, 300}, {375, 0, 150, 300}},
         {{S::Attack, "mi1.mp3"}, {S::AttackMedium, "mi4.mp3"}, {S::AttackFar, "mi5.mp3"}, {S::Fall, "mi2.mp3"},
          {S::Die01, "mi2.mp3"}, {S::Die02, "mi2.mp3"}}},
        {"Orge", [](bool u) { return Orge::create(u); }, SkeletonType::Orge, T::Orge, T::Orge, false, true, true,
         true, A::Charge, 0.13f, 0.43f, {{-100, 0, 200, 300}, {100, 0, 200, 300}, none, none},
         {{S::Attack, "mo1.mp3"}, {S::AttackCounter, "mo4.mp3"}, {S::Fall, "mo2.mp3"}, {S::Die02, "mz9.mp3"},
          {S::Defend, "mz10.mp3"}}},
        // The mini-bosses in a wave: upgraded makes the Lamia the boss variant.
        {"Lamia", [](bool u) { return Lamia::create(u); }, SkeletonType::Lamia, T::Lamia, T::LamiaBoss, false,
         false, true, false, A::Far, 0.1f, 0.73f, {{-100, 0, 200, 300}, {100, 0, 200, 300}, none, {300, 0, 200, 300}},
         {{S::Attack, "ml1.mp3"}, {S::AttackFar, "ml4.mp3"}, {S::AttackCharge, "ml2.mp3"},
          {S::AttackCounter, "ml3.mp3"}, {S::Die01, "ml6.mp3"}, {S::Die02, "ml7.mp3"}}},
        {"Sahagin", [](bool u) { return Sahagin::create(u, false); }, SkeletonType::Sahagin, T::Sahagin,
         T::SahaginUpgraded, false, true, true, true, A::Charge, 0.1f, 0.56f,
         {{-125, 0, 250, 300}, {125, 0, 250, 300}, none, none},
         {{S::AttackCharge, "ms1.mp3"}, {S::Die01, "ms2.mp3"}, {S::Die02, "ms3.mp3"}}},
    };
}

eng::Rect scaled(eng::Rect r) {
    return {r.origin.x * 0.8f, r.origin.y * 0.8f, r.size.width * 0.8f, r.size.height * 0.8f};
}

class EnemyKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(arena.isReady()) << arena.getError();
        player = arena.addPlayer(1400);
        arena.enemiesHitPlayer = false;
        arena.playerHitsEnemies = false;
    }
    void placePlayerAt(const Enemy& e, float d) {
        const float offset = player->getBodyBox().getMidX() - player->getPositionX();
        player->setPositionX(e.getPositionX() + d - offset);
    }
    void removeEnemy(Enemy& e) {
        e.die();
        arena.stepUntil([&] { return !arena.contains(&e); }, 300);
    }
    // Starts an attack as a plan would, whatever the zone.
    static void startAttack(Enemy& e, State<Enemy>* state, EnemyAttackType type) {
        e.changeState(state);
        e.setCurrentAttack(type);
    }

    EnemyArena arena;
    eng::RefPtr<test_support::ScriptedPlayer> player;
};

TEST_F(EnemyKindsTest, SettingsOfEachKind) {
    const auto& stats = StatsManager::getInstance();
    for (const KindCase& c : kindCases()) {
        for (bool upgraded : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (upgraded ? " upgraded" : ""));
            player->setVulnerable(false); // they stand where they are put
            eng::RefPtr<Enemy> e = c.make(upgraded);
            ASSERT_TRUE(e);
            const Stats& s = stats.getEnemyStats(upgraded ? c.upgradedStats : c.stats);
            EXPECT_EQ(e->getSkeletonType(), c.skeleton);
            EXPECT_EQ(e->getMaxHp(), s.getInt("HP", 0));
            EXPECT_EQ(e->getBaseAtk(), s.getInt("ATK", 0));
            EXPECT_EQ(e->getGold(), s.getInt("Gold", 0));
            EXPECT_EQ(e->getIdleBeforeAttack(), s.getFloat("IdleBeforeAttack", 0));
            EXPECT_EQ(e->canDefend(), c.canDefend);
            EXPECT_EQ(e->getBlockEffect() != nullptr, c.canDefend);
            EXPECT_EQ(e->canBlow(), c.canBlow);
            EXPECT_EQ(e->getBlowEffect() != nullptr, c.canBlow);
            EXPECT_EQ(e->canBeAttacked(), c.canBeAttacked);
            EXPECT_TRUE(e->getBloodEffect()) << "every kind bleeds";
            EXPECT_EQ(e->getFallMoveStart(), c.fallStart);
            EXPECT_EQ(e->getFallMoveEnd(), c.fallEnd);
            for (int t = 0; t <= 11; ++t) {
                const auto type = static_cast<EnemySFXType>(t);
                const auto it = c.sounds.find(type);
                const char* file = e->getSFX(type);
                EXPECT_EQ(file ? std::string(file) : std::string(), it == c.sounds.end() ? "" : it->second)
                    << "sound " << t;
            }
            for (int a = 0; a <= 5; ++a) {
                const auto attack = static_cast<EnemyAttackType>(a);
                e->setCurrentAttack(attack);
                EXPECT_EQ(e->isFallAttacking(), attack == c.fallAttack) << "attack " << a;
            }
            e->setCurrentAttack(EnemyAttackType::None);

            arena.addEnemy(e, 1000);
            arena.step();
            const State<Enemy>* first =
                c.entrance ? static_cast<State<Enemy>*>(EnemyAppear::getInstance()) : EnemyIdle::getInstance();
            EXPECT_EQ(e->getStateMachine().getCurrentState(), first);
            EXPECT_EQ(e->getRanges().contact, scaled(c.ranges.contact));
            EXPECT_EQ(e->getRanges().near, scaled(c.ranges.near));
            EXPECT_EQ(e->getRanges().medium, scaled(c.ranges.medium));
            EXPECT_EQ(e->getRanges().far, scaled(c.ranges.far));
            removeEnemy(*e);
        }
    }
}

TEST_F(EnemyKindsTest, UpgradedKindsWearTheirSecondSkin) {
    const auto& skins = SkeletonManager::getInstance();
    for (const KindCase& c : kindCases()) {
        if (c.skeleton == SkeletonType::Lamia) continue; // its flag is the boss flag: always the first skin
        SCOPED_TRACE(c.name);
        for (bool upgraded : {false, true}) {
            eng::RefPtr<Enemy> e = c.make(upgraded);
            ASSERT_TRUE(e);
            const eng::Skin* skin = e->getSkeleton()->getSkeleton().getSkin();
            ASSERT_TRUE(skin);
            EXPECT_EQ(skin->name, skins.getSkins(c.skeleton)[upgraded ? 1 : 0]);
        }
    }
    auto lamia = Lamia::create(true);
    EXPECT_EQ(lamia->getSkeleton()->getSkeleton().getSkin()->name, skins.getSkins(SkeletonType::Lamia)[0]);
}

TEST_F(EnemyKindsTest, NearAttackAnimationOfUpgradedGoblinAndArcher) {
    struct Case {
        const char* name;
        Maker make;
        bool upgraded;
        const char* anim;
    };
    const Case cases[] = {
        {"goblin", [](bool u) { return Goblin::create(u); }, false, "attack"},
        {"upgraded goblin", [](bool u) { return Goblin::create(u); }, true, "attack02"},
        {"upgraded archer", [](bool u) { return SkeletonArcher::create(u); }, true, "attack02"},
        {"upgraded zombie pirate", [](bool u) { return ZombiePirate01::create(u); }, true, "attack"},
        {"upgraded sahagin", [](bool u) { return Sahagin::create(u, false); }, true, "attack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<Enemy> e = c.make(c.upgraded);
        player->setVulnerable(false);
        arena.addEnemy(e, 1000);
        arena.stepUntil([&] { return e->isInState(EnemyIdle::getInstance()); });
        const eng::Rect near = e->getRanges().near;
        placePlayerAt(*e, near.getMidX());
        ASSERT_TRUE(e->startPlannedAttack(1));
        EXPECT_EQ(e->getCurrentAttack(), EnemyAttackType::Near);
        arena.step();
        EXPECT_EQ(test_support::currentAnimation(e->getSkeleton()), c.anim);
        removeEnemy(*e);
    }
}

TEST_F(EnemyKindsTest, ElementalsIceStrikesFourHundredPointsAhead) {
    auto e = Elemental::create(false);
    player->setVulnerable(false);
    arena.addEnemy(e, 1000);
    arena.stepUntil([&] { return e->isInState(EnemyIdle::getInstance()); });
    EXPECT_EQ(e->getIceEffect()->getPositionX(), 400.0f);
    arena.enemiesHitPlayer = true;
    player->setVulnerable(true);
    placePlayerAt(*e, 380); // where the ice bursts, at the far end of its near zone (240 to 400)
    arena.takeSounds();
    ASSERT_TRUE(e->startPlannedAttack(1));
    int frames = 0;
    ASSERT_TRUE(arena.stepUntil([&] { return ++frames, !player->blows.empty(); }, 120));
    EXPECT_NEAR(frames * EnemyArena::kDt, 0.96 + 0.12, 0.05) << "the ice's box is up 0.12 s after it bursts";
    EXPECT_EQ(player->blows[0].attacker, e.get());
    EXPECT_TRUE(player->blows[0].fall) << "the ice knocks down";
    EXPECT_EQ(player->blows[0].hitIndex, 1);
    EXPECT_EQ(test_support::currentAnimation(e->getIceEffect()), "special_attack");
    const auto sounds = arena.takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "bb27.mp3"), sounds.end());
    const eng::Rect range = e->getAttackRange();
    EXPECT_GT(range.getMinX() - e->getPositionX(), 150.0f) << "nothing near the Elemental itself";
    arena.step(60);
    EXPECT_EQ(player->blows.size(), 1u) << "one burst, one blow";
}

TEST_F(EnemyKindsTest, ElementalFacingLeftStrikesToItsLeft) {
    auto e = Elemental::create(false);
    player->setVulnerable(false);
    arena.addEnemy(e, 1600);
    arena.stepUntil([&] { return e->isInState(EnemyIdle::getInstance()); });
    arena.enemiesHitPlayer = true;
    player->setVulnerable(true);
    placePlayerAt(*e, -380);
    ASSERT_TRUE(e->startPlannedAttack(1));
    EXPECT_FALSE(e->isFacingRight());
    EXPECT_TRUE(arena.stepUntil([&] { return !player->blows.empty(); }, 120));
}

TEST_F(EnemyKindsTest, ElementalCutShortBeforeTheBurstShowsNoIce) {
    auto e = Elemental::create(false);
    player->setVulnerable(false);
    arena.addEnemy(e, 1000);
    arena.stepUntil([&] { return e->isInState(EnemyIdle::getInstance()); });
    arena.enemiesHitPlayer = true;
    player->setVulnerable(true);
    placePlayerAt(*e, 380);
    ASSERT_TRUE(e->startPlannedAttack(1));
    arena.stepSeconds(0.5f);
    arena.takeSounds();
    // A charge blow staggers it.
    player->strike(10, BlowKind{.hurt = true, .special = true});
    MessageDispatcher::getInstance().discharge(e.get(), MessageType::TargetHit, player.get());
    player->endStrike();
    ASSERT_TRUE(e->isInState(EnemyAttacked::getInstance()));
    EXPECT_FALSE(e->isScheduled(Elemental::kIceKey));
    player->setVulnerable(false); // no new attack
    arena.stepSeconds(1.5f);
    const auto sounds = arena.takeSounds();
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "bb27.mp3"), sounds.end());
    EXPECT_EQ(test_support::currentAnimation(e->getIceEffect()), "");
    EXPECT_TRUE(player->blows.empty());
}

// Where an attack slides the kind: total backward and forward motion over the
// attack, at the speed the kind's stats give (or one set here).
TEST_F(EnemyKindsTest, AttackSlides) {
    struct Case {
        const char* name;
        Maker make;
        const char* speedKey; // replaced by `speed` when set
        int speed;            // -1: the shipped value
        State<Enemy>* state;
        EnemyAttackType attack;
        float backward, forward; // expected points
        float backEndsBy;        // seconds: the backward slide is over by then
    };
    const float fps = 60.0f;
    const Case cases[] = {
        // Orge: back 0.1-0.3 s, no forward slide.
        {"orge counter", [](bool) { return Orge::create(false); }, "CounterAttackMove", 200,
         EnemyAttackCounter::getInstance(), EnemyAttackType::Counter, 0.2f * 200, 0.0f, 0.35f},
        // Hog: back 0-0.33 s, then forward 1.1-1.36 s.
        {"hog counter", [](bool) { return Hog::create(false); }, "CounterAttackMove", 260,
         EnemyAttackCounter::getInstance(), EnemyAttackType::Counter, 0.33f * 260, 0.26f * 260, 0.4f},
        {"hog counter at speed 0", [](bool) { return Hog::create(false); }, "CounterAttackMove", 0,
         EnemyAttackCounter::getInstance(), EnemyAttackType::Counter, 0.0f, 0.0f, 0.4f},
        // IceLizard: medium lunge 0.83-1.16 s, far lunge 1.0-1.23 s.
        {"ice lizard medium", [](bool) { return IceLizard::create(false); }, "MediumAttackMove", 300,
         EnemyAttackMedium::getInstance(), EnemyAttackType::Medium, 0.0f, 0.33f * 300, 0.1f},
        {"ice lizard far", [](bool) { return IceLizard::create(false); }, "FarAttackMove", 420,
         EnemyAttackFar::getInstance(), EnemyAttackType::Far, 0.0f, 0.23f * 420, 0.1f},
        // Lamia: back 0-0.2 s, forward 1.2-1.4 s: 30 points each at 150.
        {"lamia counter", [](bool) { return Lamia::create(false); }, "CounterAttackMove", 150,
         EnemyAttackCounter::getInstance(), EnemyAttackType::Counter, 30.0f, 30.0f, 0.25f},
        // No slides.
        {"zombie pirate near", [](bool) { return ZombiePirate01::create(false); }, nullptr, -1,
         EnemyAttack01::getInstance(), EnemyAttackType::Near, 0.0f, 0.0f, 0.1f},
        {"orge near", [](bool) { return Orge::create(false); }, nullptr, -1, EnemyAttack01::getInstance(),
         EnemyAttackType::Near, 0.0f, 0.0f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RefPtr<Enemy> e = c.make(false);
        ASSERT_TRUE(e);
        if (c.speedKey) {
            Stats stats = StatsManager::getInstance().getEnemyStats(
                static_cast<EnemyStatsType>(0)); // any record; the slide speed is what matters
            stats.addValue(c.speedKey, std::to_string(c.speed));
            e->loadStats(stats);
        }
        player->setVulnerable(false);
        arena.addEnemy(e, 1000);
        arena.stepUntil([&] { return e->isInState(EnemyIdle::getInstance()); });
        const float x0 = e->getPositionX();
        startAttack(*e, c.state, c.attack);
        EXPECT_TRUE(e->isFacingRight()) << "it faces the player";
        arena.step(static_cast<int>(c.backEndsBy * fps));
        const float afterBack = e->getPositionX();
        ASSERT_TRUE(arena.stepUntil([&] { return e->isInState(EnemyIdle::getInstance()); }, 300));
        const float tolerance = 0.03f * std::max(1.0f, static_cast<float>(c.speed)) + 0.01f;
        EXPECT_NEAR(x0 - afterBack, c.backward, tolerance);
        EXPECT_NEAR(e->getPositionX() - afterBack, c.forward, tolerance);
        removeEnemy(*e);
    }
}

TEST_F(EnemyKindsTest, ArcherDyingByDie01EndsWithItsAnimation) {
    auto e = SkeletonArcher::create(false);
    player->setVulnerable(false);
    arena.addEnemy(e, 1000);
    arena.step();
    e->changeState(EnemyDie01::getInstance());
    int frames = 0;
    ASSERT_TRUE(arena.stepUntil([&] { return ++frames, !arena.contains(e.get()); }, 200));
    EXPECT_NEAR(frames * EnemyArena::kDt, 1.4, 0.05) << "die01 lasts 1.4 s";
}

} // namespace
