// Game controllers: SDL's buttons and axes as the engine's pad key codes, plugged in
// and out while the game runs (virtual pads stand in for real ones).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

#include "engine/platform/input_mapping.h"
#include "engine/platform/sdl_pads.h"
#include "scene_test_fixture.h"

using namespace eng;

TEST(PlatformPads, ControllerButtonsMapToPadCodes) {
    const std::pair<int, int> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::PadSouth},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::PadEast},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::PadWest},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::PadNorth},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::PadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::PadRightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadDpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::PadDpadRight},
        {SDL_CONTROLLER_BUTTON_GUIDE, KeyCode::None},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, KeyCode::None},
    };
    for (const auto& [sdl, code] : cases) {
        SCOPED_TRACE(sdl);
        EXPECT_EQ(mapSdlControllerButton(sdl), code);
    }
    EXPECT_TRUE(KeyCode::isPad(KeyCode::PadSouth));
    EXPECT_FALSE(KeyCode::isPad(KeyCode::Z));
}

TEST(PlatformPads, AnAxisHoldsItsSideUntilItComesBackInsideTheReleaseThreshold) {
    struct Case {
        int held;
        int value;
        int side;
    };
    const Case cases[] = {
        {0, 0, 0},          {0, 16383, 0},        {0, 16384, 1},        {0, -16384, -1},
        {1, 12289, 1},      {1, 12288, 0},        {-1, -12289, -1},     {-1, -12288, 0},
        {1, -20000, -1},    {-1, 32767, 1},       {0, -32768, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " then " + std::to_string(c.value));
        EXPECT_EQ(nextPadAxisSide(c.held, c.value), c.side);
    }
}

namespace {

// The director's key events as a listener in the running scene hears them.
class PadTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto listener = KeyboardListener::create();
        listener->onKeyPressed = [this](int code, KeyEvent&) { heard.emplace_back(code, true); };
        listener->onKeyReleased = [this](int code, KeyEvent&) { heard.emplace_back(code, false); };
        addNode()->addEventListener(listener);
    }
    void TearDown() override {
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        pump();
        SceneTest::TearDown();
    }
    // Hands SDL's events to the pads, then lets the director deliver them.
    void pump() {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.handleEvent(director(), &e);
        frames(1);
    }
    // A virtual pad; its index (the joystick it became) or -1.
    int plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) attached.push_back(index);
        pump();
        return index;
    }
    SDL_Joystick* joystick(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
    std::vector<std::pair<int, bool>> take() { return std::exchange(heard, {}); }

    SdlPads pads;
    std::vector<int> attached;
    std::vector<std::pair<int, bool>> heard;
};

using Heard = std::vector<std::pair<int, bool>>;

} // namespace

TEST_F(PadTest, APluggedPadSendsButtonsStickAndTriggersAsPadKeys) {
    if (!pads.isAvailable()) GTEST_SKIP() << "no controller support here";
    const int pad = plug();
    ASSERT_GE(pad, 0) << SDL_GetError();
    ASSERT_EQ(pads.getOpenCount(), 1u);
    SDL_Joystick* js = joystick(pad);
    ASSERT_TRUE(js);

    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_EQ(take(), (Heard{{KeyCode::PadSouth, true}}));
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    EXPECT_EQ(take(), (Heard{{KeyCode::PadSouth, false}}));

    // Past half way the stick is a held key, and it stays held near the threshold.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    pump();
    EXPECT_EQ(take(), (Heard{{KeyCode::PadStickLeft, true}}));
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -14000);
    pump();
    EXPECT_TRUE(take().empty());
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    pump();
    EXPECT_EQ(take(), (Heard{{KeyCode::PadStickLeft, false}, {KeyCode::PadStickRight, true}}));
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    EXPECT_EQ(take(), (Heard{{KeyCode::PadStickRight, false}, {KeyCode::PadRightTrigger, true}}));
}

TEST_F(PadTest, TwoPadsHoldingOneButtonReleaseItWithTheLastAndAnUnpluggedPadLetsGo) {
    if (!pads.isAvailable()) GTEST_SKIP() << "no controller support here";
    const int first = plug();
    const int second = plug();
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ASSERT_EQ(pads.getOpenCount(), 2u);
    SDL_JoystickSetVirtualButton(joystick(first), SDL_CONTROLLER_BUTTON_X, 1);
    SDL_JoystickSetVirtualButton(joystick(second), SDL_CONTROLLER_BUTTON_X, 1);
    pump();
    EXPECT_EQ(take(), (Heard{{KeyCode::PadWest, true}}));
    SDL_JoystickSetVirtualButton(joystick(first), SDL_CONTROLLER_BUTTON_X, 0);
    pump();
    EXPECT_TRUE(take().empty()) << "the other pad still holds it";

    // Pulled out with the button down: it is let go, and the pad is closed.
    SDL_JoystickDetachVirtual(second);
    attached.pop_back();
    pump();
    EXPECT_EQ(take(), (Heard{{KeyCode::PadWest, false}}));
    EXPECT_EQ(pads.getOpenCount(), 1u);
}

#include <chrono>

#include "engine/platform/headless_backend.h"

TEST(PlatformPacing, AHeadlessFrameRateRunsOnTheRealClockAndWaitsBetweenFrames) {
    auto backend = HeadlessBackend::create({64, 36});
    ASSERT_TRUE(backend);
    backend->setFrameRate(50.0);
    auto scene = Scene::create();
    const double before = backend->getTime();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (int i = 0; i < 6; ++i) backend->renderFrame(*scene, Director::getInstance().getViewFit());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    // Never faster than the rate; the clock is the system's, so it moved as much.
    EXPECT_GE(wall, 5 * 0.02 - 0.001);
    EXPECT_GE(backend->getTime() - before, 5 * 0.02 - 0.001);
    backend->setFrameRate(0);
    const double scripted = backend->getTime();
    backend->renderFrame(*scene, Director::getInstance().getViewFit());
    EXPECT_NEAR(backend->getTime() - scripted, 1.0 / 60.0, 1e-9) << "back on the scripted clock";
}
