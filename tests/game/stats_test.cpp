#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/data_reader.h"
#include "data/stats_manager.h"
#include "test_support/catalog_fixture.h"

namespace {

class StatsTest : public test_support::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        useAssets(fixture("basic"));
        StatsManager::getInstance().load(true);
    }
    static const StatsManager& stats() { return StatsManager::getInstance(); }
};

} // namespace

TEST(Stats, ReadsTextTheWayTheCLibraryDoes) {
    Stats s;
    s.addValue("a", "  -12.5xyz");
    s.addValue("b", "fast");
    s.addValue("c", "1.25");
    s.addValue("d", " +2.5e1");
    s.addValue("big", "99999999999");
    s.addValue("a2", "7");
    s.addValue("a2", "8");
    EXPECT_EQ(s.getInt("a", 5), -12);
    EXPECT_EQ(s.getInt("b", 5), 0) << "a present word is 0, not the default";
    EXPECT_EQ(s.getInt("absent", 5), 5);
    EXPECT_EQ(s.getInt("big", 0), INT_MAX);
    EXPECT_EQ(s.getInt("a2", 0), 8) << "a later value replaces the earlier one";
    EXPECT_FLOAT_EQ(s.getFloat("c", 0), 1.25f);
    EXPECT_FLOAT_EQ(s.getFloat("d", 0), 25.f);
    EXPECT_FLOAT_EQ(s.getFloat("b", 3), 0.f);
    s.addValue("nan", "nan");
    s.addValue("inf", "-inf");
    EXPECT_EQ(s.getFloat("nan", 3), 0.f) << "not a number: 0";
    EXPECT_EQ(s.getFloat("inf", 3), 0.f) << "not a number: 0";
    EXPECT_FLOAT_EQ(s.getFloat("absent", 3), 3.f);
    EXPECT_EQ(s.getInt("A", -1), -1) << "keys are case-sensitive";
}

TEST_F(StatsTest, PlayerLevelsKeepFileValuesButAlwaysWalkAt400) {
    EXPECT_EQ(stats().getPlayerStatsByLevel(1).getInt("HP", 0), 100);
    EXPECT_EQ(stats().getPlayerStatsByLevel(15).getInt("EXP", 0), 750);
    EXPECT_EQ(stats().getPlayerStatsByLevel(3).getInt("DEF", 0), 0) << "level 3 has no DEF";
    EXPECT_EQ(stats().getPlayerStatsByLevel(4).getInt("DEF", 0), 4);
    for (int level : {1, 3, 15}) EXPECT_EQ(stats().getPlayerStatsByLevel(level).getInt("MoveSpeed", 0), 400) << level;
}

TEST_F(StatsTest, LookupsOutsideTheTablesThrow) {
    EXPECT_THROW(stats().getPlayerStatsByLevel(0), std::out_of_range);
    EXPECT_THROW(stats().getPlayerStatsByLevel(16), std::out_of_range);
    EXPECT_THROW(stats().getPlayerStats(PlayerType::None, 1), std::out_of_range) << "a fighter without a file";
    EXPECT_NO_THROW(stats().getEnemyStats(EnemyStatsType::Fenrir));
    EXPECT_THROW(stats().getEnemyStats(static_cast<EnemyStatsType>(19)), std::out_of_range);
}

TEST_F(StatsTest, MonsterValuesAreTextReadWithEachReadersDefault) {
    const Stats& zombie = stats().getEnemyStats(EnemyStatsType::ZombiePirate01);
    EXPECT_EQ(zombie.getInt("HP", 0), 120) << "the real 120.7 read as int";
    EXPECT_EQ(zombie.getInt("ATK", 0), 33) << "a string number";
    EXPECT_FLOAT_EQ(zombie.getFloat("IdleBeforeAttack", 0), 1.5f);
    EXPECT_EQ(zombie.getInt("IdleRate", 100), 100) << "absent IdleRate reads as 100";
    EXPECT_EQ(zombie.getInt("BlockRate", 0), 0);
    const Stats& harpy = stats().getEnemyStats(EnemyStatsType::Harpy);
    EXPECT_EQ(harpy.getInt("HP", 0), 116);
    EXPECT_EQ(harpy.getValues().at("Flag"), "true") << "a boolean is kept as its text";
    EXPECT_EQ(stats().getEnemyStatsCount(), 19);
}

TEST_F(StatsTest, LoadWithoutForceReadsTheFilesOnce) {
    // A copy of the fixture that can be changed after the first load.
    test_support::TempDir assets;
    std::filesystem::copy(fixture("basic"), assets.path(), std::filesystem::copy_options::recursive);
    useAssets(assets.path());
    StatsManager::getInstance().load(true);
    std::ofstream(assets.file("configs/monsters.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>HP</key><integer>7</integer></dict></array></plist>";
    StatsManager::getInstance().load(false);
    EXPECT_EQ(stats().getEnemyStats(EnemyStatsType::ZombiePirate01).getInt("HP", 0), 120);
    StatsManager::getInstance().load(true);
    EXPECT_EQ(stats().getEnemyStats(EnemyStatsType::ZombiePirate01).getInt("HP", 0), 7);
    EXPECT_EQ(stats().getEnemyStatsCount(), 1);
}

TEST_F(StatsTest, WholeRealsKeepTheirMagnitude) {
    // The shortest text of a real can be exponent notation ("1e+05"), which an integer
    // read would stop at the "e" of.
    test_support::TempDir assets;
    std::filesystem::copy(fixture("basic"), assets.path(), std::filesystem::copy_options::recursive);
    useAssets(assets.path());
    std::ofstream(assets.file("configs/monsters.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict>"
           "<key>HP</key><real>100000</real><key>EXP</key><real>2000000.0</real>"
           "<key>Speed</key><real>0.0001</real><key>ATK</key><real>120.7</real>"
           "</dict></array></plist>";
    StatsManager::getInstance().load(true);
    const Stats& s = stats().getEnemyStats(EnemyStatsType::ZombiePirate01);
    EXPECT_EQ(s.getInt("HP", 0), 100000);
    EXPECT_EQ(s.getInt("EXP", 0), 2000000);
    EXPECT_FLOAT_EQ(s.getFloat("Speed", 0), 0.0001f);
    EXPECT_EQ(s.getInt("ATK", 0), 120);
    EXPECT_FLOAT_EQ(s.getFloat("ATK", 0), 120.7f);
}

TEST_F(StatsTest, WordsAndNonNumbersStillLoadAndReadAsZero) {
    test_support::TempDir assets;
    std::filesystem::copy(fixture("basic"), assets.path(), std::filesystem::copy_options::recursive);
    useAssets(assets.path());
    std::ofstream(assets.file("configs/monsters.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict>"
           "<key>HP</key><string>lots</string><key>IdleBeforeAttack</key><string>nan</string>"
           "<key>BackSpeed</key><real>nan</real><key>Gold</key><string>1e15</string>"
           "</dict></array></plist>";
    ASSERT_NO_THROW(StatsManager::getInstance().load(true));
    const Stats& s = stats().getEnemyStats(EnemyStatsType::ZombiePirate01);
    EXPECT_EQ(s.getInt("HP", 5), 0);
    EXPECT_EQ(s.getFloat("IdleBeforeAttack", 5), 0.f);
    EXPECT_EQ(s.getInt("BackSpeed", 5), 0);
    EXPECT_EQ(s.getFloat("BackSpeed", 5), 0.f);
    EXPECT_EQ(s.getInt("Gold", 0), 1) << "an integer read stops at the 'e'";
}

TEST_F(StatsTest, MissingFilesGiveEmptyTablesAndBadFilesNameTheFile) {
    test_support::TempDir assets;
    std::filesystem::create_directories(assets.file("configs"));
    useAssets(assets.path());
    StatsManager::getInstance().load(true);
    EXPECT_EQ(stats().getPlayerLevelCount(PlayerType::Kunoichi), 0);
    EXPECT_EQ(stats().getEnemyStatsCount(), 0);

    struct Case {
        const char* file;
        const char* text;
        const char* mustMention;
    };
    const Case cases[] = {
        {"monsters.plist", "<plist><array><dict>", "monsters.plist"},
        {"monsters.plist", "<plist version=\"1.0\"><dict/></plist>", "monsters.plist: root is"},
        {"stats-kunoichi.plist", "<plist version=\"1.0\"><array><dict/><string>x</string></array></plist>",
         "stats-kunoichi.plist: [1]"},
        {"monsters.plist", "<plist version=\"1.0\"><array><dict/><dict><key>HP</key><integer>3000000000</integer></dict></array></plist>",
         "monsters.plist: [1]: key 'HP' is 3000000000"},
        {"monsters.plist", "<plist version=\"1.0\"><array><dict><key>ATK</key><real>-1e15</real></dict></array></plist>",
         "monsters.plist: [0]: key 'ATK' is -1e+15"},
        {"stats-kunoichi.plist", "<plist version=\"1.0\"><array><dict><key>EXP</key><string>99999999999</string></dict></array></plist>",
         "stats-kunoichi.plist: [0]: key 'EXP' is string \"99999999999\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove(assets.file("configs/monsters.plist"));
        std::filesystem::remove(assets.file("configs/stats-kunoichi.plist"));
        std::ofstream(assets.file(std::string("configs/") + c.file)) << c.text;
        try {
            StatsManager::getInstance().load(true);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mustMention), std::string::npos) << e.what();
        }
    }
}
