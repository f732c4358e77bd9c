#include "engine/scene/director.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/main_thread_queue.h"
#include "engine/scene/null_backend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace eng {

namespace {
// Slack when turning accumulated seconds into steps: 144 frames of 1/144 s must
// make 60 steps of 1/60 s, not 59.
constexpr double kClockEpsilon = 1e-9;
// How long a stopped loop waits for the platform before looking again.
constexpr double kStoppedWaitSeconds = 0.1;
} // namespace

Director& Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return *instance;
}

Director::Director() : nullBackend_(std::make_unique<NullBackend>()), backend_(nullBackend_.get()) {
    fit_ = computeViewFit(backend_->getFrameSize(), designSize_, fitRule_);
}

void Director::setBackend(Backend* backend) {
    backend_ = backend ? backend : nullBackend_.get();
    setFrameSize(backend_->getFrameSize());
    resetClock();
}

void Director::setFrameSize(Size framePixels) { fit_ = computeViewFit(framePixels, designSize_, fitRule_); }

void Director::setDesignResolutionSize(Size design, FitRule rule) {
    designSize_ = design;
    fitRule_ = rule;
    fit_ = computeViewFit(fit_.frameSize, designSize_, fitRule_);
}

void Director::setFrameInterval(double seconds) {
    assert(seconds > 0.0);
    if (seconds > 0.0) frameInterval_ = seconds;
}

void Director::setFixedDeltaTime(double seconds) {
    fixedDt_ = std::max(0.0, seconds);
    resetClock();
}

void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(const RefPtr<Scene>& scene) {
    if (scene) next_ = scene;
}

void Director::resetClock() {
    clockStarted_ = false;
    accumulator_ = 0.0;
}

void Director::stopAnimation() {
    if (!animating_) return;
    animating_ = false;
    cancelHeldInput();
}

void Director::cancelHeldInput() {
    // Nothing the player did before leaving should act after coming back: input not
    // yet delivered is dropped (the platform's own release of every held key as
    // focus goes among it), and what is held is given up as a cancel.
    input_.clear();
    dispatcher_.cancelAllTouches();
    dispatcher_.cancelAllKeys();
}

void Director::startAnimation() {
    if (animating_) return;
    animating_ = true;
    resetClock();
}

void Director::queueEvent(const InputEvent& e) {
    switch (e.type) {
    case InputEvent::Type::Touch:
    case InputEvent::Type::Key:
        if (animating_) input_.push_back(e);
        break;
    case InputEvent::Type::Quit:
        end();
        break;
    case InputEvent::Type::FocusLost:
        // Also when the background handler keeps the loop running: the keys and
        // fingers went elsewhere, so their releases will not come here.
        cancelHeldInput();
        // Platforms report losing focus and being minimised separately; one change, one call.
        if (inBackground_) break;
        inBackground_ = true;
        if (onEnterBackground_) onEnterBackground_();
        else stopAnimation();
        break;
    case InputEvent::Type::FocusGained:
        if (!inBackground_) break;
        inBackground_ = false;
        if (onEnterForeground_) onEnterForeground_();
        else startAnimation();
        break;
    case InputEvent::Type::Resized:
        setFrameSize(e.frameSize);
        break;
    }
}

void Director::step(float dt) {
    if (next_) {
        // Switched here, between callbacks, so no scene is torn down under its own code.
        RefPtr<Scene> old = std::move(running_);
        running_ = std::move(next_);
        next_ = nullptr;
        if (old) {
            old->onExit();
            old->cleanup();
        }
        dispatcher_.reset();
        running_->onEnter();
    }
    MainThreadQueue::getInstance().runPending();
    std::deque<InputEvent> batch;
    batch.swap(input_);
    for (const InputEvent& e : batch) {
        if (!running_) break;
        RefPtr<Scene> scene = running_; // a handler may replace it
        if (e.type == InputEvent::Type::Touch) {
            dispatcher_.dispatchTouch(*scene, e.touchPhase, e.touchId, e.location);
        } else {
            dispatcher_.dispatchKey(*scene, e.keyPressed, e.keyCode);
        }
    }
    scheduler_.update(dt);
    ++steps_;
}

int Director::runDisplayFrame() {
    backend_->pollEvents(*this);
    if (endRequested_) return 0;
    if (!animating_) {
        backend_->waitForEvents(kStoppedWaitSeconds);
        return 0;
    }
    int steps = 0;
    if (fixedDt_ > 0.0) {
        step(static_cast<float>(fixedDt_));
        steps = 1;
    } else {
        const double now = backend_->getTime();
        if (!clockStarted_) {
            lastTime_ = now;
            clockStarted_ = true;
        }
        accumulator_ += std::max(0.0, now - lastTime_);
        lastTime_ = now;
        while (steps < kMaxCatchUpSteps && accumulator_ + kClockEpsilon >= frameInterval_ && !endRequested_) {
            accumulator_ = std::max(0.0, accumulator_ - frameInterval_);
            step(static_cast<float>(frameInterval_));
            ++steps;
        }
        // Past the cap the game slows down rather than spiralling: drop whole steps.
        if (accumulator_ >= frameInterval_) accumulator_ = std::fmod(accumulator_, frameInterval_);
    }
    if (running_ && !endRequested_) {
        backend_->renderFrame(*running_, fit_);
        ++drawn_;
    }
    return steps;
}

void Director::runFrames(int n) {
    for (int i = 0; i < n && !endRequested_; ++i) runDisplayFrame();
}

void Director::mainLoop(std::function<int()> ended) {
    loopEnded_ = std::move(ended);
#ifdef __EMSCRIPTEN__
    // A page must not loop: the browser calls one displayed frame per animation frame
    // (and none while the page is hidden). The call does not return; the caller's
    // locals stay alive for the frames, and for what runs after the last one.
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto& director = *static_cast<Director*>(self);
            director.runDisplayFrame();
            if (!director.endRequested_) return;
            emscripten_cancel_main_loop();
            // A frozen last frame would look like a hang: the page is told, and shows
            // that the game has ended.
            const std::function<int()> ended = std::move(director.loopEnded_);
            const int status = ended ? ended() : 0;
            EM_ASM({ if (Module['onMainLoopEnded']) Module['onMainLoopEnded']($0); }, status);
        },
        this, 0, true);
#else
    while (!endRequested_) runDisplayFrame();
    const std::function<int()> after = std::move(loopEnded_);
    if (after) after();
#endif
}

void Director::reset() {
    RefPtr<Scene> old = std::move(running_);
    next_ = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
    }
    old = nullptr;
    scheduler_.unscheduleEverything();
    scheduler_.setTimeScale(1.f);
    dispatcher_.reset();
    input_.clear();
    nullBackend_ = std::make_unique<NullBackend>();
    backend_ = nullBackend_.get();
    designSize_ = {};
    fitRule_ = {};
    setFrameSize(backend_->getFrameSize());
    frameInterval_ = kDefaultFrameInterval;
    fixedDt_ = 0.0;
    resetClock();
    animating_ = true;
    inBackground_ = false;
    onEnterBackground_ = nullptr;
    onEnterForeground_ = nullptr;
    loopEnded_ = nullptr;
    endRequested_ = false;
    steps_ = 0;
    drawn_ = 0;
}

} // namespace eng
