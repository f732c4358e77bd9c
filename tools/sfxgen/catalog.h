// The list of every sound the game plays: file name, folder, use and renderer.
#pragma once

#include <string>
#include <vector>

#include "sfxgen/dsp.h"

namespace sfx {

enum class Folder { Menu, Game };  // assets/sounds/menu (interface, menu music) or assets/sounds/game (fight)

// A rendered sound; right is empty for mono effects.
struct Rendered {
  Pcm left;
  Pcm right;
};

struct SoundDef {
  std::string name;      // file name without ".mp3", e.g. "ck1"
  Folder folder;
  std::string use;       // what the game plays it for
  bool music;            // looping track (stereo, higher bit rate) rather than a one-shot effect
  Rendered (*render)();  // deterministic: the same samples on every call
};

// One-shot effects, in file-name order per family.
const std::vector<SoundDef>& getEffects();
// Looping music tracks; each renders an exact whole number of bars.
const std::vector<SoundDef>& getMusic();

}  // namespace sfx
