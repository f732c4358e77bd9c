// MP3 encoding of rendered PCM through libmp3lame with fixed settings, so the
// same samples always give the same bytes.
#pragma once

#include <string>

#include "sfxgen/dsp.h"

namespace sfx {

struct Mp3Settings {
  int kbps = 96;        // constant bit rate
  int channels = 1;     // 1 mono, 2 stereo (joint stereo)
};

// Encodes left (and right when channels is 2; right must match left's length) at
// kSampleRate and writes `path`, with a LAME Info tag carrying encoder delay and
// padding so gapless decoders trim them. Returns false and fills `error` on failure.
bool writeMp3(const std::string& path, const Pcm& left, const Pcm& right, const Mp3Settings& settings,
              std::string& error);

}  // namespace sfx
