// Where a game keeps its store when no folder is given on the command line.
#pragma once

#include <string>

namespace eng {

// "$XDG_DATA_HOME/<appFolder>/" when that variable holds an absolute path, else
// "$HOME/.local/share/<appFolder>/" (HOME from the password database when unset).
// Returns "<appFolder>-save/" (relative to the working folder) when neither is known.
// appFolder is the game's own folder name, for example "mygame". Only computes the
// path; KeyValueStore::open creates it.
std::string defaultSaveDir(const std::string& appFolder);

} // namespace eng
