// The game's fonts. The layouts name "HoboStd.otf" by default, a face the game does
// not ship; the display face shipped in assets/fonts stands in for it (and for any
// other font that is missing), without a warning. A font file named by the
// KUNOICHI_FONT environment variable takes the display face's place; the system's
// bold sans (fontconfig) is the last fallback.
#pragma once

namespace game_fonts {

constexpr const char* kDisplayFace = "fonts/CherryBomb-Regular.otf"; // under the asset root, OFL beside it

// Sets the default font and the stand-ins. overrideFile: the player's font file, or
// null/empty; one that names no file is ignored. Call after the asset root is set.
void setUp(const char* overrideFile);

} // namespace game_fonts
