// Director: runs the one scene through the frame loop.
//
// The game advances in fixed steps of the frame interval. In real-time mode an
// accumulator turns the backend clock into steps, at most kMaxCatchUpSteps per
// displayed frame (the rest of a long stall is dropped), so play is the same at
// any refresh rate. With a fixed delta time every displayed frame is exactly one
// step of that length. Each step: apply a pending scene change, run the
// MainThreadQueue, dispatch queued input, run the scheduler (timers, per-frame
// callbacks, actions). Then the frame is drawn once.
// Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "engine/scene/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/view_fit.h"

namespace eng {

class Backend;
class NullBackend;

class Director {
public:
    static constexpr double kDefaultFrameInterval = 1.0 / 60.0; // seconds
    static constexpr int kMaxCatchUpSteps = 5;                  // steps per displayed frame

    static Director& getInstance();

    // Not owned; nullptr goes back to the built-in NullBackend. Reads the frame size.
    void setBackend(Backend* backend);
    Backend& getBackend() { return *backend_; }

    // --- view ---
    void setFrameSize(Size framePixels); // recomputes the fit
    // The design canvas and how it fits the frame. Until set (and after reset) the
    // canvas is the frame itself, one point per pixel.
    void setDesignResolutionSize(Size design, FitRule rule);
    const ViewFit& getViewFit() const { return fit_; }
    Size getFrameSize() const { return fit_.frameSize; }
    Size getVisibleSize() const { return fit_.visibleSize; }
    Vec2 getVisibleOrigin() const { return fit_.visibleOrigin; }
    float getDesignScale() const { return fit_.scale; }
    Vec2 convertFrameToDesign(Vec2 framePixel) const { return fit_.convertFrameToDesign(framePixel); }

    // --- time ---
    void setFrameInterval(double seconds); // > 0
    double getFrameInterval() const { return frameInterval_; }
    // > 0: every displayed frame is one step of exactly this many seconds; 0: real time.
    void setFixedDeltaTime(double seconds);
    double getFixedDeltaTime() const { return fixedDt_; }
    std::uint64_t getStepCount() const { return steps_; } // game steps run so far
    std::uint64_t getDrawnFrameCount() const { return drawn_; } // frames handed to the backend so far

    // --- scenes ---
    // Starts with this scene (entered at once) when none runs; otherwise as replaceScene.
    void runWithScene(const RefPtr<Scene>& scene);
    // The switch happens at the start of the next step, never inside a callback.
    void replaceScene(const RefPtr<Scene>& scene);
    Scene* getRunningScene() const { return running_.get(); }

    // --- loop ---
    // Runs displayed frames until end() or a quit event, then ended (when given).
    // In a browser it hands the frames to the page's animation frames instead and
    // never returns: once the last frame is done, the loop stops, ended runs, and the
    // page hears of it through Module.onMainLoopEnded(status), status being ended's
    // result (0 without ended), so it can show that the game is over.
    void mainLoop(std::function<int()> ended = {});
    // Runs n displayed frames (fewer if the loop ends); for tests and headless runs.
    void runFrames(int n);
    // One displayed frame: poll, steps, draw. Returns the number of steps run.
    int runDisplayFrame();
    // Background / foreground: while stopped nothing steps or draws; on restart
    // no time has passed for the game. Stopping, like a FocusLost event, cancels
    // every held key and touch (their listeners hear a cancel, never a release).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // The application's reactions to the platform's background / foreground
    // notifications (FocusLost / FocusGained events), each called once per change.
    // Unset (the default), the director stops / restarts the loop itself; a set
    // handler is expected to do that (or decide otherwise).
    void setOnEnterBackground(std::function<void()> handler) { onEnterBackground_ = std::move(handler); }
    void setOnEnterForeground(std::function<void()> handler) { onEnterForeground_ = std::move(handler); }
    bool isInBackground() const { return inBackground_; }
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // Called by the backend. Lifecycle events (quit, focus, resize) take effect
    // at once; touches and keys wait for the next step.
    void queueEvent(const InputEvent& e);

    Scheduler& getScheduler() { return scheduler_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // Back to a fresh state: no scene, no schedules or actions, no events, the
    // built-in backend, default interval and frame size, time scale 1 (tests).
    void reset();

private:
    Director();
    void step(float dt);
    void resetClock();
    // Drops undelivered touches and keys and cancels the held ones (input.h).
    void cancelHeldInput();

    Scheduler scheduler_;
    EventDispatcher dispatcher_;
    std::unique_ptr<NullBackend> nullBackend_;
    Backend* backend_ = nullptr;
    ViewFit fit_;
    Size designSize_;  // zero: the frame itself
    FitRule fitRule_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    std::deque<InputEvent> input_;
    double frameInterval_ = kDefaultFrameInterval;
    double fixedDt_ = 0.0;
    double lastTime_ = 0.0;
    double accumulator_ = 0.0;
    bool clockStarted_ = false;
    bool animating_ = true;
    bool inBackground_ = false;
    std::function<void()> onEnterBackground_;
    std::function<void()> onEnterForeground_;
    std::function<int()> loopEnded_; // what mainLoop runs after its last frame
    bool endRequested_ = false;
    std::uint64_t steps_ = 0;
    std::uint64_t drawn_ = 0;
};

} // namespace eng
