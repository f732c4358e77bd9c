#include "engine/platform/input_mapping.h"

#include <SDL_keycode.h>

#include "engine/scene/input.h"

namespace eng {

int mapSdlKeycode(std::int32_t sdl) {
    if (sdl >= SDLK_a && sdl <= SDLK_z) return KeyCode::A + (sdl - SDLK_a);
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
    case SDLK_F11: return KeyCode::F11;
    default: return KeyCode::None;
    }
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
