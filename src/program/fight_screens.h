// The fight's place in the way through the game: the level's loading screen and the
// result screens make the fight through the screen registry, and the fight hands over
// to the victory, defeat and revive screens, the rating prompt, and the help and pause
// screens.
#pragma once

// At launch, before the first screen. A fight maker registered before (a test's
// stand-in) is kept.
void connectFightScreens();
