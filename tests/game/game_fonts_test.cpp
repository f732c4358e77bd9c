// The game's fonts: the shipped display face serves the face the layouts name by
// default, quietly; a player's font file takes its place; a missing file does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_fonts.h"
#include "engine/core/file_utils.h"
#include "engine/render/font.h"

namespace fs = std::filesystem;

namespace {

class GameFontsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance().setDefaultRoot(std::string(KUNOICHI_SOURCE_DIR) + "/assets"); }
    void TearDown() override {
        eng::setDefaultFontPath("");
        eng::clearStandInFonts();
        eng::FileUtils::getInstance().setDefaultRoot(fs::current_path().string());
    }
    static std::string shippedFace() {
        return (fs::path(KUNOICHI_SOURCE_DIR) / "assets" / game_fonts::kDisplayFace).lexically_normal().string();
    }
};

TEST_F(GameFontsTest, TheShippedFaceServesTheLayoutsFontWithoutAWarning) {
    ASSERT_TRUE(fs::is_regular_file(shippedFace()));
    EXPECT_TRUE(fs::is_regular_file(fs::path(shippedFace()).parent_path() / "CherryBomb-OFL.txt")) << "licence beside it";
    game_fonts::setUp(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(fs::path(eng::resolveFontPath("HoboStd.otf")).lexically_normal().string(), shippedFace());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Any other missing face gets the same font, and is named once.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(fs::path(eng::resolveFontPath("NoSuchFace-24.ttf")).lexically_normal().string(), shippedFace());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("NoSuchFace-24.ttf"), std::string::npos);
}

TEST_F(GameFontsTest, APlayersFontFileWinsAndAMissingOneIsIgnored) {
    // The system's bold sans stands in for "a font file the player chose".
    eng::setDefaultFontPath("");
    const std::string system = eng::getDefaultFontPath();
    if (system.empty() || fs::path(system).lexically_normal() == shippedFace()) GTEST_SKIP() << "no other font file";
    game_fonts::setUp(system.c_str());
    EXPECT_EQ(eng::resolveFontPath("HoboStd.otf"), system);
    game_fonts::setUp("/no/such/font.ttf");
    EXPECT_EQ(fs::path(eng::resolveFontPath("HoboStd.otf")).lexically_normal().string(), shippedFace());
}

} // namespace
