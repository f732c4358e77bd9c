// SdlWindowBackend: the game in a desktop window (SDL). Mouse and touch-screen input
// become touches, keys become engine key codes, game controllers (plugged in at any
// time) become pad key codes, window focus and minimising become background /
// foreground, resizing updates the frame size. F11 and Alt+Enter toggle desktop
// fullscreen. In the background the audio device is paused, as phones do. In a
// browser, a hidden page and a phone held upright (the page says so) are background
// too, and the page's back key reaches the game as Escape. Main thread only; one
// instance at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/platform_backend.h"
#include "engine/scene/node.h"

namespace eng {

class SdlPads;

struct WindowOptions {
    std::string title;          // window caption
    Size frameRect;             // the view's frame, pixels, before the zoom (required)
    float frameZoom = 1.f;      // window size = frameRect x frameZoom unless width/height are given
    int width = 0;              // > 0 (with height): exact window size in pixels
    int height = 0;
    bool fullscreen = false;    // start in desktop fullscreen
    double frameRate = 0;       // > 0: present at most this many frames a second, without vsync
};

// The size the window opens with: width x height when both are given, else the zoomed frame.
Size getInitialWindowSize(const WindowOptions& options);

// Whether a desktop window hands this link to the system's browser: "http://" and
// "https://" links (scheme in any case) only. A desktop has no store app, so a link for
// one is refused and the caller can fall back to the web page.
bool isDesktopOpenableUrl(const std::string& url);

class SdlWindowBackend : public PlatformBackend {
public:
    // Opens the window with its renderer (vsync where supported) and binds the caches.
    // Null when there is no display or the window or renderer cannot be made; error
    // then holds a one-line reason.
    static std::unique_ptr<SdlWindowBackend> create(const WindowOptions& options, std::string* error);
    ~SdlWindowBackend() override;

    void pollEvents(Director& director) override;
    double getTime() const override;
    void renderFrame(Node& scene, const ViewFit& fit) override;
    // The drawable, in pixels (larger than the window on high-DPI); upright (kUpright), a
    // taller than wide drawable is reported turned on its side.
    Size getFrameSize() const override;
    void waitForEvents(double maxSeconds) override;

    Renderer& getRenderer() override { return *renderer_; }
    bool saveScreenshot(const std::string& path, std::string* error = nullptr) override;
    // Links isDesktopOpenableUrl accepts go to SDL's opener (the system browser); true
    // when it could start it. Any other link: false.
    bool openUrl(const std::string& url) override;
    // A game controller's rumble when an open pad has it; in a browser also the page's
    // vibration (navigator.vibrate) where the browser has one.
    bool isVibrationAvailable() const override;
    void vibrate(int milliseconds) override;

    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    bool hasVsync() const { return vsync_; }
    // Game controllers open now (0 when the controller subsystem is unavailable).
    std::size_t getPadCount() const;

    // What keeps the game in the background; it comes back when none is left.
    enum BackgroundReason : unsigned {
        kWindowAway = 1u,  // the window lost focus or was minimised
        kPageHidden = 2u,  // browser: the page is hidden (another tab or app, screen off)
        kUpright = 4u,     // browser: a phone held upright, which the game is not played in
    };
    // Sets or clears one reason. Going to the background (the first reason) lets go of
    // every held touch, key and pad button, pauses the audio device and tells the
    // director (FocusLost); coming back (the last reason gone) resumes the device and
    // tells it again (FocusGained).
    void setBackgroundReason(Director& director, BackgroundReason reason, bool on);
    bool isInBackground() const { return backgroundReasons_ != 0; }

private:
    SdlWindowBackend();
    void handleEvent(Director& director, const void* sdlEvent);
    Vec2 toDesign(const Director& director, int windowX, int windowY) const;

    struct HeldEvents;
    void* window_ = nullptr; // SDL_Window*
    std::unique_ptr<SdlPads> pads_;
    std::unique_ptr<HeldEvents> held_; // taken by waitForEvents, handled at the next poll
    std::unique_ptr<Renderer> renderer_;
    bool vsync_ = false;
    bool mouseDown_ = false;          // the left button is held: touch 0 is live
    bool swallowEnterRelease_ = false; // Alt+Enter went to fullscreen, not to the game
    unsigned backgroundReasons_ = 0;  // BackgroundReason bits
    std::map<std::int64_t, int> fingers_; // SDL finger id -> engine touch id (1, 2, ...)
    RefPtr<Node> lastScene_;          // redrawn for screenshots: a presented buffer cannot be read
    ViewFit lastFit_;
    double lastPresent_ = 0.0;        // seconds, for pacing when there is no vsync
    double frameSeconds_;             // the pace without vsync
};

} // namespace eng
