// The platform's raw input translated to the engine's: key codes, mouse and finger
// positions through the view fit, and the window's opening size.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include "engine/platform/input_mapping.h"
#include "engine/platform/sdl_window_backend.h"
#include "engine/scene/input.h"
#include "test_canvas.h"

using namespace eng;

TEST(PlatformKeys, SdlKeycodesMapToEngineCodes) {
    struct Case {
        SDL_Keycode sdl;
        int engine;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KeyCode::Back},  {SDLK_AC_BACK, KeyCode::Back},  {SDLK_RETURN, KeyCode::Enter},
        {SDLK_KP_ENTER, KeyCode::Enter}, {SDLK_SPACE, KeyCode::Space}, {SDLK_LEFT, KeyCode::Left},
        {SDLK_RIGHT, KeyCode::Right},  {SDLK_UP, KeyCode::Up},         {SDLK_DOWN, KeyCode::Down},
        {SDLK_F11, KeyCode::F11},      {SDLK_a, KeyCode::A},           {SDLK_j, KeyCode::J},
        {SDLK_z, KeyCode::Z},          {SDLK_F1, KeyCode::None},       {SDLK_LSHIFT, KeyCode::None},
        {SDLK_0, KeyCode::Digit0},     {SDLK_9, KeyCode::Digit9},      {SDLK_F3, KeyCode::F3},
        {SDLK_q, KeyCode::Q},          {SDLK_r, KeyCode::R},           {SDLK_MINUS, KeyCode::None},
        {SDLK_BACKQUOTE, KeyCode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(mapSdlKeycode(c.sdl), c.engine);
    }
    EXPECT_EQ(KeyCode::Back, 6);
}

namespace {

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

} // namespace

TEST(PlatformPointer, MouseToDesignWithSideBarsAndTallWindowsAndHighDpi) {
    struct Case {
        const char* what;
        Size window;   // window coordinates
        Size drawable; // pixels
        Vec2 mouse;    // window coordinates, top-left origin
        Vec2 design;
    };
    const Case cases[] = {
        // 2:1 shows all of 1280x720 scaled 0.8 with 64-pixel bars at the sides.
        {"2:1 canvas left edge", {1152, 576}, {1152, 576}, {64, 576}, {0, 0}},
        {"2:1 canvas top right", {1152, 576}, {1152, 576}, {1088, 0}, {1280, 720}},
        {"2:1 on the left bar", {1152, 576}, {1152, 576}, {32, 288}, {-40, 360}},
        // 4:3 keeps the width: scale 0.8, visible height 960.
        {"4:3 bottom left", {1024, 768}, {1024, 768}, {0, 768}, {0, 0}},
        {"4:3 top right", {1024, 768}, {1024, 768}, {1024, 0}, {1280, 960}},
        {"4:3 middle", {1024, 768}, {1024, 768}, {512, 384}, {640, 480}},
        // High-DPI: a 640x360 window over a 1280x720 drawable, scale 1 in pixels.
        {"high-DPI centre", {640, 360}, {1280, 720}, {320, 180}, {640, 360}},
        {"high-DPI corner", {640, 360}, {1280, 720}, {640, 0}, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewFit fit = testcanvas::fit(c.drawable);
        expectNear(convertWindowPointToDesign(fit, c.mouse, c.window, c.drawable), c.design);
    }
}

TEST(PlatformPointer, FingersAreNormalisedToTheFrame) {
    const ViewFit wide = testcanvas::fit({1152, 576});
    expectNear(convertFingerToDesign(wide, 0.5f, 0.5f), {640, 360});
    expectNear(convertFingerToDesign(wide, 0.f, 1.f), {-80, 0}); // on the left bar
    const ViewFit tall = testcanvas::fit({1024, 768});
    expectNear(convertFingerToDesign(tall, 1.f, 0.f), {1280, 960});
}

TEST(PlatformWindow, OpensAtTheZoomedFrameUnlessASizeIsGiven) {
    WindowOptions o;
    o.frameRect = {1280, 720};
    o.frameZoom = 0.8f;
    EXPECT_EQ(getInitialWindowSize(o), Size(1024, 576));
    o.width = 1024;
    o.height = 768;
    EXPECT_EQ(getInitialWindowSize(o), Size(1024, 768));
    o.height = 0; // half a size is no size
    EXPECT_EQ(getInitialWindowSize(o), Size(1024, 576));
}
