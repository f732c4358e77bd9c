// Backend: the platform seam the director drives (window or headless). The
// backend owns the window and the renderer; nothing above it knows which one runs.
#pragma once

#include <string>

#include "engine/scene/geometry.h"
#include "engine/scene/view_fit.h"

namespace eng {

class Director;
class Node;

class Backend {
public:
    virtual ~Backend() = default;

    // Moves every pending platform event into the director with
    // director.queueEvent(), touches converted to design points with
    // director.getViewFit().convertFrameToDesign().
    virtual void pollEvents(Director& director) = 0;
    // Monotonic clock, seconds.
    virtual double getTime() const = 0;
    // Draws and presents one frame of the scene through the backend's renderer.
    virtual void renderFrame(Node& scene, const ViewFit& fit) = 0;
    // Current frame (drawable) size in pixels.
    virtual Size getFrameSize() const = 0;
    // Called while the frame loop is stopped (in the background): block for up to
    // maxSeconds or until an event arrives. Default: return at once.
    virtual void waitForEvents(double /*maxSeconds*/) {}
    // Hands a link (a web page, a store page) to the platform to open outside the game.
    // True when the platform took it. Default, with nothing to open it with: one line
    // on stderr names the link, and true.
    virtual bool openUrl(const std::string& url);

    // Vibration, an output only (nothing of the game's state may depend on it): true
    // when the device can vibrate now (a phone's motor, a game controller's rumble).
    // Default false.
    virtual bool isVibrationAvailable() const { return false; }
    // One pulse of milliseconds (1 .. kMaxVibrationMs; others are clamped), replacing a
    // pulse still running. Nothing where isVibrationAvailable() is false. Main thread.
    virtual void vibrate(int /*milliseconds*/) {}
    static constexpr int kMaxVibrationMs = 1000;
};

} // namespace eng
