#include "engine/platform/sdl_pads.h"

#include <SDL.h>

#include <set>

#include "engine/platform/input_mapping.h"
#include "engine/scene/director.h"
#include "engine/scene/input.h"

namespace eng {

struct SdlPads::Pad {
    SDL_GameController* controller = nullptr;
    std::set<int> held;                // codes this pad holds
    std::map<int, int> axisSide;       // SDL axis -> -1, 0, +1
};

namespace {

// The codes of each side of an axis the game reads; the right stick is not used.
struct AxisCodes {
    int negative;
    int positive;
};

bool axisCodes(int axis, AxisCodes& out) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = {KeyCode::PadStickLeft, KeyCode::PadStickRight}; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = {KeyCode::PadStickUp, KeyCode::PadStickDown}; return true;
    // Triggers only go positive.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = {KeyCode::None, KeyCode::PadLeftTrigger}; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = {KeyCode::None, KeyCode::PadRightTrigger}; return true;
    default: return false;
    }
}

} // namespace

SdlPads::SdlPads() {
    // A machine without controller support still plays with keys and the mouse.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlPads::~SdlPads() {
    for (auto& entry : pads_) SDL_GameControllerClose(entry.second->controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlPads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.count(id)) {
        // Already open (reported at start and again as added): keep one handle.
        SDL_GameControllerClose(controller);
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->controller = controller;
    pads_[id] = std::move(pad);
}

void SdlPads::close(int instanceId, Director& director) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    Pad& pad = *it->second;
    // What it held is let go, as if its buttons had come up: a fighter walking on an
    // unplugged pad stops.
    const std::set<int> held = pad.held;
    for (int code : held) release(pad, code, director);
    SDL_GameControllerClose(pad.controller);
    pads_.erase(it);
}

void SdlPads::press(Pad& pad, int code, Director& director) {
    if (code == KeyCode::None || !pad.held.insert(code).second) return;
    if (++holders_[code] == 1) director.queueEvent(InputEvent::key(true, code));
}

void SdlPads::release(Pad& pad, int code, Director& director) {
    if (code == KeyCode::None || pad.held.erase(code) == 0) return;
    auto it = holders_.find(code);
    if (it == holders_.end()) return;
    if (--it->second > 0) return;
    holders_.erase(it);
    director.queueEvent(InputEvent::key(false, code));
}

void SdlPads::moveAxis(Pad& pad, int axis, int value, Director& director) {
    AxisCodes codes{};
    if (!axisCodes(axis, codes)) return;
    int& side = pad.axisSide[axis];
    const int next = nextPadAxisSide(side, value);
    if (next == side) return;
    if (side < 0) release(pad, codes.negative, director);
    if (side > 0) release(pad, codes.positive, director);
    side = next;
    if (side < 0) press(pad, codes.negative, director);
    if (side > 0) press(pad, codes.positive, director);
}

bool SdlPads::hasRumble() const {
    for (const auto& entry : pads_)
        if (SDL_GameControllerHasRumble(entry.second->controller)) return true;
    return false;
}

void SdlPads::rumble(int milliseconds) {
    constexpr Uint16 kFullStrength = 0xFFFF;
    for (auto& entry : pads_) {
        SDL_GameController* c = entry.second->controller;
        if (SDL_GameControllerHasRumble(c))
            SDL_GameControllerRumble(c, kFullStrength, kFullStrength, static_cast<Uint32>(milliseconds));
    }
}

void SdlPads::forgetHeld() {
    for (auto& entry : pads_) {
        entry.second->held.clear();
        // The axes are read afresh: a stick still pushed presses again when it moves.
        entry.second->axisSide.clear();
    }
    holders_.clear();
}

bool SdlPads::handleEvent(Director& director, const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which, director);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        if (it == pads_.end()) return true;
        const int code = mapSdlControllerButton(e.cbutton.button);
        if (e.type == SDL_CONTROLLERBUTTONDOWN) press(*it->second, code, director);
        else release(*it->second, code, director);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it != pads_.end()) moveAxis(*it->second, e.caxis.axis, e.caxis.value, director);
        return true;
    }
    default:
        return false;
    }
}

} // namespace eng
