// AppDelegate: the launch sequence and the background / foreground reactions.
#pragma once

#include <string>

class AppDelegate {
public:
    // Runs once when the platform has finished launching: view and frame loop,
    // asset search paths, tuning values, every catalog in order, the one scene and
    // the first screen. Returns false (with error naming the file and key) when a
    // required data file is broken; the game cannot go on without it.
    bool applicationDidFinishLaunching(std::string* error);

    // Stops the frame loop: no drawing, no timers. Sound is left alone.
    void applicationDidEnterBackground();
    // Restarts the frame loop; no time has passed for the game meanwhile.
    void applicationWillEnterForeground();

    static constexpr float kFrameZoom = 0.8f;       // window zoom on desktop platforms
    static constexpr double kFrameInterval = 1.0 / 60.0; // seconds per game step
};
