// AppDelegate: the launch sequence and the background / foreground reactions.
#pragma once

#include <span>
#include <string>

#include "engine/scene/geometry.h"

class AppDelegate {
public:
    AppDelegate() = default;
    // Unhooks the background / foreground handlers from the director.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Runs once when the platform has finished launching: view and frame loop,
    // asset search paths, tuning values, every catalog in order, the one scene and
    // the first screen; from then on the director's background / foreground
    // notifications reach the two handlers below. Returns false (with error naming
    // the file and key) when a required data file is broken; the game cannot go on.
    bool applicationDidFinishLaunching(std::string* error);

    // The data part of the launch: asset search paths, tuning values and every catalog.
    // The launch runs it unless it has already succeeded; the entry point runs it first,
    // before the save store is opened, so that a launch stopped by a broken data file
    // leaves no store behind. Returns false with error naming the file and key.
    bool loadData(std::string* error);

    // Stops the frame loop: no drawing, no timers. Sound is left alone.
    void applicationDidEnterBackground();
    // Restarts the frame loop; no time has passed for the game meanwhile.
    void applicationWillEnterForeground();

    // The asset folders searched after the default root, in order.
    static std::span<const char* const> getSearchPaths();

    // The design canvas, in points, and its fit rule: a screen wider than kShowAllAboveRatio
    // (width / height) shows the whole canvas with bars at the sides; any other screen
    // fits the canvas width and shows as much height as it has.
    static constexpr eng::Size kDesignSize{1280.f, 720.f};
    static constexpr double kShowAllAboveRatio = 1.8;

    static constexpr float kFrameWidth = 1280.f;    // the view's frame rectangle, pixels
    static constexpr float kFrameHeight = 720.f;
    static constexpr float kFrameZoom = 0.8f;       // window zoom on desktop platforms
    static constexpr double kFrameInterval = 1.0 / 60.0; // seconds per game step

private:
    bool dataLoaded_ = false;
};
