#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/game_config.h"
#include "engine/core/file_utils.h"
#include "test_support/temp_dir.h"

namespace {

std::string configWith(const std::string& skip = "", const std::string& replaceKey = "", const std::string& replacement = "") {
    const std::pair<const char*, const char*> entries[] = {
        {"AttackedMove", "<integer>160</integer>"}, {"DefendMove", "<integer>90</integer>"},
        {"FallMove", "<real>260.9</real>"},         {"AttackJumpStart", "<real>0.1</real>"},
        {"AttackJumpEnd", "<real>0.5</real>"},      {"WaitForNextAttack", "<string>0.25</string>"},
        {"CountdownSkill01", "<real>4</real>"},     {"CountdownSkill02", "<real>7.5</real>"},
        {"CountdownSkill03", "<integer>12</integer>"}, {"CountdownSkill04", "<real>15</real>"},
    };
    std::string body;
    for (auto [k, v] : entries)
        if (skip != k) body += std::string("<key>") + k + "</key>" + (replaceKey == k ? replacement : std::string(v)) + "\n";
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>\n" + body + "</dict></plist>";
}

class GameConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("configs"));
        eng::FileUtils::getInstance().setDefaultRoot(dir.path());
    }
    void TearDown() override { eng::FileUtils::getInstance().setDefaultRoot(std::filesystem::current_path().string()); }
    void writeConfig(const std::string& text) { std::ofstream(dir.file("configs/common.plist")) << text; }
    test_support::TempDir dir;
};

} // namespace

TEST_F(GameConfigTest, ReadsAllTenConvertingNumericForms) {
    writeConfig(configWith());
    std::string err;
    ASSERT_TRUE(GameConfig::load(&err)) << err;
    EXPECT_EQ(GameConfig::AttackedMove, 160);
    EXPECT_EQ(GameConfig::FallMove, 260) << "a real read as an integer truncates";
    EXPECT_FLOAT_EQ(GameConfig::CountdownSkill03, 12.0f) << "an integer read as a real";
    EXPECT_FLOAT_EQ(GameConfig::WaitForNextAttack, 0.25f) << "numeric text";
    EXPECT_FLOAT_EQ(GameConfig::CountdownSkill02, 7.5f);
}

TEST_F(GameConfigTest, BadFilesNameTheFileAndTheKeyAndChangeNothing) {
    writeConfig(configWith());
    ASSERT_TRUE(GameConfig::load(nullptr));
    struct Case {
        const char* what;
        std::string text;
        const char* mustMention;
    };
    const Case cases[] = {
        {"missing key", configWith("CountdownSkill03"), "'CountdownSkill03'"},
        {"word instead of number", configWith("", "DefendMove", "<string>fast</string>"), "'DefendMove'"},
        {"nan text", configWith("", "CountdownSkill01", "<string>nan</string>"), "'CountdownSkill01'"},
        {"infinite real", configWith("", "AttackJumpEnd", "<real>inf</real>"), "'AttackJumpEnd'"},
        {"integer past int", configWith("", "AttackedMove", "<real>1e15</real>"), "'AttackedMove' is 1e+15"},
        {"real past float", configWith("", "CountdownSkill04", "<real>1e300</real>"), "'CountdownSkill04' is 1e+300"},
        {"malformed", "<plist><dict><key>", "configs/common.plist"},
        {"array root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", "dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig(c.text);
        std::string err;
        EXPECT_FALSE(GameConfig::load(&err));
        EXPECT_NE(err.find("configs/common.plist"), std::string::npos) << err;
        EXPECT_NE(err.find(c.mustMention), std::string::npos) << err;
        EXPECT_EQ(GameConfig::AttackedMove, 160) << "a failed load leaves the values alone";
    }
    std::filesystem::remove(dir.file("configs/common.plist"));
    std::string err;
    EXPECT_FALSE(GameConfig::load(&err));
    EXPECT_NE(err.find("configs/common.plist"), std::string::npos) << err;
}
