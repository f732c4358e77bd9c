// Whole fights: every kind and boss, made the way the level catalog makes it, fights a
// scripted player who only blocks the way and attacks, until it dies. It must land a
// blow, take one, die and be taken out, never stand still for long and never leave
// the world once inside it. A seeded fight replays frame for frame, and the real
// fighter clears a small wave.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "data/level.h"
#include "data/wave.h"
#include "fighters/kunoichi.h"
#include "fighters/message_dispatcher.h"
#include "test_support/enemy_arena.h"

using test_support::BlowKind;
using test_support::EnemyArena;

namespace {

struct Subject {
    const char* name;
    int waveType;    // an EnemyParamType, or -1 for a boss
    bool upgraded;
    BossType boss;
};

const Subject kSubjects[] = {
    {"ZombiePirate01", 0, false, BossType::NoBoss}, {"ZombiePirate02", 1, true, BossType::NoBoss},
    {"SkeletonArcher", 2, false, BossType::NoBoss}, {"UpgradedGoblin", 3, true, BossType::NoBoss},
    {"Sahagin", 4, false, BossType::NoBoss},        {"Lamia", 5, false, BossType::NoBoss},
    {"Elemental", 6, false, BossType::NoBoss},      {"Hog", 7, false, BossType::NoBoss},
    {"IceLizard", 8, false, BossType::NoBoss},      {"Orge", 9, false, BossType::NoBoss},
    {"SahaginBoss", -1, false, BossType::Sahagin},  {"Harpy", -1, false, BossType::Harpy},
    {"LamiaBoss", -1, false, BossType::Lamia},      {"Fenrir", -1, false, BossType::Fenrir},
};

// points: closer than this she stands and strikes; just inside the near zone of the
// ranged kinds (from 240), whose bodies her blows (250 forward) then still reach.
constexpr float kReach = 255.0f;
constexpr float kChaseSpeed = 200.0f;   // points/s: it closes in on an enemy out of reach
constexpr int kStuckFrames = 8 * 60;    // no move and no state change for this long is standing still
constexpr int kFightFrames = 150 * 60;  // the longest fight

eng::RefPtr<Enemy> makeSubject(const Subject& s) {
    if (s.waveType < 0) {
        Level level;
        level.bossType = s.boss;
        eng::RefPtr<Boss> boss;
        level.getBossNode(boss);
        return boss;
    }
    Wave wave;
    // From outside the world on the right, half a second into the wave.
    wave.addParam({s.waveType, 1, 0.5f, s.upgraded, 0});
    EnemyList out;
    wave.getEnemies(out);
    return out.empty() ? nullptr : out[0];
}

class EnemyFightTest : public ::testing::TestWithParam<Subject> {};

TEST_P(EnemyFightTest, FightsToTheEndInsideTheWorld) {
    const Subject& subject = GetParam();
    EnemyArena arena(0x5eed + static_cast<std::uint64_t>(subject.waveType + 10 * static_cast<int>(subject.boss)));
    ASSERT_TRUE(arena.isReady()) << arena.getError();
    auto player = arena.addPlayer(1040, 10000000, 50);
    player->downTime = 1.0f; // knocked down, she lies a second

    eng::RefPtr<Enemy> e = makeSubject(subject);
    ASSERT_TRUE(e);
    if (auto boss = eng::dynamicRefCast<Boss>(e); boss && subject.waveType < 0) arena.setBoss(boss);
    else arena.addEnemy(e);
    player->autoAttack(0.7f, 0.15f, e->getMaxHp() / 10 + 1);

    bool tookBlow = false, landedBlow = false, removed = false, enteredInTime = false;
    int still = 0, longestStill = 0;
    float lastX = e->getPositionX();
    const State<Enemy>* lastState = nullptr;
    for (int frame = 0; frame < kFightFrames && !removed; ++frame) {
        // She blocks the way: faces the enemy and closes in only when it stands out of reach.
        player->faceTowards(e.get());
        const float gap = e->getBodyBox().getMidX() - player->getPositionX();
        if (e->hasEntered() && std::fabs(gap) > kReach) {
            const float x = player->getPositionX() + (gap > 0 ? kChaseSpeed : -kChaseSpeed) * EnemyArena::kDt;
            player->setPositionX(std::clamp(x, 100.0f, 1980.0f));
        }
        const int hp = e->getCurrentHp();
        arena.step();
        removed = !arena.contains(e.get());
        if (e->getCurrentHp() < hp) tookBlow = true;
        for (const auto& b : player->blows) landedBlow |= b.attacker == e.get();
        if (frame == 20 * 60) enteredInTime = e->hasEntered();
        if (removed) break;

        if (e->hasEntered()) {
            const eng::Rect body = e->getBodyBox();
            ASSERT_GE(body.getMinX(), -0.5f) << "frame " << frame;
            ASSERT_LE(body.getMaxX(), 2080.5f) << "frame " << frame;
        }
        const State<Enemy>* s = e->getStateMachine().getCurrentState();
        if (s == lastState && std::fabs(e->getPositionX() - lastX) < 0.01f) ++still;
        else still = 0;
        longestStill = std::max(longestStill, still);
        lastState = s;
        lastX = e->getPositionX();
    }
    EXPECT_TRUE(enteredInTime || removed) << "it came into the world";
    EXPECT_TRUE(landedBlow) << "it landed a blow";
    EXPECT_TRUE(tookBlow) << "it took a blow";
    EXPECT_TRUE(removed) << "it died and was taken out";
    EXPECT_TRUE(e->isDead());
    EXPECT_EQ(e->getCurrentHp(), 0);
    EXPECT_LT(longestStill, kStuckFrames) << "it never stands still for long";
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndBoss, EnemyFightTest, ::testing::ValuesIn(kSubjects),
                         [](const ::testing::TestParamInfo<Subject>& info) { return std::string(info.param.name); });

// A fingerprint of the whole fight, frame by frame: positions, hit points, states.
std::uint64_t replayFight(std::uint64_t seed, int frames) {
    EnemyArena arena(seed);
    EXPECT_TRUE(arena.isReady());
    if (!arena.isReady()) return 0;
    auto player = arena.addPlayer(1040, 10000000, 50);
    player->downTime = 1.0f;
    player->autoAttack(0.6f, 0.15f, 40, BlowKind{.blockable = true});
    Wave wave;
    wave.addParam({0, 1, 0.0f, false, 0});
    wave.addParam({3, 4, 1.0f, true, 0});
    wave.addParam({8, 0, 0.5f, false, 0});
    wave.addParam({9, 1, 2.0f, false, 0});
    EnemyList enemies;
    wave.getEnemies(enemies);
    for (const auto& e : enemies) arena.addEnemy(e);
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&](std::uint64_t v) { hash = (hash ^ v) * 1099511628211ULL; };
    for (int i = 0; i < frames; ++i) {
        arena.step();
        mix(static_cast<std::uint64_t>(std::lround(player->getCurrentHp())));
        for (const auto& e : enemies) {
            mix(static_cast<std::uint64_t>(std::lround(e->getPositionX() * 100.0f)));
            mix(static_cast<std::uint64_t>(e->getCurrentHp()));
            mix(reinterpret_cast<std::uintptr_t>(e->getStateMachine().getCurrentState()));
        }
    }
    return hash;
}

TEST(EnemyReplayTest, ASeededFightReplaysExactly) {
    const std::uint64_t first = replayFight(77, 900);
    const std::uint64_t again = replayFight(77, 900);
    const std::uint64_t other = replayFight(78, 900);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other) << "the seed matters";
}

// The real fighter, pressing attack and facing the nearest enemy, clears a wave of
// three zombie pirates; each one she kills is taken out and forgotten by her.
TEST(EnemyKunoichiTest, KunoichiClearsASmallWave) {
    EnemyArena arena(5);
    ASSERT_TRUE(arena.isReady()) << arena.getError();
    auto kunoichi = Kunoichi::create();
    ASSERT_TRUE(kunoichi);
    kunoichi->increaseHpValue(1000000); // she must outlast them
    arena.setPlayer(kunoichi, 1040);
    Wave wave;
    wave.addParam({0, 0, 0.0f, false, 0});
    wave.addParam({0, 1, 1.0f, false, 0});
    wave.addParam({0, 1, 3.0f, false, 0});
    EnemyList enemies;
    wave.getEnemies(enemies);
    ASSERT_EQ(enemies.size(), 3u);
    for (const auto& e : enemies) arena.addEnemy(e);
    const int hp = kunoichi->getCurrentHp();
    auto& dispatcher = MessageDispatcher::getInstance();
    for (int frame = 0; frame < 120 * 60 && arena.getEnemyCount() > 0; ++frame) {
        const Enemy* nearest = nullptr;
        for (const auto& e : enemies)
            if (arena.contains(e.get()) && e->hasEntered() &&
                (!nearest || std::fabs(e->getPositionX() - kunoichi->getPositionX()) <
                                 std::fabs(nearest->getPositionX() - kunoichi->getPositionX())))
                nearest = e.get();
        if (nearest && kunoichi->getCurrentAttack() == PlayerAttackType::NoAttack)
            kunoichi->setFacing(nearest->getPositionX() >= kunoichi->getPositionX() ? Character::kFacingRight
                                                                                     : Character::kFacingLeft);
        if (frame % 6 == 0) dispatcher.discharge(kunoichi.get(), MessageType::AttackPress);
        arena.step();
    }
    EXPECT_EQ(arena.getEnemyCount(), 0u) << "all three died and were taken out";
    EXPECT_EQ(arena.removed.size(), 3u);
    EXPECT_LT(kunoichi->getCurrentHp(), hp) << "they hurt her";
    EXPECT_EQ(kunoichi->getAttackerCount(), 0u) << "she remembers none of them";
}

} // namespace
