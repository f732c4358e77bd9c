// The shipped zone scenery drawn headless, as the fight shows it: the back layers fill
// the screen with the ground band around the fighters' line, at any camera position.
#include <gtest/gtest.h>

#include "data/zone.h"
#include "engine/scene/director.h"
#include "engine/ui/parallax_node.h"
#include "test_support/headless_harness.h"

using test_support::HarnessOptions;
using test_support::HeadlessHarness;

namespace {

struct SceneryCase {
    const char* zone;
    float cameraX; // how far the world has scrolled, in points
};

class ZoneSceneryRenderTest : public ::testing::TestWithParam<SceneryCase> {};

} // namespace

TEST_P(ZoneSceneryRenderTest, BackLayersCoverTheScreenAndFollowTheCamera) {
    const SceneryCase c = GetParam();
    HeadlessHarness h(HarnessOptions{});
    ASSERT_TRUE(h.isReady()) << h.getError();
    Zone zone(c.zone);
    auto world = eng::Node::create();
    auto bg = zone.getBackground();
    auto fg = zone.getForeground();
    ASSERT_TRUE(bg && fg);
    world->addChild(bg, 0);
    world->addChild(fg, 10);
    world->setPosition({-c.cameraX, 0});
    h.getScene()->addChild(world);
    h.stepFrames(1);
    h.saveFrame(std::string(KUNOICHI_BINARY_DIR) + "/test-output/scenery-" + c.zone + "-" +
                std::to_string(static_cast<int>(c.cameraX)) + ".png");
    // Nothing of the clear colour shows through anywhere: the layers tile the whole view.
    int holes = 0;
    for (int y = 0; y < 720; y += 16) {
        for (int x = 0; x < 1280; x += 16) {
            const eng::Color4B p = h.colorAt({float(x), float(y)});
            const bool hole = p.r < 4 && p.g < 4 && p.b < 4;
            if (hole && holes++ < 3) ADD_FAILURE() << "hole at " << x << "," << y;
        }
    }
    EXPECT_EQ(holes, 0);
    // The ground band around the fighters' line differs from the sky at the top.
    const eng::Color4B sky = h.colorAt({640, 700});
    const eng::Color4B ground = h.colorAt({640, 280});
    EXPECT_GT(std::abs(sky.r - ground.r) + std::abs(sky.g - ground.g) + std::abs(sky.b - ground.b), 60);
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneSceneryRenderTest,
                         ::testing::Values(SceneryCase{"beach01", 0}, SceneryCase{"beach01", 800},
                                           SceneryCase{"forest", 400}, SceneryCase{"beach02", 800}));
