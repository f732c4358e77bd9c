#include <gtest/gtest.h>

#include <fstream>

#include "data/zone.h"
#include "engine/core/file_utils.h"
#include "engine/ui/parallax_node.h"
#include "engine/ui/sprite.h"
#include "engine/ui_fixture.h"

namespace {

class ZoneSceneryTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A tiny sheet with the four layer frames, 16 x 8 pixels each, side by side.
        solidPng("testzone.png", 64, 8, uitest::kGreen);
        std::string frames;
        for (int i = 0; i < 4; ++i) {
            frames += "<key>layer0" + std::to_string(i) + "</key><dict><key>frame</key><string>{{" + std::to_string(i * 16) +
                      ",0},{16,8}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceSize</key><string>{16,8}</string></dict>";
        }
        std::ofstream(path("testzone.plist"))
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" << frames
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>testzone.png</string></dict></dict></plist>";
        eng::FileUtils::getInstance().setDefaultRoot(dir_);
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setDefaultRoot(std::filesystem::current_path().string());
        UiTest::TearDown();
    }
};

} // namespace

TEST_F(ZoneSceneryTest, BackgroundStacksThreeLayersAtTheirParallaxRatios) {
    director().setFrameSize({1280, 960});
    const float h = director().getVisibleSize().height;
    ASSERT_FLOAT_EQ(h, 960);
    Zone zone("testzone");
    auto bg = zone.getBackground();
    ASSERT_TRUE(bg);
    ASSERT_EQ(bg->getChildrenCount(), 3u);
    bg->setPosition({-400, 0}); // the camera has scrolled right
    bg->updatePositions();
    const float ratios[] = {0.f, 0.5f, 1.f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& layer = bg->getChildren()[i];
        EXPECT_EQ(layer->getLocalZOrder(), i);
        EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0, 1));
        EXPECT_FLOAT_EQ(layer->getScaleX(), 2.03125f);
        EXPECT_FLOAT_EQ(layer->getScaleY(), 960.f / 720.f * 2.03125f);
        // offset + P * (ratio - 1): the sky stays put on screen, the near layer moves with the world
        EXPECT_FLOAT_EQ(layer->getPositionX(), -400.f * (ratios[i] - 1.f));
        EXPECT_FLOAT_EQ(layer->getPositionY(), h);
    }
    EXPECT_EQ(eng::SpriteFrameCache::getInstance().getSpriteFrameByName("layer00"), nullptr)
        << "the sheet's frames are removed again";
    auto* sprite = dynamic_cast<eng::Sprite*>(bg->getChildren()[0].get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->hasPicture()) << "the sprites keep their texture";
}

TEST_F(ZoneSceneryTest, ForegroundCoversTheWorldTwiceInFront) {
    Zone zone("testzone");
    auto fg = zone.getForeground();
    ASSERT_TRUE(fg);
    ASSERT_EQ(fg->getChildrenCount(), 2u);
    fg->updatePositions();
    EXPECT_FLOAT_EQ(fg->getChildren()[0]->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(fg->getChildren()[1]->getPositionX(), 2080.f);
    for (const auto& layer : fg->getChildren()) EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0, 0));
}
