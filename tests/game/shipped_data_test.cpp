// The data shipped in assets/: loads it the way the launch does and checks its shape.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/catalog_loader.h"
#include "data/enemy_param.h"
#include "data/level_manager.h"
#include "data/shop_manager.h"
#include "data/stats_manager.h"
#include "test_support/catalog_fixture.h"

namespace {

// Fixture for the tests below. Each test gets its own fixture object, so SetUp loads the shipped
// data again before every test body, and the bodies then read it through the managers' singletons.
class ShippedDataTest : public test_support::CatalogTest {
protected:
    // The base class sets up first, then the asset root is pointed at the source tree's assets
    // folder, and the loads come last. A non-empty error text from the catalogs is a fatal failure
    // here, which makes gtest skip the test body, so the tests can index into zones and items
    // without checking the load themselves.
    void SetUp() override {
        CatalogTest::SetUp();
        useAssets(std::string(KUNOICHI_SOURCE_DIR) + "/assets");
        StatsManager::getInstance().load(true);
        const std::string error = loadDataCatalogs();
        ASSERT_EQ(error, "");
    }
    static const StatsManager& stats() { return StatsManager::getInstance(); }
    static const std::vector<Zone>& zones() { return LevelManager::getInstance().getZones(); }
};

} // namespace

TEST_F(ShippedDataTest, StatsHoldFifteenGrowingLevelsAndEveryMonster) {
    ASSERT_EQ(stats().getPlayerLevelCount(PlayerType::Kunoichi), 15);
    // Levels count from 1, so the comparison starts at 2 against 1 and ends at 15 against 14.
    // Growth is strict: an equal value fails, and so does a key missing from both levels, since
    // both then read 0.
    for (int level = 2; level <= 15; ++level) {
        SCOPED_TRACE(level);
        const Stats& prev = stats().getPlayerStats(PlayerType::Kunoichi, level - 1);
        const Stats& cur = stats().getPlayerStats(PlayerType::Kunoichi, level);
        for (const char* key : {"HP", "ATK", "DEF", "EXP"}) EXPECT_GT(cur.getInt(key, 0), prev.getInt(key, 0)) << key;
    }
    ASSERT_EQ(stats().getEnemyStatsCount(), kEnemyStatsTypeCount);

    // The keys each kind reads beyond the common ones.
    const std::map<EnemyStatsType, std::vector<const char*>> extra = {
        {EnemyStatsType::Hog, {"CounterAttackMove"}},
        {EnemyStatsType::Orge, {"CounterAttackMove"}},
        {EnemyStatsType::Lamia, {"CounterAttackMove"}},
        {EnemyStatsType::LamiaBoss, {"CounterAttackMove"}},
        {EnemyStatsType::IceLizard, {"MediumAttackMove", "FarAttackMove"}},
        {EnemyStatsType::Harpy, {"InvulnerableMove", "Attack05Move"}},
        {EnemyStatsType::Fenrir, {"NearAttack01Move", "NearAttack02Move", "FarAttack01Move", "FarAttack02Move", "SpinAttackMove"}},
    };
    // Highest HP among the non-boss kinds, gathered over the whole loop and used as the yardstick
    // for the bosses after it.
    int strongestRegular = 0;
    for (int n = 0; n < kEnemyStatsTypeCount; ++n) {
        SCOPED_TRACE(n);
        const auto type = static_cast<EnemyStatsType>(n);
        const Stats& s = stats().getEnemyStats(type);
        // These keys are checked for presence, not value, because getInt with a default of 0 can't
        // tell a missing key from a stored 0.
        for (const char* key : {"HP", "ATK", "MoveSpeed", "IdleRate", "BlockRate", "ChargeAttackRate", "CounterAttackRate",
                                "BackSpeed", "ImmediateAttack", "IdleBeforeAttack", "Gold"})
            EXPECT_TRUE(s.has(key)) << key;
        if (auto it = extra.find(type); it != extra.end()) {
            for (const char* key : it->second) EXPECT_GT(s.getInt(key, 0), 0) << key;
        }
        EXPECT_GT(s.getInt("HP", 0), 0);
        EXPECT_GT(s.getInt("ATK", 0), 0);
        const bool boss = type == EnemyStatsType::SahaginBoss || type == EnemyStatsType::Harpy ||
                          type == EnemyStatsType::LamiaBoss || type == EnemyStatsType::Fenrir;
        if (!boss) strongestRegular = std::max(strongestRegular, s.getInt("HP", 0));
    }
    // Pairs of EnemyStatsType numbers, base then upgraded, so reordering that enum changes what is
    // compared. Base 8 appears twice, against 9 and against 15.
    for (auto [base, upgraded] : {std::pair{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 17}, {8, 15}}) {
        SCOPED_TRACE(upgraded);
        const Stats& b = stats().getEnemyStats(static_cast<EnemyStatsType>(base));
        const Stats& u = stats().getEnemyStats(static_cast<EnemyStatsType>(upgraded));
        EXPECT_GT(u.getInt("HP", 0), b.getInt("HP", 0));
        EXPECT_GT(u.getInt("ATK", 0), b.getInt("ATK", 0));
        EXPECT_GT(u.getInt("Gold", 0), b.getInt("Gold", 0));
    }
    // If the strongest regular kind had 100 HP, each boss would need at least 300.
    for (auto boss : {EnemyStatsType::SahaginBoss, EnemyStatsType::Harpy, EnemyStatsType::LamiaBoss, EnemyStatsType::Fenrir})
        EXPECT_GE(stats().getEnemyStats(boss).getInt("HP", 0), 3 * strongestRegular) << static_cast<int>(boss);
}

TEST_F(ShippedDataTest, ZonesLevelsAndWavesHaveTheirShape) {
    ASSERT_EQ(zones().size(), 3u);
    const std::vector<std::pair<std::string, std::size_t>> expected = {{"beach01", 5}, {"forest", 8}, {"beach02", 9}};
    // Keyed by zone and level index, both from 0. {0, 4}, {1, 7} and {2, 8} are the last levels of
    // their zones, while {2, 4} sits in the middle of beach02's nine.
    const std::map<std::pair<int, int>, BossType> bosses = {
        {{0, 4}, BossType::Sahagin}, {{1, 7}, BossType::Harpy}, {{2, 4}, BossType::Lamia}, {{2, 8}, BossType::Fenrir}};
    // Filled across all zones and judged only after the loops: a kind or position may be absent
    // from one level as long as some level uses it.
    std::set<int> types, positions, drops, unlockIds;
    bool upgraded = false;
    const std::set<int> entranceKinds = {2, 3, 6, 7};
    for (std::size_t z = 0; z < zones().size(); ++z) {
        const Zone& zone = zones()[z];
        EXPECT_EQ(zone.getName(), expected[z].first);
        ASSERT_EQ(zone.getLevels().size(), expected[z].second);
        EXPECT_GE(zone.getSounds().size(), 2u);
        // Starts over for each zone, so a zone may open easier than the one before it ended.
        long previousHp = 0;
        for (std::size_t l = 0; l < zone.getLevels().size(); ++l) {
            SCOPED_TRACE(zone.getName() + " " + std::to_string(l));
            EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(LevelManager::getLevelFileName(zone.getName(), l)));
            const Level& level = zone.getLevels()[l];
            auto boss = bosses.find({static_cast<int>(z), static_cast<int>(l)});
            // Checks both ways: a listed level must have exactly its boss, and an unlisted one
            // must have none.
            EXPECT_EQ(level.bossType, boss == bosses.end() ? BossType::NoBoss : boss->second);
            EXPECT_GT(level.exp, 0);
            EXPECT_GT(level.gold, 0);
            EXPECT_GT(level.nextGold, 0);
            EXPECT_LT(level.nextGold, level.gold) << "replays pay less than the first win";
            EXPECT_FALSE(level.waves.empty());
            long hp = 0;
            for (const Wave& wave : level.waves) {
                EXPECT_GT(wave.getCount(), 0);
                for (const EnemyParam& p : wave.getParams()) {
                    // Fatal, because the type is cast to EnemyParamType further down to look up
                    // its stats.
                    ASSERT_TRUE(isEnemyParamType(p.type)) << p.type;
                    ASSERT_TRUE(p.position >= 0 && p.position < kEnemyParamPosCount) << p.position;
                    if (p.position >= 2) {
                        EXPECT_TRUE(entranceKinds.count(p.type)) << "only entrance kinds use " << p.position;
                    }
                    types.insert(p.type);
                    positions.insert(p.position);
                    // A dropItem of 0 or less is not counted as a drop; the highest id accepted is
                    // 6.
                    if (p.dropItem > 0) drops.insert(p.dropItem);
                    EXPECT_LE(p.dropItem, 6);
                    upgraded = upgraded || p.isUpgrade;
                    // Sums HP over every enemy of every wave. An upgraded enemy counts with its
                    // upgraded stats.
                    hp += stats().getEnemyStats(getEnemyStatsType(static_cast<EnemyParamType>(p.type), p.isUpgrade)).getInt("HP", 0);
                }
            }
            unlockIds.insert(level.unlockedItemIds.begin(), level.unlockedItemIds.end());
            // Boss levels are neither compared nor remembered, so in beach02 level 5 is measured
            // against level 3, skipping the boss at 4. Equal totals pass.
            if (!isBossLevel(level.bossType)) {
                EXPECT_GE(hp, previousHp) << "levels of a zone get harder";
                previousHp = hp;
            }
        }
    }
    // Each type and position was validated before insertion, so a set as large as the enum's count
    // means that every value is in use.
    EXPECT_EQ(types.size(), static_cast<std::size_t>(kEnemyParamTypeCount));
    EXPECT_EQ(positions.size(), static_cast<std::size_t>(kEnemyParamPosCount));
    EXPECT_TRUE(upgraded);
    EXPECT_FALSE(drops.empty());
    auto& shop = ShopManager::getInstance();
    for (int id : unlockIds) EXPECT_TRUE(shop.getPowerUpIds().count(id)) << "level unlocks power-up " << id;
}

TEST_F(ShippedDataTest, ShopUsesEveryEffectAndDressesTheFighter) {
    auto& shop = ShopManager::getInstance();
    ASSERT_TRUE(shop.getPowerUpIds().count(ShopManager::kAlwaysUnlockedId));
    std::set<PowerUpEffect> used;
    for (int id : shop.getPowerUpIds()) {
        const PowerUpItem& item = shop.getPowerUpById(id);
        EXPECT_GT(item.price, 0) << id;
        EXPECT_FALSE(item.name.empty()) << id;
        EXPECT_FALSE(item.getEffects().empty()) << id;
        for (const auto& [kind, value] : item.getEffects()) {
            used.insert(kind);
            EXPECT_GT(value, 0) << id;
        }
    }
    // Holds only if the items' effects, taken together, cover as many distinct kinds as the enum
    // counts.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kPowerUpEffectCount));
    shop.reload();
    EXPECT_FALSE(shop.getPowerUpById(ShopManager::kAlwaysUnlockedId).locked);

    const std::set<int> costumes = shop.getCostumeIds();
    ASSERT_TRUE(costumes.count(0));
    ASSERT_GE(costumes.size(), 2u);
    for (int id : costumes) {
        const ShopCostume& c = shop.getCostumeById(id);
        // Skin names pad the id to two digits: 3 gives "costume03", 12 gives "costume12". The
        // buffer has room for eight digits and the terminator; snprintf would cut anything longer.
        char skin[16];
        std::snprintf(skin, sizeof skin, "costume%02d", id);
        EXPECT_EQ(c.skin, skin);
        EXPECT_FALSE(c.name.empty());
        EXPECT_FALSE(c.icon.empty());
    }
}
