// The level map's boss figures: which levels get one, and how it is set up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/skeleton_manager.h"
#include "data/zone.h"
#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_node.h"
#include "test_support/skeleton_fixture.h"
#include "test_support/temp_dir.h"

namespace fx = skelfixture;
using eng::ValueMap;
using eng::ValueVector;

class ZoneBossFigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        files().setDefaultRoot(dir.path());
        files().addSearchPath("anims");
        std::filesystem::create_directories(dir.file("anims"));
        fx::Options o;
        o.skins = {"normal", "boss"};
        std::ofstream(dir.file("anims/boss.skel")) << fx::makeSkeleton(o).toString();
        std::ofstream(dir.file("anims/boss.atlas")) << fx::makeAtlas("boss.png", o.skins);
        ASSERT_TRUE(fx::writePage(dir.file("anims/boss.png")));
        // Every boss kind shares the fixture skeleton; the others have no entry.
        ValueVector params(14, ValueMap{{"name", "boss"}});
        params[6] = ValueMap{{"name", "boss"}, {"skins", ValueVector{"normal", "boss"}}};
        std::ofstream(dir.file("anims/skel-param.plist")) << eng::toXmlPlist(params);
        std::ofstream(dir.file("anims/skel-atlas.plist")) << eng::toXmlPlist(ValueVector{ValueMap{{"name", "boss"}}});
        SkeletonManager::getInstance().resetForTests();
        std::string error;
        ASSERT_TRUE(SkeletonManager::getInstance().load(&error)) << error;
    }
    void TearDown() override {
        SkeletonManager::getInstance().resetForTests();
        files().setDefaultRoot(std::filesystem::current_path().string());
    }
    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }
    static Level levelWith(BossType boss) {
        Level l;
        l.bossType = boss;
        return l;
    }
    test_support::TempDir dir;
};

TEST_F(ZoneBossFigureTest, OnlyBossLevelsHaveAFigure) {
    Zone zone("z");
    zone.addLevel(levelWith(BossType::NoBoss));
    zone.addLevel(levelWith(BossType::Harpy));
    EXPECT_FALSE(zone.getBossNodeForLevel(0));
    EXPECT_FALSE(zone.getBossNodeForLevel(2)) << "past the last level";
    auto figure = zone.getBossNodeForLevel(1);
    ASSERT_TRUE(figure);
    EXPECT_FLOAT_EQ(figure->getRotationSkewY(), 180.f) << "faces left";
    EXPECT_FLOAT_EQ(figure->getScaleX(), 0.7f);
    EXPECT_EQ(figure->getAnchorPoint(), eng::Vec2(0.5f, 0.f));
}

TEST_F(ZoneBossFigureTest, SahaginWearsItsBossSkin) {
    Zone zone("z");
    zone.addLevel(levelWith(BossType::Sahagin));
    auto figure = zone.getBossNodeForLevel(0);
    ASSERT_TRUE(figure);
    ASSERT_NE(figure->getSkeleton().getSkin(), nullptr);
    EXPECT_EQ(figure->getSkeleton().getSkin()->name, "boss");
}
