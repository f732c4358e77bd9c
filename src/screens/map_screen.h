// What the two map screens share: the music, where a figure stands on a button, the
// shop button, the flying ship and the guiding arrow on the first game.
#pragma once

#include "engine/scene/geometry.h"

class BaseLayer;
namespace eng {
class Node;
}

namespace MapScreen {

constexpr const char* kMusic = "bgm3.mp3";
constexpr const char* kKeyFirstGame = "KEY_FIRST_GAME";

// Plays the maps' music unless it was the last one asked for.
void playMusic();
// True until the first fight has been played ("KEY_FIRST_GAME", default true).
bool isFirstGame();
// The centre of a button's box, in its parent's space.
eng::Vec2 centreOf(const eng::Node& node);
// Adds the shop button, whose tap opens the shop with backLayer as its way back.
void addShopButton(BaseLayer& screen, int backLayer);
// Adds the flying ship (at z) when a video is ready, else asks for one.
void addFlyingShipOrLoadVideo(BaseLayer& screen, int z);

} // namespace MapScreen
