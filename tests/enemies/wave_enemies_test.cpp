// Waves and boss levels make real enemies: each wave entry its kind, placed, timed and
// flagged as the entry says; each boss type its boss; the mini-bosses in both roles.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <typeinfo>

#include "data/enemy_param.h"
#include "data/level.h"
#include "data/level_manager.h"
#include "data/skeleton_manager.h"
#include "data/stats_manager.h"
#include "data/zone.h"
#include "enemies/elemental.h"
#include "enemies/enemy_move_states.h"
#include "enemies/fenrir.h"
#include "enemies/goblin.h"
#include "enemies/harpy.h"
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
#include "test_support/enemy_arena.h"

using test_support::EnemyArena;

namespace {

class WaveEnemiesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(arena.isReady()) << arena.getError(); }

    static Wave waveOf(std::initializer_list<EnemyParam> params) {
        Wave w;
        for (const EnemyParam& p : params) w.addParam(p);
        return w;
    }
    static EnemyList make(const Wave& w) {
        EnemyList out;
        w.getEnemies(out);
        return out;
    }
    static int hpOf(EnemyStatsType t) { return StatsManager::getInstance().getEnemyStats(t).getInt("HP", 0); }

    EnemyArena arena;
};

TEST_F(WaveEnemiesTest, EachEntryMakesItsKind) {
    struct Case {
        int type;
        bool isUpgrade;
        const std::type_info& kind;
        EnemyStatsType stats;
    };
    using T = EnemyStatsType;
    const Case cases[] = {
        {0, false, typeid(ZombiePirate01), T::ZombiePirate01}, {0, true, typeid(ZombiePirate01), T::ZombiePirate01Upgraded},
        {1, false, typeid(ZombiePirate02), T::ZombiePirate02}, {1, true, typeid(ZombiePirate02), T::ZombiePirate02Upgraded},
        {2, false, typeid(SkeletonArcher), T::SkeletonArcher}, {2, true, typeid(SkeletonArcher), T::SkeletonArcherUpgraded},
        {3, false, typeid(Goblin), T::Goblin},                 {3, true, typeid(Goblin), T::GoblinUpgraded},
        {4, false, typeid(Sahagin), T::Sahagin},               {4, true, typeid(Sahagin), T::SahaginUpgraded},
        {5, false, typeid(Lamia), T::Lamia},                   {5, true, typeid(Lamia), T::LamiaBoss},
        {6, false, typeid(Elemental), T::Elemental},           {7, false, typeid(Hog), T::Hog},
        {8, false, typeid(IceLizard), T::IceLizard},           {9, false, typeid(Orge), T::Orge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.isUpgrade ? " upgraded" : ""));
        const EnemyList out = make(waveOf({{c.type, 1, 2.5f, c.isUpgrade, 4}}));
        ASSERT_EQ(out.size(), 1u);
        const Enemy& e = *out[0];
        EXPECT_EQ(typeid(e), c.kind);
        EXPECT_EQ(e.getMaxHp(), hpOf(c.stats));
        EXPECT_EQ(e.getSpawnDelay(), 2.5f);
        EXPECT_EQ(e.getDropItem(), 4);
        EXPECT_EQ(e.getSpawnPosition(), 1);
        EXPECT_EQ(e.getPositionX(), 2480.0f);
        EXPECT_EQ(out[0]->getReferenceCount(), 1) << "handed out owned by the list alone";
        if (const auto* sahagin = dynamic_cast<const Sahagin*>(&e)) {
            EXPECT_FALSE(sahagin->isBoss()) << "a wave's Sahagin is never the boss variant";
            EXPECT_EQ(sahagin->isUpgraded(), c.isUpgrade);
        }
        if (const auto* lamia = dynamic_cast<const Lamia*>(&e)) {
            EXPECT_EQ(lamia->isBoss(), c.isUpgrade);
        }
    }
}

TEST_F(WaveEnemiesTest, UnknownKindsAreSkippedInOrder) {
    const EnemyList out = make(waveOf({{12, 0, 0, false, 0}, {3, 0, 1, false, 0}, {-1, 0, 0, false, 0},
                                       {0, 1, 2, false, 0}}));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(typeid(*out[0]), typeid(Goblin));
    EXPECT_EQ(typeid(*out[1]), typeid(ZombiePirate01));
}

TEST_F(WaveEnemiesTest, EntryPositions) {
    struct Case {
        int position;
        float x;        // where it is made
        int recorded;   // its spawn position
    };
    const Case cases[] = {{0, -400, 0}, {1, 2480, 1}, {2, -400, 2}, {3, -400, 3}, {4, -400, 4}, {7, 0, 0}, {-2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const EnemyList out = make(waveOf({{0, c.position, 0, false, 0}}));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0]->getPositionX(), c.x);
        EXPECT_EQ(out[0]->getSpawnPosition(), c.recorded);
    }
}

TEST_F(WaveEnemiesTest, EntrancesTakeKindsThatHaveOneToTheirPlace) {
    auto player = arena.addPlayer(900);
    player->setVulnerable(false); // they stand where they arrive
    arena.step();                 // her body box, from her pose
    const float centre = player->getBodyBox().getMidX();
    struct Case {
        int type;
        int position;
        float x; // after the first active frame
    };
    const Case cases[] = {
        {3, 2, 1040},          // a Goblin to the world's centre
        {3, 3, centre - 400},  // 400 left of the player
        {3, 4, centre + 400},  // 400 right of the player
        {6, 4, centre + 400},  // an Elemental too
        {7, 3, centre - 400},  // a Hog
        {2, 2, 1040},          // a SkeletonArcher
        {0, 4, -400},          // a ZombiePirate01 has no entrance: it walks in from the left
        {8, 2, -400},          // nor has an IceLizard
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " position " << c.position);
        EnemyList out = make(waveOf({{c.type, c.position, 0, false, 0}}));
        ASSERT_EQ(out.size(), 1u);
        arena.addEnemy(out[0]);
        arena.step();
        EXPECT_NEAR(out[0]->getPositionX(), c.x, 2.0f) << "her body sways a little as she idles";
        const bool entrance = out[0]->isInState(EnemyAppear::getInstance());
        EXPECT_EQ(entrance, c.type == 3 || c.type == 6 || c.type == 7 || c.type == 2);
        out[0]->die();
        ASSERT_TRUE(arena.stepUntil([&] { return !arena.contains(out[0].get()); }, 200));
    }
}

TEST_F(WaveEnemiesTest, AnUpgradedLamiaInAWaveIsTheBossVariantWithoutABar) {
    auto player = arena.addPlayer(1600, 100000, 50);
    for (bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded);
        EnemyList out = make(waveOf({{5, 0, 0, upgraded, 0}}));
        ASSERT_EQ(out.size(), 1u);
        auto* lamia = dynamic_cast<Lamia*>(out[0].get());
        ASSERT_TRUE(lamia);
        EXPECT_EQ(lamia->getMaxHp(), hpOf(upgraded ? EnemyStatsType::LamiaBoss : EnemyStatsType::Lamia));
        EXPECT_TRUE(lamia->isMiniBoss());
        arena.addEnemy(out[0]);
        arena.step();
        EXPECT_EQ(lamia->getHpBar() != nullptr, !upgraded) << "HP 1600 against ATK 50: a bar unless the boss variant";
        const eng::Skin* skin = lamia->getSkeleton()->getSkeleton().getSkin();
        EXPECT_EQ(skin->name, SkeletonManager::getInstance().getSkins(SkeletonType::Lamia)[0]);
        lamia->die();
        ASSERT_TRUE(arena.stepUntil([&] { return !arena.contains(lamia); }, 300));
    }
}

TEST_F(WaveEnemiesTest, EachLevelBoss) {
    struct Case {
        BossType type;
        const std::type_info& kind;
        EnemyStatsType stats;
        bool miniBoss;
    };
    const Case cases[] = {
        {BossType::Sahagin, typeid(Sahagin), EnemyStatsType::SahaginBoss, true},
        {BossType::Harpy, typeid(Harpy), EnemyStatsType::Harpy, false},
        {BossType::Lamia, typeid(Lamia), EnemyStatsType::LamiaBoss, true},
        {BossType::Fenrir, typeid(Fenrir), EnemyStatsType::Fenrir, false},
    };
    arena.addPlayer(1040, 100000, 1); // ATK 1: a bar would show, were bosses to have one
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Level level;
        level.bossType = c.type;
        eng::RefPtr<Boss> boss;
        level.getBossNode(boss);
        ASSERT_TRUE(boss);
        EXPECT_EQ(typeid(*boss), c.kind);
        EXPECT_EQ(boss->getMaxHp(), hpOf(c.stats));
        EXPECT_EQ(boss->getPositionX(), 2480.0f);
        EXPECT_EQ(boss->isMiniBoss(), c.miniBoss);
        EXPECT_FALSE(boss->needHpBar()) << "without a target";
        boss->setTarget(arena.getPlayer());
        EXPECT_FALSE(boss->needHpBar()) << "its HP shows in the boss bar";
    }
    Level none;
    eng::RefPtr<Boss> boss;
    none.getBossNode(boss);
    EXPECT_FALSE(boss);
}

TEST_F(WaveEnemiesTest, TheLevelBossSahaginIsUpgraded) {
    Level level;
    level.bossType = BossType::Sahagin;
    eng::RefPtr<Boss> boss;
    level.getBossNode(boss);
    auto* sahagin = dynamic_cast<Sahagin*>(boss.get());
    ASSERT_TRUE(sahagin);
    EXPECT_TRUE(sahagin->isBoss());
    EXPECT_TRUE(sahagin->isUpgraded());
    EXPECT_EQ(sahagin->getSkeleton()->getSkeleton().getSkin()->name,
              SkeletonManager::getInstance().getSkins(SkeletonType::Sahagin)[1]);
}

TEST_F(WaveEnemiesTest, TheDefaultLevelMakesItsTenEnemies) {
    Level level = LevelManager::makeDefaultLevel();
    EnemyList out;
    level.getNextEnemies(out);
    ASSERT_EQ(out.size(), 10u);
    const std::set<const std::type_info*> kinds = {&typeid(ZombiePirate01), &typeid(ZombiePirate02),
                                                   &typeid(SkeletonArcher), &typeid(Goblin), &typeid(Sahagin)};
    for (const auto& e : out) {
        EXPECT_TRUE(kinds.count(&typeid(*e))) << typeid(*e).name();
        EXPECT_TRUE(e->getPositionX() == -400.0f || e->getPositionX() == 2480.0f);
        EXPECT_EQ(e->getSpawnDelay(), static_cast<float>(static_cast<int>(e->getSpawnDelay())));
        EXPECT_LE(e->getSpawnDelay(), 10.0f);
        EXPECT_FALSE(e->isUpgraded());
    }
    EnemyList after;
    level.getNextEnemies(after);
    EXPECT_TRUE(after.empty()) << "one wave";
}

// Every shipped wave entry names a kind that is made, and every boss level its boss.
TEST_F(WaveEnemiesTest, EveryShippedLevelMakesAllItsEnemies) {
    LevelManager& levels = LevelManager::getInstance();
    levels.unload();
    levels.load();
    ASSERT_TRUE(levels.isLoaded());
    int made = 0, entries = 0;
    for (unsigned z = 0; levels.setCurrentZone(z); ++z) {
        Zone* zone = levels.getCurrentZone();
        for (unsigned l = 0; zone->setCurrentLevel(l); ++l) {
            Level* level = zone->getCurrentLevel();
            SCOPED_TRACE(testing::Message() << "zone " << z << " level " << l);
            entries += level->getEnemyTotal();
            for (EnemyList wave; level->getCurrentWave() + 1 < static_cast<int>(level->waves.size()); wave.clear()) {
                level->getNextEnemies(wave);
                made += static_cast<int>(wave.size());
            }
            eng::RefPtr<Boss> boss;
            level->getBossNode(boss);
            EXPECT_EQ(boss != nullptr, isBossLevel(level->bossType));
        }
    }
    EXPECT_GT(entries, 0);
    EXPECT_EQ(made, entries);
    levels.unload();
}

} // namespace
