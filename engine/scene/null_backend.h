// NullBackend: no window, no drawing. The clock only moves when told to and
// events come from a script, which makes the frame loop testable.
#pragma once

#include <deque>

#include "engine/scene/backend.h"
#include "engine/scene/input.h"

namespace eng {

class NullBackend : public Backend {
public:
    static constexpr Size kDefaultFrameSize{1280, 720}; // pixels: a 720p frame

    explicit NullBackend(Size framePixels = kDefaultFrameSize) : frameSize_(framePixels) {}

    void pollEvents(Director& director) override; // hands over everything pushed so far
    double getTime() const override { return time_; }
    void renderFrame(Node& scene, const ViewFit& fit) override;
    Size getFrameSize() const override { return frameSize_; }

    void setTime(double seconds) { time_ = seconds; }
    void advanceTime(double seconds) { time_ += seconds; }
    // Also moves the clock by this much on every renderFrame (simulated vsync); 0 = off.
    void setSecondsPerRender(double seconds) { secondsPerRender_ = seconds; }
    void setFrameSize(Size framePixels) { frameSize_ = framePixels; }
    void pushEvent(const InputEvent& e) { events_.push_back(e); }
    int getRenderCount() const { return renderCount_; }

private:
    std::deque<InputEvent> events_;
    double time_ = 0.0;
    double secondsPerRender_ = 0.0;
    Size frameSize_;
    int renderCount_ = 0;
};

} // namespace eng
