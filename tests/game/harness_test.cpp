// The headless harness as later screen tests use it: input reaches listeners at the
// right design points, pixels are read through the fit at any frame shape, frames
// compare with reference pictures, and the game's own launch runs in it.
#include <gtest/gtest.h>

#include "app/base_layer.h"
#include "app/layer_manager.h"

#include <vector>

#include "engine/render/image_file.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "test_support/headless_harness.h"
#include "test_support/solid_rect_node.h"
#include "game/test_layer.h"

using namespace eng;
using test_support::HarnessOptions;
using test_support::HeadlessHarness;

namespace {

constexpr Color4B kGreen{30, 200, 60, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

} // namespace

TEST(Harness, TapAndDragReachATouchListenerAtDesignPoints) {
    HeadlessHarness h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    std::vector<std::pair<TouchPhase, Vec2>> seen;
    auto l = TouchListener::create();
    l->onTouchBegan = [&](const Touch& t) { seen.push_back({TouchPhase::Began, t.location}); return true; };
    l->onTouchMoved = [&](const Touch& t) { seen.push_back({TouchPhase::Moved, t.location}); };
    l->onTouchEnded = [&](const Touch& t) { seen.push_back({TouchPhase::Ended, t.location}); };
    h.getScene()->addEventListener(l);

    const std::uint64_t before = Director::getInstance().getStepCount();
    h.tap({300, 200});
    EXPECT_EQ(Director::getInstance().getStepCount(), before + 2) << "began and ended land in separate frames";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, TouchPhase::Began);
    EXPECT_EQ(seen[1].first, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(seen[0].second.x, 300.f);
    EXPECT_FLOAT_EQ(seen[0].second.y, 200.f);

    seen.clear();
    h.drag({100, 100}, {500, 300}, 2);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].first, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(seen[1].second.x, 300.f);
    EXPECT_FLOAT_EQ(seen[1].second.y, 200.f);
    EXPECT_EQ(seen[3].first, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(seen[3].second.x, 500.f);
}

TEST(Harness, KeysReachAKeyboardListener) {
    HeadlessHarness h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    std::vector<std::pair<bool, int>> keys;
    auto l = KeyboardListener::create();
    l->onKeyPressed = [&](int code, KeyEvent&) { keys.push_back({true, code}); };
    l->onKeyReleased = [&](int code, KeyEvent&) { keys.push_back({false, code}); };
    h.getScene()->addEventListener(l);
    h.pressKey(KeyCode::Back);
    h.releaseKey(KeyCode::Back);
    h.pressKey(KeyCode::J);
    EXPECT_EQ(keys, (std::vector<std::pair<bool, int>>{{true, 6}, {false, 6}, {true, KeyCode::J}}));
}

TEST(Harness, ColorAtFollowsTheFitAtWideAndTallFrames) {
    struct Case {
        const char* what;
        Size frame;
        Vec2 offCanvas; // design point on a bar (wide) or above 720 (tall)
    };
    const Case cases[] = {
        {"16:9", {1280, 720}, {1300, 360}},
        {"small 16:9", {640, 360}, {-10, 360}},
        {"4:3", {1024, 768}, {640, 900}},
        {"2:1 with bars", {1440, 720}, {-40, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessOptions o;
        o.frameSize = c.frame;
        HeadlessHarness h(o);
        ASSERT_TRUE(h.isReady()) << h.getError();
        h.getScene()->addChild(test_support::SolidRectNode::create({600, 300, 80, 60}, kGreen));
        h.stepFrames(1);
        EXPECT_TRUE(h.colorNear({605, 305}, kGreen));
        EXPECT_TRUE(h.colorNear({675, 355}, kGreen));
        EXPECT_TRUE(h.colorNear({595, 305}, kBlack));
        EXPECT_TRUE(h.colorNear({605, 365}, kBlack));
        const Color4B off = h.colorAt(c.offCanvas);
        EXPECT_TRUE((off == kBlack || off == Color4B{0, 0, 0, 0}));
    }
}

TEST(Harness, FramesCompareWithAReferencePictureWithinTolerance) {
    HarnessOptions o;
    o.frameSize = {320, 180};
    HeadlessHarness h(o);
    ASSERT_TRUE(h.isReady()) << h.getError();
    h.getScene()->addChild(test_support::SolidRectNode::create({0, 0, 1280, 720}, kGreen));
    h.stepFrames(1);
    const std::string same = h.getSaveDir().file("green.png");
    ASSERT_TRUE(h.saveFrame(same));
    EXPECT_TRUE(h.matchesReference(same));

    // A reference off by a little everywhere passes; one with a black corner of
    // 40x40 pixels (2.8%) does not, and leaves the actual frame for inspection.
    int w = 0, hgt = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(loadRGBAFromFile(same, &w, &hgt, &px));
    for (size_t i = 0; i < px.size(); i += 4) px[i + 1] = static_cast<std::uint8_t>(px[i + 1] >= 5 ? px[i + 1] - 5 : px[i + 1] + 5);
    const std::string close = h.getSaveDir().file("close.png");
    ASSERT_TRUE(saveRGBAToPNG(close, w, hgt, px.data()));
    EXPECT_TRUE(h.matchesReference(close, 8));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            std::uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = p[1] = p[2] = 0;
        }
    const std::string corner = h.getSaveDir().file("harness-corner.png");
    ASSERT_TRUE(saveRGBAToPNG(corner, w, hgt, px.data()));
    EXPECT_FALSE(h.matchesReference(corner, 8, 0.01));
    EXPECT_TRUE(h.matchesReference(corner, 8, 0.05));
    EXPECT_TRUE(std::filesystem::exists(std::string(KUNOICHI_BINARY_DIR) + "/test-output/harness-corner-actual.png"));
    EXPECT_FALSE(h.matchesReference(h.getSaveDir().file("missing.png")));
}

TEST(Harness, GameLaunchRunsAndGoingToTheBackgroundStopsTheLoop) {
    HarnessOptions o;
    o.launch = true;
    HeadlessHarness h(o);
    ASSERT_TRUE(h.isReady()) << h.getError();
    h.stepFrames(3);
    ASSERT_NE(LayerManager::getInstance().getTopLayer(), nullptr) << "the launch shows its first screen";
    EXPECT_EQ(LayerManager::getInstance().getTopLayer()->getSceneName(), "Main");
    const std::uint64_t steps = Director::getInstance().getStepCount();
    h.getBackend().pushEvent(InputEvent::focusLost());
    h.stepFrames(5);
    EXPECT_FALSE(Director::getInstance().isAnimating());
    EXPECT_EQ(Director::getInstance().getStepCount(), steps);
    h.getBackend().pushEvent(InputEvent::focusGained());
    h.stepFrames(2);
    EXPECT_TRUE(Director::getInstance().isAnimating());
    EXPECT_EQ(Director::getInstance().getStepCount(), steps + 2);
}

// The back key acts on its release (the pause screen, the quit confirmation): held
// while the window loses focus, it is cancelled and its release never acts.
TEST(Harness, BackKeyHeldAcrossFocusLossDoesNotGoBack) {
    HeadlessHarness h;
    ASSERT_TRUE(h.isReady()) << h.getError();
    auto& layers = LayerManager::getInstance();
    layers.setScene(h.getScene());
    auto screen = TestLayer::make("Main");
    layers.setLayer(screen);
    h.stepFrames(1);

    h.pressKey(KeyCode::Back);
    // The platform releases every held key as the window loses focus.
    h.getBackend().pushKey(false, KeyCode::Back);
    h.getBackend().pushEvent(InputEvent::focusLost());
    h.stepFrames(2);
    h.getBackend().pushEvent(InputEvent::focusGained());
    h.stepFrames(1);
    h.releaseKey(KeyCode::Back);
    EXPECT_EQ(screen->backPressed, 0);

    h.pressKey(KeyCode::Back);
    h.releaseKey(KeyCode::Back);
    EXPECT_EQ(screen->backPressed, 1) << "the next press is an ordinary one";
    layers.setScene(nullptr);
}
