#include <gtest/gtest.h>

#include "engine/scene/view_fit.h"
#include "scene_test_fixture.h"
#include "test_canvas.h"

using namespace eng;

TEST(SceneViewFit, FitRulesByAspectRatio) {
    struct Case {
        const char* what;
        Size frame;
        bool bars;
        float scale;
        Size visible;
        Vec2 offset;
    };
    const Case cases[] = {
        {"2.22 ratio: show-all with side bars", {2400, 1080}, true, 1.5f, {1280, 720}, {240, 0}},
        {"2:1 show-all", {1440, 720}, true, 1.f, {1280, 720}, {80, 0}},
        {"16:9 fixed width", {1920, 1080}, false, 1.5f, {1280, 720}, {0, 0}},
        {"4:3 fixed width, taller", {1024, 768}, false, 0.8f, {1280, 960}, {0, 0}},
        {"exactly 1.8 stays fixed width", {1296, 720}, false, 1.0125f, {1280, 711.111f}, {0, 0}},
        {"exactly 1.8 at 1080p", {1944, 1080}, false, 1.51875f, {1280, 711.111f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewFit fit = testcanvas::fit(c.frame);
        EXPECT_NEAR(fit.scale, c.scale, 1e-4f);
        EXPECT_NEAR(fit.visibleSize.width, c.visible.width, 1e-2f);
        EXPECT_NEAR(fit.visibleSize.height, c.visible.height, 1e-2f);
        EXPECT_NEAR(fit.viewportOffset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(fit.viewportOffset.y, c.offset.y, 1e-3f);
        EXPECT_EQ(fit.visibleOrigin, Vec2(0, 0));
        EXPECT_EQ(fit.viewportOffset.x > 0.f, c.bars);
    }
}

TEST(SceneViewFit, TheGameChoosesTheCanvasAndTheRule) {
    struct Case {
        const char* what;
        Size frame, design;
        FitRule rule;
        float scale;
        Size visible;
    };
    const Case cases[] = {
        {"no canvas: the frame itself", {1000, 500}, {0, 0}, {1.8}, 1.f, {1000, 500}},
        {"rule 0: show-all on any frame", {1024, 768}, {1280, 720}, {0.0}, 0.8f, {1280, 720}},
        {"a rule above the frame's ratio fits the width", {2400, 1080}, {1280, 720}, {3.0}, 1.875f, {1280, 576}},
        {"no frame: the canvas at scale 1", {0, 0}, {640, 480}, {1.8}, 1.f, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewFit fit = computeViewFit(c.frame, c.design, c.rule);
        EXPECT_NEAR(fit.scale, c.scale, 1e-4f);
        EXPECT_NEAR(fit.visibleSize.width, c.visible.width, 1e-2f);
        EXPECT_NEAR(fit.visibleSize.height, c.visible.height, 1e-2f);
    }
}

TEST(SceneViewFit, FramePixelsToDesignPoints) {
    const ViewFit bars = testcanvas::fit({2400, 1080}); // 240 px bars, scale 1.5
    struct Case {
        const ViewFit* fit;
        Vec2 pixel, design;
    };
    const ViewFit plain = testcanvas::fit({1920, 1080});
    const Case cases[] = {
        {&bars, {240, 1080}, {0, 0}},          // bottom-left of the canvas
        {&bars, {2160, 0}, {1280, 720}},       // top-right
        {&bars, {1200, 540}, {640, 360}},      // centre
        {&bars, {0, 540}, {-160, 360}},        // on the left bar: outside the design area
        {&plain, {0, 0}, {0, 720}},            // y flips
        {&plain, {960, 1080}, {640, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 d = c.fit->convertFrameToDesign(c.pixel);
        EXPECT_NEAR(d.x, c.design.x, 1e-3f);
        EXPECT_NEAR(d.y, c.design.y, 1e-3f);
        const Vec2 back = c.fit->convertDesignToFrame(d);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
    }
}

class SceneLoopTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        director().setFixedDeltaTime(0.0); // real-time clock from the backend
    }
    // Runs display frames `hz` times a second for `seconds`; returns game steps.
    std::uint64_t runDisplay(double hz, double seconds) {
        const std::uint64_t before = director().getStepCount();
        const int n = static_cast<int>(hz * seconds + 0.5);
        for (int i = 0; i < n; ++i) {
            backend.advanceTime(1.0 / hz);
            director().runDisplayFrame();
        }
        return director().getStepCount() - before;
    }
};

TEST_F(SceneLoopTest, StepCountIndependentOfRefreshRate) {
    director().runDisplayFrame(); // starts the clock
    const std::uint64_t at144 = runDisplay(144.0, 1.0);
    const std::uint64_t at30 = runDisplay(30.0, 1.0);
    const std::uint64_t at60 = runDisplay(60.0, 1.0);
    EXPECT_EQ(at144, 60u);
    EXPECT_EQ(at30, 60u);
    EXPECT_EQ(at60, 60u);
}

TEST_F(SceneLoopTest, CatchUpIsCappedAndTheRestDropped) {
    director().runDisplayFrame();
    backend.advanceTime(2.0); // a two-second stall
    EXPECT_EQ(director().runDisplayFrame(), Director::kMaxCatchUpSteps);
    backend.advanceTime(1.0 / 60.0);
    EXPECT_EQ(director().runDisplayFrame(), 1);
}

TEST_F(SceneLoopTest, NoTimePassesWhileInTheBackground) {
    auto n = addNode();
    int fires = 0;
    n->scheduleOnce("later", 1.f, [&](float) { ++fires; });
    director().runDisplayFrame();
    runDisplay(60.0, 0.5);
    backend.pushEvent(InputEvent::focusLost());
    runDisplay(60.0, 0.1); // the event arrives: loop stops
    EXPECT_FALSE(director().isAnimating());
    const int renders = backend.getRenderCount();
    backend.advanceTime(3600.0); // an hour away
    director().runFrames(10);
    EXPECT_EQ(backend.getRenderCount(), renders);
    backend.pushEvent(InputEvent::focusGained());
    director().runDisplayFrame();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(fires, 0);
    runDisplay(60.0, 0.45);
    EXPECT_EQ(fires, 0);
    runDisplay(60.0, 0.1);
    EXPECT_EQ(fires, 1);
}

TEST_F(SceneTest, FixedDeltaTimeStepsOncePerFrameAndQuitEndsTheLoop) {
    double total = 0.0;
    addNode()->schedule("sum", [&](float dt) { total += dt; });
    backend.advanceTime(10.0); // ignored in fixed mode
    frames(30);
    EXPECT_NEAR(total, 30 * kDt, 1e-5);
    EXPECT_EQ(director().getStepCount(), 30u);
    EXPECT_EQ(backend.getRenderCount(), 30);
    backend.pushEvent(InputEvent::quit());
    // What follows the run runs once, after the last frame (a browser's loop has no
    // caller left to run it).
    int endings = 0;
    std::uint64_t stepsAtEnd = 0;
    director().mainLoop([&] {
        ++endings;
        stepsAtEnd = director().getStepCount();
        return 3;
    }); // returns once the quit is seen
    EXPECT_TRUE(director().isEndRequested());
    EXPECT_EQ(director().getStepCount(), 30u);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(stepsAtEnd, 30u);
}

TEST_F(SceneTest, ReplaceSceneSwitchesAtNextStepAndExitsTheOld) {
    auto old = addNode();
    int oldFires = 0;
    old->schedule("t", [&](float) { ++oldFires; });
    auto next = Scene::create();
    director().replaceScene(next);
    EXPECT_EQ(director().getRunningScene(), scene.get());
    frames(1);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(oldFires, 0);
    EXPECT_FALSE(old->isScheduled("t")); // the old scene was cleaned up
}

TEST_F(SceneTest, ResizeEventRecomputesFit) {
    backend.pushEvent(InputEvent::resized({2400, 1080}));
    frames(1);
    EXPECT_FLOAT_EQ(director().getDesignScale(), 1.5f);
    EXPECT_EQ(director().getVisibleSize(), Size(1280, 720));
    EXPECT_NEAR(director().convertFrameToDesign({240, 1080}).x, 0.f, 1e-4f);
}
