// Font files: resolving a font name to a TrueType/OpenType file, with the game's
// default font standing in for fonts that are not shipped. Main thread only.
#pragma once

#include <string>

namespace eng {

// The fallback font file: the one given to setDefaultFontPath when it is an existing
// file, else "DejaVu Sans:bold" through fontconfig. Empty if none.
std::string getDefaultFontPath();
// Overrides the fallback font file (empty: back to fontconfig). A game that lets its
// player choose the font (an environment variable, a setting) hands it over here.
void setDefaultFontPath(const std::string& path);

// Names a font the game expects not to ship (one its layouts name by default): the
// default font serves it without a warning.
void addStandInFont(const std::string& fontName);
void clearStandInFonts();

// Full path of fontName through FileUtils (or as an absolute path); a name not found
// gives the default font, with one warning per name unless it was added as a stand-in.
std::string resolveFontPath(const std::string& fontName);

} // namespace eng
