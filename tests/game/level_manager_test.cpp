#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/data_reader.h"
#include "data/level_manager.h"
#include "engine/core/random.h"
#include "test_support/catalog_fixture.h"

namespace {

class LevelManagerTest : public test_support::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        useAssets(fixture("basic"));
        LevelManager::getInstance().load();
    }
    static LevelManager& levels() { return LevelManager::getInstance(); }
    static Level& level(int zone, int index) {
        return const_cast<Zone&>(levels().getZones().at(zone)).getLevels().at(static_cast<std::size_t>(index));
    }
};

// Writes a one-zone world ("z", one level) whose zones.plist or level file is text.
void writeWorld(const test_support::TempDir& dir, const std::string& zones, const std::string& level) {
    std::filesystem::create_directories(dir.file("configs/zones/z"));
    std::ofstream(dir.file("configs/zones/zones.plist")) << zones;
    std::ofstream(dir.file("configs/zones/z/level00.plist")) << level;
}

std::string plist(const std::string& body) { return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>"; }

const std::string kGoodZones =
    plist("<array><dict><key>name</key><string>z</string><key>sounds</key><array><string>bgm2</string></array>"
          "<key>numLevel</key><integer>1</integer></dict></array>");

std::string levelWith(const std::string& top, const std::string& entry) {
    return plist("<dict>" + top + "<key>waves</key><array><dict><key>enemies</key><array><dict><key>type</key><integer>0</integer>"
                 "<key>position</key><integer>0</integer><key>delay</key><real>1</real></dict><dict>" + entry +
                 "</dict></array></dict></array></dict>");
}
const std::string kRewards = "<key>exp</key><integer>1</integer><key>gold</key><integer>2</integer>";
const std::string kEntry = "<key>type</key><integer>1</integer><key>position</key><integer>1</integer>";

} // namespace

TEST_F(LevelManagerTest, ReadsZonesLevelsAndWavesInOrder) {
    const auto& zones = levels().getZones();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0].getName(), "alpha");
    EXPECT_EQ(zones[0].getSounds(), (std::vector<std::string>{"bgmA.mp3", "bgmB.mp3"}));
    EXPECT_EQ(zones[0].getLevels().size(), 3u);
    EXPECT_EQ(zones[1].getLevels().size(), 2u);

    const Level& l = level(0, 0);
    EXPECT_EQ(l.exp, 100);
    EXPECT_EQ(l.nextExp, 100) << "no nextExp: a replay pays exp again";
    EXPECT_EQ(l.nextGold, 0) << "no nextGold: a replay pays no gold";
    EXPECT_EQ(l.unlockedItemIds, (std::set<int>{3, 7}));
    ASSERT_EQ(l.waves.size(), 3u);
    EXPECT_EQ(l.getEnemyTotal(), 5) << "an entry of unknown type 12 still counts";
    const EnemyParam& upgraded = l.waves[1].getParams()[0];
    EXPECT_TRUE(upgraded.isUpgrade);
    EXPECT_EQ(upgraded.dropItem, 5);
    EXPECT_EQ(upgraded.position, 4);
    EXPECT_FLOAT_EQ(l.waves[2].getParams()[1].delay, 3.f) << "numeric text delay";
    EXPECT_FALSE(l.waves[0].getParams()[0].isUpgrade);
    EXPECT_EQ(l.waves[0].getParams()[0].dropItem, 0);

    const Level& beta0 = level(1, 0);
    EXPECT_EQ(beta0.nextExp, 90);
    EXPECT_EQ(beta0.nextGold, 40);
    EXPECT_TRUE(beta0.unlockedItemIds.empty());
    EXPECT_EQ(level(1, 1).bossType, BossType::Fenrir);
}

TEST_F(LevelManagerTest, WavesAreHandedOutOnceEachThenNothing) {
    Level& l = level(0, 0);
    l.resetWaves();
    EXPECT_FALSE(l.isLastWave());
    for (int w = 0; w < 3; ++w) {
        const Wave* wave = l.advanceWave();
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave, &l.waves[static_cast<std::size_t>(w)]);
        EXPECT_EQ(l.isLastWave(), w == 2);
    }
    EXPECT_EQ(l.advanceWave(), nullptr);
    EXPECT_TRUE(l.isLastWave());
    EXPECT_EQ(l.getCurrentWave(), 2);

    ASSERT_TRUE(levels().setCurrentZone(0));
    ASSERT_TRUE(levels().getCurrentZone()->setCurrentLevel(0));
    EXPECT_EQ(l.getCurrentWave(), -1) << "choosing the level rewinds its waves";
}

TEST_F(LevelManagerTest, MissingOrEmptyLevelFilesGiveTheDefaultLevel) {
    levels().unload();
    testing::internal::CaptureStderr();
    levels().load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kunoichi: configs/zones/alpha/level01.plist: not found; playing a generated level instead\n"
              "kunoichi: configs/zones/alpha/level02.plist: empty; playing a generated level instead\n")
        << "each fall-back is named once; the good files say nothing";
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        const Level& l = level(0, index);
        EXPECT_EQ(l.exp + l.gold + l.nextExp + l.nextGold, 0);
        EXPECT_TRUE(l.unlockedItemIds.empty());
        EXPECT_EQ(l.bossType, BossType::NoBoss);
        ASSERT_EQ(l.waves.size(), 1u);
        ASSERT_EQ(l.waves[0].getCount(), 10);
        for (const EnemyParam& p : l.waves[0].getParams()) {
            EXPECT_TRUE(p.type >= 0 && p.type <= 4) << p.type;
            EXPECT_TRUE(p.position == 0 || p.position == 1) << p.position;
            EXPECT_TRUE(p.delay >= 0 && p.delay <= 10 && p.delay == static_cast<int>(p.delay)) << p.delay;
            EXPECT_FALSE(p.isUpgrade);
            EXPECT_EQ(p.dropItem, 0);
        }
    }
}

TEST_F(LevelManagerTest, ChoosingZonesAndLevelsRefusesInvalidIndices) {
    ASSERT_TRUE(levels().setCurrentZone(1));
    Zone* beta = levels().getCurrentZone();
    ASSERT_TRUE(beta->setNextLevel());
    EXPECT_EQ(beta->getCurrentLevelIndex(), 1);
    EXPECT_FALSE(beta->setNextLevel());
    EXPECT_FALSE(beta->setCurrentLevel(2));
    EXPECT_EQ(beta->getCurrentLevelIndex(), 1);
    EXPECT_FALSE(levels().setNextZone());
    EXPECT_FALSE(levels().setCurrentZone(7));
    EXPECT_EQ(levels().getCurrentZoneIndex(), 1);
    ASSERT_TRUE(levels().setCurrentZone(0));
    EXPECT_EQ(levels().getCurrentZone()->getCurrentLevelIndex(), 0);
}

TEST_F(LevelManagerTest, UnlockedItemsUniteEveryLevelBeforeThePoint) {
    EXPECT_TRUE(levels().getUnlockedItemIds(0, 0).empty());
    EXPECT_EQ(levels().getUnlockedItemIds(0, 1), (std::set<int>{3, 7}));
    EXPECT_EQ(levels().getUnlockedItemIds(1, 0), (std::set<int>{3, 7}));
    EXPECT_EQ(levels().getUnlockedItemIds(1, 2), (std::set<int>{3, 7, 9}));
    EXPECT_EQ(levels().getUnlockedItemIds(5, 0), (std::set<int>{3, 7, 9})) << "zones past the data count what exists";
    EXPECT_EQ(levels().getUnlockedItemIds(1, 99), (std::set<int>{3, 7, 9}));
}

TEST_F(LevelManagerTest, MusicIsOneOfTheZonesTracks) {
    eng::Random::getInstance().seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) seen.insert(levels().getZones()[0].getSound());
    EXPECT_EQ(seen, (std::set<std::string>{"bgmA.mp3", "bgmB.mp3"}));
}

TEST(EnemyParam, SpawnPositions) {
    EXPECT_FLOAT_EQ(getSpawnX(0), -400.f);
    EXPECT_FLOAT_EQ(getSpawnX(1), 2480.f);
    for (int pos : {2, 3, 4}) EXPECT_FLOAT_EQ(getSpawnX(pos), -400.f) << "entrances start outside on the left";
    EXPECT_FLOAT_EQ(getSpawnX(5), 0.f);
    EXPECT_FLOAT_EQ(getSpawnX(-1), 0.f);
    EXPECT_EQ(getEnemyStatsType(EnemyParamType::Lamia, true), EnemyStatsType::LamiaBoss);
    EXPECT_EQ(getEnemyStatsType(EnemyParamType::Sahagin, true), EnemyStatsType::SahaginUpgraded);
    EXPECT_EQ(getEnemyStatsType(EnemyParamType::Hog, true), EnemyStatsType::Hog);
}

TEST_F(LevelManagerTest, ABossLevelNeedsNoWavesAndEntriesOfUnknownKindsCount) {
    struct Case {
        const char* what;
        std::string level;
        int enemyTotal;
    };
    const Case cases[] = {
        {"boss level without waves",
         plist("<dict>" + kRewards + "<key>bossType</key><integer>2</integer><key>waves</key><array/></dict>"), 0},
        {"wave of one unknown kind",
         plist("<dict>" + kRewards + "<key>waves</key><array><dict><key>enemies</key><array><dict><key>type</key>"
               "<integer>12</integer><key>position</key><integer>0</integer><key>delay</key><real>0</real></dict>"
               "</array></dict></array></dict>"),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        writeWorld(dir, kGoodZones, c.level);
        useAssets(dir.path());
        levels().unload();
        ASSERT_NO_THROW(levels().load());
        EXPECT_EQ(level(0, 0).getEnemyTotal(), c.enemyTotal);
    }
}

TEST_F(LevelManagerTest, BadDataNamesFileElementAndKey) {
    const std::string levelFile = "configs/zones/z/level00.plist";
    struct Case {
        const char* what;
        std::string zones;
        std::string level;
        std::string message; // the whole message, or its start when it ends in '*'
    };
    const Case cases[] = {
        {"entry without delay", kGoodZones, levelWith(kRewards, kEntry),
         levelFile + ": waves[0].enemies[1]: missing key 'delay'"},
        {"word for a number", kGoodZones, levelWith(kRewards, kEntry + "<key>delay</key><string>soon</string>"),
         levelFile + ": waves[0].enemies[1]: key 'delay' is string \"soon\", expected a number"},
        {"optional number of the wrong type", kGoodZones,
         levelWith(kRewards, kEntry + "<key>delay</key><real>1</real><key>dropItem</key><array/>"),
         levelFile + ": waves[0].enemies[1]: key 'dropItem' is array, expected a number"},
        {"level without exp", kGoodZones, levelWith("<key>gold</key><integer>2</integer>", kEntry),
         levelFile + ": missing key 'exp'"},
        {"level without waves", kGoodZones, plist("<dict>" + kRewards + "</dict>"), levelFile + ": missing key 'waves'"},
        {"wave without enemies", kGoodZones, plist("<dict>" + kRewards + "<key>waves</key><array><dict/></array></dict>"),
         levelFile + ": waves[0]: missing key 'enemies'"},
        {"wave that is not a dictionary", kGoodZones,
         plist("<dict>" + kRewards + "<key>waves</key><array><string>x</string></array></dict>"),
         levelFile + ": waves[0]: is string, expected a dictionary"},
        {"zone without numLevel", plist("<array><dict><key>name</key><string>z</string><key>sounds</key><array><string>a</string></array></dict></array>"),
         "", "configs/zones/zones.plist: [0]: missing key 'numLevel'"},
        {"zone without sounds", plist("<array><dict><key>name</key><string>z</string><key>sounds</key><array/><key>numLevel</key><integer>1</integer></dict></array>"),
         "", "configs/zones/zones.plist: [0]: key 'sounds' is empty, expected at least one music name"},
        {"zone name leaving the folder", plist("<array><dict><key>name</key><string>../x</string><key>sounds</key><array><string>a</string></array><key>numLevel</key><integer>1</integer></dict></array>"),
         "", "configs/zones/zones.plist: [0]: key 'name' is \"../x\", expected a plain folder name"},
        {"malformed level file", kGoodZones, "<plist><dict>", levelFile + "*"},
        {"no waves and no boss", kGoodZones, plist("<dict>" + kRewards + "<key>waves</key><array/></dict>"),
         levelFile + ": key 'waves' holds no enemy and key 'bossType' names no boss"},
        {"only empty waves", kGoodZones,
         plist("<dict>" + kRewards + "<key>waves</key><array><dict><key>enemies</key><array/></dict></array></dict>"),
         levelFile + ": key 'waves' holds no enemy and key 'bossType' names no boss"},
        {"no waves and an unknown boss", kGoodZones,
         plist("<dict>" + kRewards + "<key>bossType</key><integer>9</integer><key>waves</key><array/></dict>"),
         levelFile + ": key 'waves' holds no enemy and key 'bossType' names no boss"},
        {"negative reward", kGoodZones, levelWith("<key>exp</key><integer>1</integer><key>gold</key><integer>-5</integer>", kEntry),
         levelFile + ": key 'gold' is -5, expected 0 to 2147483647"},
        {"delay that is not finite", kGoodZones, levelWith(kRewards, kEntry + "<key>delay</key><real>inf</real>"),
         levelFile + ": waves[0].enemies[1]: key 'delay' is inf, expected a number"},
        {"hexadecimal text", kGoodZones, levelWith(kRewards, kEntry + "<key>delay</key><string>0x10</string>"),
         levelFile + ": waves[0].enemies[1]: key 'delay' is string \"0x10\", expected a number"},
        {"no zones", plist("<array/>"), "", "configs/zones/zones.plist: root array is empty, expected at least one zone"},
        {"absurd level count", plist("<array><dict><key>name</key><string>z</string><key>sounds</key><array><string>a</string></array><key>numLevel</key><integer>2000000000</integer></dict></array>"),
         "", "configs/zones/zones.plist: [0]: key 'numLevel' is 2000000000, expected 0 to 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        writeWorld(dir, c.zones, c.level);
        useAssets(dir.path());
        levels().unload();
        try {
            levels().load();
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            if (c.message.back() == '*')
                EXPECT_EQ(std::string(e.what()).rfind(c.message.substr(0, c.message.size() - 1), 0), 0u) << e.what();
            else
                EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_FALSE(levels().isLoaded());
    }
}
