// The two real backends: the headless one draws the scene offscreen and saves what it
// drew; the window one (on SDL's dummy video driver, no display needed) turns SDL's
// mouse, key and window events into touches, keys and background / foreground.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/sdl_window_backend.h"
#include "engine/render/image_file.h"
#include "engine/render/renderer.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"
#include "engine/scene/scene.h"
#include "test_support/solid_rect_node.h"
#include "test_support/temp_dir.h"
#include "test_canvas.h"

using namespace eng;

namespace {

constexpr Color4B kRed{220, 30, 40, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

::testing::AssertionResult near(Color4B got, Color4B want, int tol = 3) {
    auto off = [tol](int a, int b) { return std::abs(a - b) > tol; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                             << int(got.a) << ")";
    return ::testing::AssertionSuccess();
}

Color4B pixelOf(const std::vector<std::uint8_t>& rgba, int w, int x, int y) {
    const std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

class PlatformBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance().reset();
        Director::getInstance().setDesignResolutionSize(testcanvas::kDesign, testcanvas::kFit);
    }
    void TearDown() override {
        Director::getInstance().reset();
        AudioEngine::getInstance().resumeDevice();  // a failed check may leave it paused
    }
    // A scene with a red square over design (100..300, 100..300).
    RefPtr<Scene> runRedSquare() {
        auto scene = Scene::create();
        scene->addChild(test_support::SolidRectNode::create({100, 100, 200, 200}, kRed));
        Director::getInstance().setFixedDeltaTime(1.0 / 60.0);
        Director::getInstance().runWithScene(scene);
        return scene;
    }
};

} // namespace

TEST_F(PlatformBackendTest, HeadlessDrawsThroughTheFitAndSavesWhatItDrew) {
    // 2:1 frame: scale 0.5, 40-pixel bars at the sides.
    auto backend = HeadlessBackend::create({720, 360});
    ASSERT_NE(backend, nullptr);
    Director::getInstance().setBackend(backend.get());
    test_support::TempDir dir;
    EXPECT_FALSE(backend->saveScreenshot(dir.file("early.png"))) << "nothing drawn yet";
    runRedSquare();
    Director::getInstance().runFrames(2);
    EXPECT_EQ(backend->getRenderCount(), 2);

    Renderer& r = backend->getRenderer();
    // Design (100,100) is pixel (40 + 50, 360 - 50); the square covers x 90..190, y 210..310.
    EXPECT_TRUE(near(r.getPixel(95, 305), kRed));
    EXPECT_TRUE(near(r.getPixel(185, 215), kRed));
    EXPECT_TRUE(near(r.getPixel(195, 305), kBlack));
    EXPECT_TRUE(near(r.getPixel(20, 180), kBlack)); // the bar

    std::string error;
    ASSERT_TRUE(backend->saveScreenshot(dir.file("shot.png"), &error)) << error;
    int w = 0, h = 0;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(loadRGBAFromFile(dir.file("shot.png"), &w, &h, &png, &error)) << error;
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 360);
    EXPECT_TRUE(near(pixelOf(png, w, 95, 305), kRed));
    EXPECT_TRUE(near(pixelOf(png, w, 195, 305), kBlack));

    EXPECT_FALSE(backend->saveScreenshot(dir.file("no/such/folder/x.png"), &error));
    EXPECT_NE(error.find("no/such/folder/x.png"), std::string::npos) << error;
}

// Show-all draws nothing on the bars, whatever a node reaches; fixed width has none,
// and a frame taller than the canvas shows what lies above it.
TEST_F(PlatformBackendTest, NodesReachingPastTheDesignAreaLeaveTheBarsClear) {
    struct Case {
        const char* name;
        Size frame;
        Vec2 pixel;
        Color4B want;
    };
    const Case cases[] = {
        {"2:1, the left bar", {720, 360}, {20, 180}, kBlack},
        {"2:1, the right bar's far corner", {720, 360}, {719, 359}, kBlack},
        {"2:1, just inside the canvas", {720, 360}, {41, 1}, kRed},
        {"2.22:1, the left bar's top", {800, 360}, {79, 0}, kBlack},
        {"2.22:1, just inside the right edge", {800, 360}, {719, 358}, kRed},
        {"4:3, fixed width: above the canvas", {640, 480}, {5, 5}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance().reset();
        Director::getInstance().setDesignResolutionSize(testcanvas::kDesign, testcanvas::kFit);
        auto backend = HeadlessBackend::create(c.frame);
        ASSERT_NE(backend, nullptr);
        Director::getInstance().setBackend(backend.get());
        auto scene = Scene::create();
        // Far past every edge of the 1280 x 720 canvas.
        scene->addChild(test_support::SolidRectNode::create({-600, -300, 2480, 1320}, kRed));
        Director::getInstance().runWithScene(scene);
        Director::getInstance().runFrames(1);
        EXPECT_TRUE(near(backend->getRenderer().getPixel(int(c.pixel.x), int(c.pixel.y)), c.want));
        Director::getInstance().reset();
    }
}

TEST_F(PlatformBackendTest, HeadlessClockIsScriptedPerFrameUnlessReal) {
    auto backend = HeadlessBackend::create({64, 36});
    ASSERT_NE(backend, nullptr);
    auto scene = Scene::create();
    backend->renderFrame(*scene, testcanvas::fit({64, 36}));
    backend->renderFrame(*scene, testcanvas::fit({64, 36}));
    EXPECT_DOUBLE_EQ(backend->getTime(), 2.0 / 60.0);
    backend->advanceTime(1.0);
    EXPECT_DOUBLE_EQ(backend->getTime(), 1.0 + 2.0 / 60.0);
    EXPECT_EQ(HeadlessBackend::create({0, 36}), nullptr);
}

namespace {

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

} // namespace

TEST_F(PlatformBackendTest, WindowTurnsSdlEventsIntoEngineInput) {
    WindowOptions options;
    options.title = "test";
    options.frameRect = {1280, 720};
    options.frameZoom = 0.8f;
    std::string error;
    auto window = SdlWindowBackend::create(options, &error);
    if (!window) GTEST_SKIP() << "no SDL video driver here: " << error;
    EXPECT_EQ(window->getFrameSize(), Size(1024, 576));
    Director& director = Director::getInstance();
    director.setBackend(window.get());
    auto scene = runRedSquare();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    std::vector<std::pair<TouchPhase, Vec2>> touches;
    std::vector<std::pair<bool, int>> keys;
    auto touch = TouchListener::create();
    touch->onTouchBegan = [&](const Touch& t) { touches.push_back({TouchPhase::Began, t.location}); return true; };
    touch->onTouchMoved = [&](const Touch& t) { touches.push_back({TouchPhase::Moved, t.location}); };
    touch->onTouchEnded = [&](const Touch& t) { touches.push_back({TouchPhase::Ended, t.location}); };
    scene->addEventListener(touch);
    auto keyboard = KeyboardListener::create();
    keyboard->onKeyPressed = [&](int code, KeyEvent&) { keys.push_back({true, code}); };
    keyboard->onKeyReleased = [&](int code, KeyEvent&) { keys.push_back({false, code}); };
    std::vector<int> cancelledKeys;
    keyboard->onKeyCancelled = [&](int code, KeyEvent&) { cancelledKeys.push_back(code); };
    scene->addEventListener(keyboard);

    pushMouse(SDL_MOUSEMOTION, 10, 10); // no button held: not a touch
    pushMouse(SDL_MOUSEBUTTONDOWN, 512, 288);
    pushMouse(SDL_MOUSEMOTION, 0, 576);
    pushMouse(SDL_MOUSEBUTTONUP, 1024, 0);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE, 0, 1); // auto-repeat of a held key
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_F1);           // not a game key
    director.runFrames(1);

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].first, TouchPhase::Began);
    EXPECT_NEAR(touches[0].second.x, 640.f, 0.01f);
    EXPECT_NEAR(touches[0].second.y, 360.f, 0.01f);
    EXPECT_EQ(touches[1].first, TouchPhase::Moved);
    EXPECT_NEAR(touches[1].second.x, 0.f, 0.01f);
    EXPECT_NEAR(touches[1].second.y, 0.f, 0.01f);
    EXPECT_EQ(touches[2].first, TouchPhase::Ended);
    EXPECT_NEAR(touches[2].second.x, 1280.f, 0.01f);
    EXPECT_NEAR(touches[2].second.y, 720.f, 0.01f);
    EXPECT_EQ(keys, (std::vector<std::pair<bool, int>>{{true, KeyCode::Back}, {false, KeyCode::Back}}));

    // Alt+Enter is the fullscreen switch, not an Enter for the game; the new size
    // reaches the view fit. F11 switches back and is also a game key.
    keys.clear();
    pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    director.runFrames(2);
    EXPECT_EQ(keys, (std::vector<std::pair<bool, int>>{{true, KeyCode::Enter}}));
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_EQ(director.getFrameSize(), window->getFrameSize());
    keys.clear();
    pushKey(SDL_KEYDOWN, SDLK_F11);
    director.runFrames(2);
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(director.getFrameSize(), window->getFrameSize()); // the dummy driver may keep the fullscreen size
    EXPECT_EQ(keys, (std::vector<std::pair<bool, int>>{{true, KeyCode::F11}}));

    // Focus lost and minimised are one trip to the background. SDL releases every
    // held key just before it reports the loss: the game hears a cancel instead.
    int background = 0, foreground = 0;
    director.setOnEnterBackground([&] { ++background; director.stopAnimation(); });
    director.setOnEnterForeground([&] { ++foreground; director.startAnimation(); });
    keys.clear();
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    director.runFrames(1);
    pushKey(SDL_KEYUP, SDLK_LEFT);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    director.runFrames(1);
    EXPECT_EQ(background, 1);
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(AudioEngine::getInstance().isDevicePaused()) << "the background silences the device";
    EXPECT_EQ(keys, (std::vector<std::pair<bool, int>>{{true, KeyCode::Left}}));
    // Enter and F11 above were pressed and never released: held too.
    std::sort(cancelledKeys.begin(), cancelledKeys.end());
    EXPECT_EQ(cancelledKeys, (std::vector<int>{KeyCode::Left, KeyCode::Enter, KeyCode::F11}));
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    director.runFrames(1);
    EXPECT_EQ(foreground, 1);
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(AudioEngine::getInstance().isDevicePaused());

    // A screenshot of a window is the frame it shows.
    test_support::TempDir dir;
    ASSERT_TRUE(window->saveScreenshot(dir.file("window.png"), &error)) << error;
    int w = 0, h = 0;
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(loadRGBAFromFile(dir.file("window.png"), &w, &h, &png, &error)) << error;
    ASSERT_EQ(Size(static_cast<float>(w), static_cast<float>(h)), window->getFrameSize());
    const Vec2 inside = director.getViewFit().convertDesignToFrame({200, 200});
    const Vec2 outside = director.getViewFit().convertDesignToFrame({640, 400});
    EXPECT_TRUE(near(pixelOf(png, w, int(inside.x), int(inside.y)), kRed));
    EXPECT_TRUE(near(pixelOf(png, w, int(outside.x), int(outside.y)), kBlack));

    {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    director.mainLoop(); // returns once the quit is seen
    EXPECT_TRUE(director.isEndRequested());
}

// Several things keep the game in the background at once (in a browser: the page's
// focus, the page hidden, a phone held upright). The first sends it there, only the
// last one gone brings it back: a tap on the turn notice, which focuses the page,
// does not restart the game while the phone is still upright.
TEST_F(PlatformBackendTest, WindowStaysInTheBackgroundUntilEveryReasonIsGone) {
    WindowOptions options;
    options.title = "test";
    options.frameRect = {1280, 720};
    std::string error;
    auto window = SdlWindowBackend::create(options, &error);
    if (!window) GTEST_SKIP() << "no SDL video driver here: " << error;
    Director& director = Director::getInstance();
    director.setBackend(window.get());
    auto scene = runRedSquare();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<TouchPhase> phases;
    auto touch = TouchListener::create();
    touch->onTouchBegan = [&](const Touch&) { phases.push_back(TouchPhase::Began); return true; };
    touch->onTouchEnded = [&](const Touch&) { phases.push_back(TouchPhase::Ended); };
    touch->onTouchCancelled = [&](const Touch&) { phases.push_back(TouchPhase::Cancelled); };
    scene->addEventListener(touch);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    director.runFrames(1);
    const std::uint64_t steps = director.getStepCount();

    window->setBackgroundReason(director, SdlWindowBackend::kUpright, true);
    director.runFrames(3);
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(director.getStepCount(), steps) << "no time passes upright";
    EXPECT_TRUE(AudioEngine::getInstance().isDevicePaused());
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Cancelled})) << "the held touch is let go";

    // The page is focused (a tap on the notice) and even hidden and shown: still upright.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    director.runFrames(1);
    window->setBackgroundReason(director, SdlWindowBackend::kPageHidden, true);
    window->setBackgroundReason(director, SdlWindowBackend::kPageHidden, false);
    director.runFrames(3);
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(window->isInBackground());
    EXPECT_TRUE(AudioEngine::getInstance().isDevicePaused());
    // The release of the mouse held before going away does not act.
    pushMouse(SDL_MOUSEBUTTONUP, 100, 100);

    window->setBackgroundReason(director, SdlWindowBackend::kUpright, false);
    director.runFrames(3);
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(AudioEngine::getInstance().isDevicePaused());
    EXPECT_GT(director.getStepCount(), steps);
    EXPECT_EQ(phases.size(), 2u) << "nothing after the cancel";
}

// A page opened on a phone held upright builds its screens before anyone sees them:
// they are laid out for the landscape frame it will be turned to.
TEST_F(PlatformBackendTest, UprightTheFrameIsTheLandscapeItWillBeTurnedTo) {
    WindowOptions options;
    options.title = "test";
    options.frameRect = {1280, 720};
    options.width = 360;
    options.height = 800;
    std::string error;
    auto window = SdlWindowBackend::create(options, &error);
    if (!window) GTEST_SKIP() << "no SDL video driver here: " << error;
    Director& director = Director::getInstance();
    director.setBackend(window.get());
    const Size upright = window->getFrameSize();
    if (upright.height <= upright.width) GTEST_SKIP() << "the video driver gave no upright window";
    EXPECT_GT(director.getVisibleSize().height, 720.f) << "fixed width on the upright frame";
    window->setBackgroundReason(director, SdlWindowBackend::kUpright, true);
    EXPECT_EQ(window->getFrameSize(), Size(upright.height, upright.width));
    EXPECT_EQ(director.getFrameSize(), Size(upright.height, upright.width));
    EXPECT_EQ(director.getVisibleSize(), Size(1280, 720)) << "show-all, as the turned phone will be";
    window->setBackgroundReason(director, SdlWindowBackend::kUpright, false);
    EXPECT_EQ(director.getFrameSize(), upright) << "the real frame again";
}
