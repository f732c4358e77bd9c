// The names that make the engine this game's, handed to it at start-up: where progress
// is kept, which environment variable may name the font, the window's title.
#pragma once

namespace game_identity {

constexpr const char* kStoreFileName = "kunoichi.db";  // the save store, in the save folder
constexpr const char* kLockFileName = "kunoichi.lock"; // held by the one game playing on the folder
constexpr const char* kSaveFolderName = "kunoichi";    // under $XDG_DATA_HOME (or ~/.local/share)
constexpr const char* kFontVariable = "KUNOICHI_FONT"; // a font file standing in for unshipped fonts
constexpr const char* kWindowTitle = "Kunoichi";

} // namespace game_identity
