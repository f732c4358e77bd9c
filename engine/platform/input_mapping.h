// Pure translations from the platform's raw input to the engine's: key codes and
// pointer positions. Kept apart from the backends so they can be tested without a window.
#pragma once

#include <cstdint>

#include "engine/scene/geometry.h"
#include "engine/scene/view_fit.h"

namespace eng {

// An SDL keycode (SDL_Keycode, passed as its integer) to an engine KeyCode; keys the
// game has no use for give KeyCode::None. Escape and the device back key give Back.
int mapSdlKeycode(std::int32_t sdlKeycode);

// A mouse position in window coordinates (origin top-left) to design points. The
// window and its drawable may differ in size on high-DPI screens: the position is
// first scaled by drawable / window to frame pixels. A non-positive window size
// leaves the position unscaled.
Vec2 convertWindowPointToDesign(const ViewFit& fit, Vec2 windowPoint, Size windowSize, Size drawableSize);

// A touch-screen finger position, normalised 0..1 across the window (origin top-left),
// to design points.
Vec2 convertFingerToDesign(const ViewFit& fit, float normalisedX, float normalisedY);

} // namespace eng
