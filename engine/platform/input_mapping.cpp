#include "engine/platform/input_mapping.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include "engine/scene/input.h"

namespace eng {

int mapSdlKeycode(std::int32_t sdl) {
    if (sdl >= SDLK_a && sdl <= SDLK_z) return KeyCode::A + (sdl - SDLK_a);
    if (sdl >= SDLK_0 && sdl <= SDLK_9) return KeyCode::Digit0 + (sdl - SDLK_0);
    switch (sdl) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_F3: return KeyCode::F3;
    case SDLK_F11: return KeyCode::F11;
    default: return KeyCode::None;
    }
}

int mapSdlControllerButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadSouth;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadEast;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::PadWest;
    case SDL_CONTROLLER_BUTTON_Y: return KeyCode::PadNorth;
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadDpadRight;
    default: return KeyCode::None;
    }
}

int nextPadAxisSide(int held, int value) {
    if (value >= kPadAxisPress) return 1;
    if (value <= -kPadAxisPress) return -1;
    // Between the two thresholds the side held so far stays held.
    if (held > 0 && value > kPadAxisRelease) return 1;
    if (held < 0 && value < -kPadAxisRelease) return -1;
    return 0;
}

Vec2 convertWindowPointToDesign(const ViewFit& fit, Vec2 p, Size window, Size drawable) {
    if (window.width > 0.f && window.height > 0.f && drawable.width > 0.f && drawable.height > 0.f) {
        p.x *= drawable.width / window.width;
        p.y *= drawable.height / window.height;
    }
    return fit.convertFrameToDesign(p);
}

Vec2 convertFingerToDesign(const ViewFit& fit, float nx, float ny) {
    return fit.convertFrameToDesign({nx * fit.frameSize.width, ny * fit.frameSize.height});
}

} // namespace eng
