// Where the game keeps its store when no --save-dir is given.
#pragma once

#include <string>

namespace eng {

// "$XDG_DATA_HOME/kunoichi/" when that variable holds an absolute path, else
// "$HOME/.local/share/kunoichi/" (HOME from the password database when unset).
// Returns "kunoichi-save/" (relative to the working folder) when neither is known.
// Only computes the path; KeyValueStore::open creates it.
std::string defaultSaveDir();

} // namespace eng
