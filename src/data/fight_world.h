// The arena every fight is fought in, in design points: its edges and its middle. The
// fighters, items, entrances, scenery and the camera all keep to it.
#pragma once

namespace fight_world {

constexpr float kLeft = 0.0f;            // points: the left edge
constexpr float kWidth = 2080.0f;        // points: the right edge, for every level
constexpr float kMiddle = kWidth / 2.0f; // points: where the fighter starts and bosses land

} // namespace fight_world
