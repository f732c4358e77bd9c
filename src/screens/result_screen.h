// What the victory and defeat screens share: the blinking level-up banner, the numbers
// they show and the ways on from a finished fight.
#pragma once

class BaseLayer;

namespace ResultScreen {

// Shows "level-up" blinking for good when levelledUp, else hides it.
void showLevelUp(BaseLayer& screen, bool levelledUp);
// Back to the level map of the current zone through the menu area's loading screen.
void goToLevelMap();
// A new fight of the current level, replacing every screen at once.
void startFight();

} // namespace ResultScreen
