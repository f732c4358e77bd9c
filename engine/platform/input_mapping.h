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

// A game controller button (SDL_GameControllerButton, as its integer) to an engine
// pad code (KeyCode::PadSouth ...); buttons the game has no use for give KeyCode::None.
int mapSdlControllerButton(int sdlButton);

// One direction of a pad axis as a held key: pushed past kPadAxisPress (of 32767) it
// is pressed, and it stays pressed until the axis comes back inside kPadAxisRelease,
// so a stick resting near the threshold does not chatter.
constexpr int kPadAxisPress = 16384;
constexpr int kPadAxisRelease = 12288;
// The side an axis is held to after a new reading: -1 negative, 0 none, +1 positive.
// held is the side before the reading; value is the axis (-32768 .. 32767).
int nextPadAxisSide(int held, int value);

// A mouse position in window coordinates (origin top-left) to design points. The
// window and its drawable may differ in size on high-DPI screens: the position is
// first scaled by drawable / window to frame pixels. A non-positive window size
// leaves the position unscaled.
Vec2 convertWindowPointToDesign(const ViewFit& fit, Vec2 windowPoint, Size windowSize, Size drawableSize);

// A touch-screen finger position, normalised 0..1 across the window (origin top-left),
// to design points.
Vec2 convertFingerToDesign(const ViewFit& fit, float normalisedX, float normalisedY);

} // namespace eng
