// One layout drawn headless through the game's layout reader and checked pixel by
// pixel: a picture file, a rotated and trimmed sheet frame upright and mirrored, a
// button with an outlined caption, and a text aligned in a box.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui_manager.h"
#include "engine/core/plist.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/label.h"
#include "engine/render_fixture.h"
#include "test_support/headless_harness.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;
using eng::Color4B;
using test_support::HarnessOptions;
using test_support::HeadlessHarness;
using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

ValueMap element(int type, const std::string& name, const std::string& pos, ValueMap extra = {}) {
    ValueMap e{{"type", type}, {"name", name}, {"pos", pos}};
    for (auto& [k, v] : extra) e[k] = v;
    return e;
}

class LayoutScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets.file("configs"));
        fs::create_directories(assets.file("images"));
        // "flag" is 40 x 20 in its source: 10 transparent columns, then 15 red, then
        // 15 green. The sheet keeps only the 30 x 20 painted part, turned a quarter
        // clockwise, so it occupies 20 x 30 texels whose top half is the red part.
        ASSERT_TRUE(rendertest::writePng(assets.file("images/sheet.png"), 20, 30,
                                         [](int, int y) { return y < 15 ? kRed : kGreen; }));
        rendertest::writePlist(assets.file("images/sheet.plist"),
                               ValueMap{{"frames", ValueMap{{"flag", ValueMap{{"frame", "{{0,0},{30,20}}"},
                                                                             {"offset", "{5,0}"},
                                                                             {"rotated", true},
                                                                             {"sourceColorRect", "{{10,0},{30,20}}"},
                                                                             {"sourceSize", "{40,20}"}}}}},
                                        {"metadata", ValueMap{{"format", 2}, {"textureFileName", "sheet.png"}}}});
        ASSERT_TRUE(rendertest::writePng(assets.file("images/pic.png"), 40, 40, [](int, int) { return kBlue; }));
        const ValueVector elements{
            element(0, "pic", "100,100"),
            element(0, "flag", "400,500", {{"anchor", "middle"}}),
            element(0, "flag-mirror", "400,600", {{"anchor", "middle"}, {"fileName", "flag"}}),
            element(2, "go", "640,360",
                    {{"anchor", "middle"}, {"fileName", "pic"}, {"scale", 3.0}, {"text", "GO"}, {"textSize", 40.0},
                     {"textColor", "FFFFFF"}, {"textOutlineColor", "FF0000"}}),
            element(3, "msg", "900,300", {{"text", "Hi"}, {"fontSize", 40}, {"fontColor", "FFFF00FF"}}),
        };
        rendertest::writePlist(assets.file("configs/scenes.plist"),
                               ValueVector{ValueMap{{"name", "Test"}, {"plistName", "sheet"}, {"elements", elements}}});
    }
    void TearDown() override { UIManager::getInstance().unload(); }

    test_support::TempDir assets;
};

} // namespace

TEST_F(LayoutScreenshotTest, EveryKindOfWidgetLandsOnItsPixels) {
    HarnessOptions options;
    options.assetsDir = assets.path();
    HeadlessHarness h(options);
    ASSERT_TRUE(h.isReady()) << h.getError();
    std::string error;
    UIManager::getInstance().unload();
    ASSERT_TRUE(UIManager::getInstance().load(&error)) << error;
    UIManager::getInstance().loadScene("Test", h.getScene());

    h.getScene()->getChildByName("flag-mirror")->setRotationSkewY(180);
    auto* msg = dynamic_cast<eng::Label*>(h.getScene()->getChildByName("msg"));
    ASSERT_NE(msg, nullptr);
    msg->setDimensions(200, 100);
    msg->setHorizontalAlignment(eng::HAlign::Right);
    h.stepFrames(1);

    // The picture file: top-left corner at (100, 100) from the top-left, 40 x 40.
    h.expectColorNear({120, 720 - 120}, kBlue);
    h.expectColorNear({90, 720 - 120}, kBlack);

    // The frame, centred at x 400: its trimmed columns stay empty, red then green.
    const float flagY = 720 - 500;
    h.expectColorNear({384, flagY}, kBlack);
    h.expectColorNear({397, flagY}, kRed);
    h.expectColorNear({413, flagY}, kGreen);
    h.expectColorNear({397, flagY + 8}, kRed);
    EXPECT_TRUE(h.colorNear({397, flagY + 12}, kBlack)) << "20 points high";

    // Mirrored about its centre: green, then red, then the empty columns.
    const float mirrorY = 720 - 600;
    h.expectColorNear({387, mirrorY}, kGreen);
    h.expectColorNear({403, mirrorY}, kRed);
    h.expectColorNear({416, mirrorY}, kBlack);

    // The button's caption: white letters edged in red over the blue picture.
    int white = 0, red = 0;
    for (int y = 330; y <= 390; ++y) {
        for (int x = 590; x <= 690; ++x) {
            const Color4B c = h.colorAt({float(x), float(y)});
            if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
            if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
        }
    }
    EXPECT_GT(white, 40) << "caption fill";
    EXPECT_GT(red, 40) << "caption outline";
    EXPECT_TRUE(h.colorNear({640 - 55, 360}, kBlue)) << "button picture around the caption";

    // The text, right-aligned in its 200-wide box that starts 900 from the left.
    int leftInk = 0, rightInk = 0;
    for (int y = 720 - 400; y <= 720 - 300; ++y) {
        for (int x = 900; x < 1100; ++x) {
            const Color4B c = h.colorAt({float(x), float(y)});
            const bool ink = c.r > 200 && c.g > 200 && c.b < 80;
            (x < 1000 ? leftInk : rightInk) += ink ? 1 : 0;
        }
    }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 30);
    h.saveFrame(std::string(KUNOICHI_BINARY_DIR) + "/test-output/layout-screenshot.png");
}
