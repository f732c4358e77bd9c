#include "engine/platform/sdl_window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <string_view>
#include <utility>

#include "engine/audio/audio_engine.h"
#include "engine/platform/frame_drawing.h"
#include "engine/platform/input_mapping.h"
#include "engine/platform/sdl_pads.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

#ifdef __EMSCRIPTEN__
// The browser's vibration: phones have it, desktop browsers may have the call without a
// motor behind it (it then does nothing), some browsers have none. A page not tapped yet
// may be refused with an exception; a pulse is never worth an error.
EM_JS(int, page_can_vibrate, (), { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0; });
EM_JS(void, page_vibrate, (int ms), {
    try {
        navigator.vibrate(ms);
    } catch (e) {
    }
});
#endif

namespace eng {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Without vsync the loop would draw as fast as it can; this caps it near 60 Hz.
constexpr double kPacedFrameSeconds = 1.0 / 60.0;
constexpr int kMouseTouchId = 0;

SDL_Window* windowOf(void* p) { return static_cast<SDL_Window*>(p); }

bool isDriverChosen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && *driver;
}

#ifndef __EMSCRIPTEN__
bool hasDisplayEnvironment() {
    // An explicit driver (dummy, kmsdrm, ...) may need no display server: let SDL decide.
    if (isDriverChosen()) return true;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}
#endif

#ifdef __EMSCRIPTEN__
// The one window of the page, for the browser's callbacks.
SdlWindowBackend* gPageWindow = nullptr;
// Upright as the page reported it, possibly before the window existed.
bool gPageUpright = false;

// What the page (and the browser tests) can ask the running game, as Module._name().
extern "C" {
EMSCRIPTEN_KEEPALIVE int engine_is_animating() { return Director::getInstance().isAnimating() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double engine_step_count() { return static_cast<double>(Director::getInstance().getStepCount()); }
// The page's turn notice shows (a phone held upright) or has gone: the game is in the
// background meanwhile, as when the page is hidden.
EMSCRIPTEN_KEEPALIVE void engine_set_upright(int upright) {
    gPageUpright = upright != 0;
    if (gPageWindow)
        gPageWindow->setBackgroundReason(Director::getInstance(), SdlWindowBackend::kUpright, gPageUpright);
}
// The phone's back gesture or key, which the page keeps from leaving it: the game's
// back key, pressed and released.
EMSCRIPTEN_KEEPALIVE void engine_press_back() {
    Director& director = Director::getInstance();
    director.queueEvent(InputEvent::key(true, KeyCode::Back));
    director.queueEvent(InputEvent::key(false, KeyCode::Back));
}
}

// A hidden page gets no animation frames, so SDL's own window events would wait until
// it shows again: the game hears of it at once, from the browser's event.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gPageWindow)
        gPageWindow->setBackgroundReason(Director::getInstance(), SdlWindowBackend::kPageHidden, e->hidden != 0);
    return EM_FALSE;
}
#endif

// Drivers SDL falls back on when no display answers; their windows are seen by nobody.
bool showsNothing(const char* driver) {
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (driver && std::string_view(driver) == unseen) return true;
    return false;
}

// Lets go of the video subsystem, and of SDL as a whole when nothing else uses it.
void quitVideo() {
    SDL_QuitSubSystem(kSubsystems);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

} // namespace

struct SdlWindowBackend::HeldEvents {
    std::deque<SDL_Event> events;
};

Size getInitialWindowSize(const WindowOptions& o) {
    if (o.width > 0 && o.height > 0) return {static_cast<float>(o.width), static_cast<float>(o.height)};
    return {std::round(o.frameRect.width * o.frameZoom), std::round(o.frameRect.height * o.frameZoom)};
}

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::create(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SdlWindowBackend> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    const Size size = getInitialWindowSize(options);
    if (size.width < 1.f || size.height < 1.f) return fail("no window size given");
#ifndef __EMSCRIPTEN__
    if (!hasDisplayEnvironment()) return fail("no display found");
#endif
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        const std::string why = std::string("cannot open the display: ") + SDL_GetError();
        quitVideo();
        return fail(why);
    }
    // A display named but not there (DISPLAY of a closed X server): SDL falls through to a
    // driver without a visible window, and the game would run unseen. Only a driver asked
    // for by name may be one of those.
    if (!isDriverChosen() && showsNothing(SDL_GetCurrentVideoDriver())) {
        quitVideo();
        return fail("no display found");
    }

    std::unique_ptr<SdlWindowBackend> out(new SdlWindowBackend());
    out->held_ = std::make_unique<HeldEvents>();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(size.width), static_cast<int>(size.height), flags);
    if (!window) {
        const std::string why = std::string("cannot open a window: ") + SDL_GetError();
        quitVideo();
        return fail(why);
    }
    out->window_ = window;  // from here the destructor tidies up
    out->renderer_ = Renderer::createForWindow(window);
    if (!out->renderer_) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the loop; nothing may sleep on a page.
    out->frameSeconds_ = kPacedFrameSeconds;
    out->vsync_ = true;
    gPageWindow = out.get();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
#else
    // A chosen frame rate paces itself; vsync would hold it to the display's.
    out->frameSeconds_ = options.frameRate > 0 ? 1.0 / options.frameRate : kPacedFrameSeconds;
    out->vsync_ = SDL_RenderSetVSync(static_cast<SDL_Renderer*>(out->renderer_->getNativeHandle()),
                                     options.frameRate > 0 ? 0 : 1) == 0 &&
                  options.frameRate <= 0;
#endif
    out->pads_ = std::make_unique<SdlPads>();
    TextureCache::getInstance().setRenderer(out->renderer_.get());
    TextRenderer::getInstance().setRenderer(out->renderer_.get());
    SDL_DisableScreenSaver();
    out->lastPresent_ = out->getTime();
#ifdef __EMSCRIPTEN__
    // The page may have been upright or hidden before the game started.
    EmscriptenVisibilityChangeEvent visibility{};
    const bool hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
    Director& director = Director::getInstance();
    out->setBackgroundReason(director, kPageHidden, hidden);
    out->setBackgroundReason(director, kUpright, gPageUpright);
#endif
    return out;
}

SdlWindowBackend::SdlWindowBackend() : frameSeconds_(kPacedFrameSeconds) {}

SdlWindowBackend::~SdlWindowBackend() {
#ifdef __EMSCRIPTEN__
    if (gPageWindow == this) gPageWindow = nullptr;
#endif
    Director& director = Director::getInstance();
    if (&director.getBackend() == this) director.setBackend(nullptr);
    lastScene_ = nullptr;
    pads_.reset();
    renderer_.reset(); // unbinds the caches before the window goes
    if (window_) {
        SDL_EnableScreenSaver();
        SDL_DestroyWindow(windowOf(window_));
        // The last user of SDL closes it fully: only SDL_Quit lets go of the session bus.
        quitVideo();
    }
}

double SdlWindowBackend::getTime() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

Size SdlWindowBackend::getFrameSize() const {
    int w = 0, h = 0;
    if (!renderer_ || SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_->getNativeHandle()), &w, &h) != 0)
        SDL_GetWindowSize(windowOf(window_), &w, &h);
    // Held upright, nothing is drawn; but screens made meanwhile (the whole launch, when
    // the page opens upright) take their layout from the frame. They get the landscape
    // frame the phone will be turned to, not the upright one nobody sees.
    if ((backgroundReasons_ & kUpright) && h > w) std::swap(w, h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindowBackend::renderFrame(Node& scene, const ViewFit& fit) {
    lastScene_ = &scene;
    lastFit_ = fit;
    drawSceneFrame(*renderer_, scene, fit);
    renderer_->endFrame();
    if (!vsync_) {
        const double wait = frameSeconds_ - (getTime() - lastPresent_);
        if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    lastPresent_ = getTime();
}

void SdlWindowBackend::setBackgroundReason(Director& director, BackgroundReason reason, bool on) {
    const bool wasAway = isInBackground();
    if (on) backgroundReasons_ |= reason;
    else backgroundReasons_ &= ~static_cast<unsigned>(reason);
    // The frame size depends on it (getFrameSize).
    if (reason == kUpright) director.queueEvent(InputEvent::resized(getFrameSize()));
    if (isInBackground() == wasAway) return;
    AudioEngine& audio = AudioEngine::getInstance();
    if (!wasAway) {
        // A touch held while leaving would otherwise never end.
        mouseDown_ = false;
        fingers_.clear();
        if (pads_) pads_->forgetHeld();
        audio.pauseDevice();
        director.queueEvent(InputEvent::focusLost());
    } else {
        audio.resumeDevice();
        director.queueEvent(InputEvent::focusGained());
    }
}

std::size_t SdlWindowBackend::getPadCount() const { return pads_ ? pads_->getOpenCount() : 0; }

bool isDesktopOpenableUrl(const std::string& url) {
    auto startsWith = [&url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

bool SdlWindowBackend::openUrl(const std::string& url) {
    if (!isDesktopOpenableUrl(url)) return false;
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    std::fprintf(stderr, "cannot open %s: %s\n", url.c_str(), SDL_GetError());
    return false;
}

bool SdlWindowBackend::isVibrationAvailable() const {
#ifdef __EMSCRIPTEN__
    if (page_can_vibrate()) return true;
#endif
    return pads_ && pads_->hasRumble();
}

void SdlWindowBackend::vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    milliseconds = std::min(milliseconds, kMaxVibrationMs);
#ifdef __EMSCRIPTEN__
    if (page_can_vibrate()) page_vibrate(milliseconds);
#endif
    if (pads_) pads_->rumble(milliseconds);
}

bool SdlWindowBackend::saveScreenshot(const std::string& path, std::string* error) {
    if (!lastScene_) {
        if (error) *error = "cannot save " + path + ": no frame has been drawn";
        return false;
    }
    // The presented buffer's content is undefined after SDL_RenderPresent: draw the
    // same frame again into the back buffer and read that.
    drawSceneFrame(*renderer_, *lastScene_, lastFit_);
    if (!renderer_->savePNG(path)) {
        if (error) *error = "cannot save " + path;
        return false;
    }
    return true;
}

void SdlWindowBackend::waitForEvents(double maxSeconds) {
#ifdef __EMSCRIPTEN__
    // A page cannot block: the next animation frame comes back here soon enough.
    (void)maxSeconds;
    return;
#endif
    // Waiting with a null event (peek only) leaves SDL's poll sentinel behind, which hides
    // events pushed afterwards from the next poll; so the event is taken and held instead.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::max(0.0, maxSeconds) * 1000.0)) == 1) held_->events.push_back(e);
}

void SdlWindowBackend::setFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(windowOf(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindowBackend::isFullscreen() const {
    return (SDL_GetWindowFlags(windowOf(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Vec2 SdlWindowBackend::toDesign(const Director& director, int x, int y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(windowOf(window_), &ww, &wh);
    return convertWindowPointToDesign(director.getViewFit(), {static_cast<float>(x), static_cast<float>(y)},
                                      {static_cast<float>(ww), static_cast<float>(wh)}, getFrameSize());
}

void SdlWindowBackend::pollEvents(Director& director) {
    std::deque<SDL_Event> held;
    held.swap(held_->events);
    for (const SDL_Event& e : held) handleEvent(director, &e);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(director, &e);
}

void SdlWindowBackend::handleEvent(Director& director, const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    if (pads_ && pads_->handleEvent(director, raw)) return;
    switch (e.type) {
    case SDL_QUIT:
        director.queueEvent(InputEvent::quit());
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            setBackgroundReason(director, kWindowAway, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            // In a browser this is the page's focus: a tap on the turn notice gives it,
            // and the game must stay away while the phone is upright or the page hidden.
            setBackgroundReason(director, kWindowAway, false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            director.queueEvent(InputEvent::resized(getFrameSize()));
            break;
        default:
            break;
        }
        break;
    // Touch screens also send emulated mouse events (which == SDL_TOUCH_MOUSEID);
    // their finger events already count, so those are skipped.
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        director.queueEvent(InputEvent::touch(TouchPhase::Began, kMouseTouchId, toDesign(director, e.button.x, e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        director.queueEvent(InputEvent::touch(TouchPhase::Moved, kMouseTouchId, toDesign(director, e.motion.x, e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        director.queueEvent(InputEvent::touch(TouchPhase::Ended, kMouseTouchId, toDesign(director, e.button.x, e.button.y)));
        break;
    case SDL_FINGERDOWN: {
        // Engine ids stay small and never collide with the mouse's 0.
        std::set<int> used;
        for (const auto& entry : fingers_) used.insert(entry.second);
        int id = 1;
        while (used.count(id)) ++id;
        fingers_[e.tfinger.fingerId] = id;
        director.queueEvent(InputEvent::touch(TouchPhase::Began, id,
                                              convertFingerToDesign(director.getViewFit(), e.tfinger.x, e.tfinger.y)));
        break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) break;
        const bool up = e.type == SDL_FINGERUP;
        director.queueEvent(InputEvent::touch(up ? TouchPhase::Ended : TouchPhase::Moved, it->second,
                                              convertFingerToDesign(director.getViewFit(), e.tfinger.x, e.tfinger.y)));
        if (up) fingers_.erase(it);
        break;
    }
    case SDL_KEYDOWN: {
        if (e.key.repeat) break; // a held key is one press
        const SDL_Keycode sym = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
            setFullscreen(!isFullscreen());
            swallowEnterRelease_ = true;
            break;
        }
        if (sym == SDLK_F11) setFullscreen(!isFullscreen());
        if (const int code = mapSdlKeycode(sym); code != KeyCode::None) director.queueEvent(InputEvent::key(true, code));
        break;
    }
    case SDL_KEYUP: {
        const SDL_Keycode sym = e.key.keysym.sym;
        if (swallowEnterRelease_ && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
            swallowEnterRelease_ = false;
            break;
        }
        if (const int code = mapSdlKeycode(sym); code != KeyCode::None) director.queueEvent(InputEvent::key(false, code));
        break;
    }
    default:
        break;
    }
}

} // namespace eng
