// HeadlessHarness: the engine booted headless for one test, as a player would see
// it. Assets from a folder (the game's search paths added), progress in a fresh
// temporary save folder, a fixed step of 1/60 s per frame, scripted touches and keys
// in design points, and pixel checks on the drawn frame.
//
// Construction resets the engine's singletons (director, caches, store) and the
// destructor resets them again, so several harnesses may run one after another in
// one process. One harness at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/headless_backend.h"
#include "engine/scene/scene.h"
#include "test_support/temp_dir.h"

class AppDelegate;

namespace test_support {

struct HarnessOptions {
    std::string assetsDir;              // empty: the source tree's assets
    eng::Size frameSize{1280, 720};     // offscreen frame, pixels
    bool launch = false;                // run the game's launch; otherwise an empty scene
    std::uint64_t seed = 1;             // for the shared random generator
    std::string saveDir;                // empty: a fresh temporary folder, removed afterwards
};

class HeadlessHarness {
public:
    static constexpr double kDt = 1.0 / 60.0; // seconds per frame

    explicit HeadlessHarness(const HarnessOptions& options = {});
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    // False when booting failed; getError() says why.
    bool isReady() const { return ready_; }
    const std::string& getError() const { return error_; }

    eng::Scene* getScene() const;           // the running scene
    eng::HeadlessBackend& getBackend() { return *backend_; }
    const TempDir& getSaveDir() const { return saveDir_; }

    // Runs n displayed frames, one fixed step each.
    void stepFrames(int n = 1);

    // Input in design points; each call delivers its events in the next frame it runs.
    void touchBegin(eng::Vec2 p, int id = 0);
    void touchMove(eng::Vec2 p, int id = 0);
    void touchEnd(eng::Vec2 p, int id = 0);
    // Down in one frame, up in the next.
    void tap(eng::Vec2 p, int id = 0);
    // Down at from, `moves` evenly spaced moves ending at to, up at to: one frame each.
    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 4, int id = 0);
    void pressKey(int keyCode);   // the press, one frame
    void releaseKey(int keyCode); // the release, one frame

    // The drawn pixel under a design point (transparent black off the frame).
    eng::Color4B colorAt(eng::Vec2 design);
    // Each channel of colorAt(design) within tolerance of want.
    ::testing::AssertionResult colorNear(eng::Vec2 design, eng::Color4B want, int tolerance = 3);
    void expectColorNear(eng::Vec2 design, eng::Color4B want, int tolerance = 3) {
        EXPECT_TRUE(colorNear(design, want, tolerance));
    }
    // The frame against a reference PNG of the same size: a pixel differs when any
    // channel is off by more than channelTolerance, and at most maxDifferentFraction
    // (0..1) of the pixels may differ. On a mismatch (or a missing reference) the
    // frame is written to <build dir>/test-output/<reference name>-actual.png.
    ::testing::AssertionResult matchesReference(const std::string& referencePng, int channelTolerance = 8,
                                                double maxDifferentFraction = 0.001);
    // The last drawn frame as a PNG.
    bool saveFrame(const std::string& path);

private:
    void resetEngine();

    TempDir saveDir_;
    std::unique_ptr<eng::HeadlessBackend> backend_;
    std::unique_ptr<AppDelegate> app_;
    bool ready_ = false;
    std::string error_;
};

} // namespace test_support
