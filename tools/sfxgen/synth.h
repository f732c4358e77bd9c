// Building blocks for effects: each adds one gesture into `out` starting at
// `t0` seconds (samples past the end are dropped). Gains are linear amplitudes.
#pragma once

#include <cstdint>

#include "sfxgen/dsp.h"

namespace sfx {

Pcm silence(float seconds);

// Vowel formant centres for voices, Hz.
struct Vowel { float f1, f2, f3; };
inline constexpr Vowel kVowelA{800, 1150, 2900};
inline constexpr Vowel kVowelO{450, 800, 2830};
inline constexpr Vowel kVowelU{325, 700, 2530};
inline constexpr Vowel kVowelE{400, 1600, 2700};
inline constexpr Vowel kVowelI{300, 2200, 3000};

// Blade swish: band-passed noise whose centre sweeps lo -> hi -> lo with a swelling
// envelope, plus a faint whistle following the sweep (`whistle` 0..1).
void addSwish(Pcm& out, float t0, float dur, float lo, float hi, float gain, uint64_t seed, float whistle = 0.2f);
// Body thump: sine gliding from f0 to f1 with exponential decay (s).
void addThump(Pcm& out, float t0, float f0, float f1, float decay, float gain);
// Filtered noise burst with exponential decay (s); hp/lp in Hz.
void addNoiseHit(Pcm& out, float t0, float decay, float hp, float lp, float gain, uint64_t seed);
// Voice: detuned saws through three formants; pitch start -> peak (at 30%) -> end,
// vibrato in Hz and semitones, drive > 1 roughens it into a growl, breath adds noise.
struct VoiceParams {
  float dur = 0.4f, p0 = 300, pPeak = 350, p1 = 250;
  Vowel vowel = kVowelA, vowelEnd = kVowelA;
  float vibHz = 5.0f, vibSemis = 0.3f, detuneCents = 8.0f, drive = 1.0f, breath = 0.1f;
  float attack = 0.02f, release = 0.12f, tremoloHz = 0.0f, gain = 1.0f;
};
void addVoice(Pcm& out, float t0, const VoiceParams& v, uint64_t seed);
// Bell-like chime with inharmonic partials; decay in s.
void addChime(Pcm& out, float t0, float hz, float decay, float gain);
// Plain tone with ADSR; glides to `hzEnd` over its length when hzEnd > 0.
void addTone(Pcm& out, float t0, float hz, float dur, Wave wave, const Adsr& env, float gain, float hzEnd = 0.0f,
             float lowpass = 12000.0f);
// Short interface tick at hz.
void addTick(Pcm& out, float t0, float hz, float gain, uint64_t seed);
// Crackle: random sharp bright impulses, `density` per second.
void addCrackle(Pcm& out, float t0, float dur, float density, float gain, uint64_t seed);
// Ice shimmer: high noise and glassy partials with tremolo.
void addShimmer(Pcm& out, float t0, float dur, float gain, uint64_t seed);
// Low rumble (thunder tail, quake), swelling then fading.
void addRumble(Pcm& out, float t0, float dur, float lowpass, float gain, uint64_t seed);
// Metallic clang with inharmonic ring (blocks).
void addClang(Pcm& out, float t0, float hz, float decay, float gain, uint64_t seed);
// Wing flap: soft low noise puff.
void addFlap(Pcm& out, float t0, float gain, uint64_t seed);
// Electric zap: jittering saw through a band-pass.
void addZap(Pcm& out, float t0, float dur, float hz, float gain, uint64_t seed);
// Plucked string (bow release), Karplus-Strong style.
void addPluck(Pcm& out, float t0, float hz, float decay, float gain, uint64_t seed);
// Bone or wood rattle: `count` small clicks spread over dur.
void addRattle(Pcm& out, float t0, float dur, int count, float gain, uint64_t seed);

// Final touch for an effect: normalise to `peak`, fade the edges to zero.
void finish(Pcm& pcm, float peak);

}  // namespace sfx
