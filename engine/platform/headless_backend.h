// HeadlessBackend: the game without a window, for tests, screenshots and CI. Frames
// are drawn by the software renderer onto an offscreen surface exactly as the window
// would draw them. Input comes from a script (pushTouch, pushKey, pushEvent), plus a
// quit when the process is asked to stop. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform_backend.h"
#include "engine/scene/input.h"

namespace eng {

class HeadlessBackend : public PlatformBackend {
public:
    // An offscreen frame of framePixels (each side 1..16384) with the caches bound to
    // it. Null with error set when the renderer cannot be made.
    static std::unique_ptr<HeadlessBackend> create(Size framePixels, std::string* error = nullptr);
    ~HeadlessBackend() override;

    void pollEvents(Director& director) override; // script first, in order pushed
    double getTime() const override;
    void renderFrame(Node& scene, const ViewFit& fit) override;
    Size getFrameSize() const override { return frameSize_; }

    Renderer& getRenderer() override { return *renderer_; }
    bool saveScreenshot(const std::string& path, std::string* error = nullptr) override;

    // --- clock ---
    // Scripted by default: it moves only by secondsPerFrame on every drawn frame
    // (1/60 s unless changed; 0 stops it) and by advanceTime, so a run is the same
    // on every machine. useRealClock switches to the monotonic system clock.
    void setSecondsPerFrame(double seconds) { secondsPerFrame_ = seconds; }
    void advanceTime(double seconds) { scriptedTime_ += seconds; }
    void useRealClock(bool real) { realClock_ = real; }
    // > 0: the monotonic system clock, and each drawn frame waits until 1 / hz seconds
    // after the one before it, like a display of that refresh rate; 0 goes back to
    // the scripted clock.
    void setFrameRate(double hz);

    // --- scripted input, delivered at the next poll ---
    void pushEvent(const InputEvent& e) { events_.push_back(e); }
    void pushTouch(TouchPhase phase, int id, Vec2 designPoint) { pushEvent(InputEvent::touch(phase, id, designPoint)); }
    void pushKey(bool pressed, int keyCode) { pushEvent(InputEvent::key(pressed, keyCode)); }

    int getRenderCount() const { return renderCount_; }

    // --- links ---
    // No browser here: the link is named on stderr, kept in getOpenedUrls() and
    // reported as opened unless setOpensUrls(false).
    bool openUrl(const std::string& url) override;
    const std::vector<std::string>& getOpenedUrls() const { return openedUrls_; }
    void setOpensUrls(bool opens) { opensUrls_ = opens; }

    // --- vibration ---
    // No motor unless a test gives it one: then every pulse is kept, in milliseconds.
    bool isVibrationAvailable() const override { return vibrates_; }
    void vibrate(int milliseconds) override;
    void setVibrationAvailable(bool available) { vibrates_ = available; }
    const std::vector<int>& getVibrations() const { return vibrations_; }
    void clearVibrations() { vibrations_.clear(); }

private:
    HeadlessBackend() = default;

    std::unique_ptr<Renderer> renderer_;
    Size frameSize_;
    std::deque<InputEvent> events_;
    bool videoStarted_ = false;
    double scriptedTime_ = 0.0;
    double secondsPerFrame_ = 1.0 / 60.0;
    bool realClock_ = false;
    double pacedFrameSeconds_ = 0.0; // > 0 while frames are paced on the real clock
    double lastPresent_ = 0.0;
    int renderCount_ = 0;
    std::vector<std::string> openedUrls_;
    bool opensUrls_ = true;
    bool vibrates_ = false;
    std::vector<int> vibrations_;
};

} // namespace eng
