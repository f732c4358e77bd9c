// Looping music tracks. Every track is an exact whole number of bars rendered
// into a circular buffer: notes and tails that run past the end continue at the
// start, and delay/reverb run over the loop twice keeping the second pass, so the
// last sample leads straight into the first.
#include <array>
#include <string>

#include "sfxgen/catalog.h"
#include "sfxgen/synth.h"

namespace sfx {

namespace {

enum class Style { Calm, Light, Drive, Tense, Boss, Jazz };

// The table in getMusic fills this by position, so a reordered field changes every track. chords
// must not be empty, because chordDegrees takes the bar number modulo its size. seed feeds
// separate generators in writeBars and writeMelody.
struct TrackSpec {
  Style style;
  float bpm;
  int bars;
  int root;                 // MIDI note of the key's tonic (bass octave adds -12)
  bool minor;
  std::vector<int> chords;  // scale degree (0-based) of each bar's chord, cycled
  uint64_t seed;
};

// Semitones above the tonic for each of the seven scale degrees; scaleNote adds the octaves.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// Division rounds down rather than toward zero, which keeps idx within 0 to 6 for negative
// degrees. Degree -1 gives oct = -(7 / 7) = -1 and idx = 6, the seventh just below the root;
// degree -7 gives oct -1 and idx 0. The raised seventh depends on the scale degree alone, whatever
// chord is sounding, so bass, pads and melody agree on it.
int scaleNote(const TrackSpec& s, int degree) {  // degree may be negative or beyond 7
  const auto& sc = s.minor ? kMinor : kMajor;
  int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int idx = degree - oct * 7;
  int note = s.root + sc[static_cast<size_t>(idx)] + 12 * oct;
  // Raised seventh on the dominant in minor keys, so cadences pull home.
  if (s.minor && (s.style == Style::Boss || s.style == Style::Tense) && idx == 6) note += 1;
  return note;
}

// Circular mixing surface for one instrument.
struct Loop {
  long length;    // samples
  double beat;    // samples per beat
  Pcm pcm;
  // The position is rounded from the absolute beat for each note, so rounding errors don't build
  // up along the track.
  void add(const Pcm& note, double beats, float gain) { mixInto(pcm, note, std::lround(beats * beat), gain, true); }
};

// ---- instruments: each returns one note as a short buffer ------------------

Pcm bassNote(float hz, float dur, float drive, Wave wave) {
  // The buffer outlasts dur by 0.05 s to hold the end of the note, which the envelope shapes
  // around dur.
  Pcm p = silence(dur + 0.05f);
  Osc o(wave), sub(Wave::Sine);
  Biquad lp(Biquad::Type::LowPass, 800.0f, 1.2f);
  const Adsr env{0.005f, 0.15f, 0.6f, 0.05f};
  for (size_t i = 0; i < p.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The cutoff falls from 1650 Hz towards 250 Hz with a time constant of 0.08 s, giving each
    // note a bright start. Updating it every 32 samples saves recomputing the filter for each one.
    if ((i & 31) == 0) lp.set(250.0f + 1400.0f * std::exp(-t / 0.08f), 1.2f);
    float s = lp.process(o.next(hz)) * 0.7f + sub.next(hz) * 0.5f;
    if (drive > 1.0f) s = softClip(s, drive);
    p[i] = s * env.at(t, dur);
  }
  return p;
}

Pcm padNote(float hz, float dur, float detuneCents, float cutoff, float phase) {
  Pcm p = silence(dur + 0.8f);
  Osc a(Wave::Saw, phase), b(Wave::Saw, 1.0f - phase);
  Biquad lp(Biquad::Type::LowPass, cutoff, 0.7f);
  const float det = std::pow(2.0f, detuneCents / 1200.0f);
  const Adsr env{0.25f, 0.3f, 0.8f, 0.6f};
  const float length = dur + 0.6f;
  for (size_t i = 0; i < p.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    p[i] = lp.process(a.next(hz * det) + b.next(hz / det)) * 0.5f * env.at(t, length);
  }
  return p;
}

// Vibrato runs at 5.5 Hz and reaches its full depth of 1.2 percent, about 20 cents, after 0.3 s;
// shorter notes never get there.
Pcm leadNote(float hz, float dur, Wave wave, float cutoff) {
  Pcm p = silence(dur + 0.1f);
  Osc o(wave), vib(Wave::Sine);
  Biquad lp(Biquad::Type::LowPass, cutoff, 0.9f);
  const Adsr env{0.01f, 0.12f, 0.7f, 0.08f};
  for (size_t i = 0; i < p.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float depth = std::min(1.0f, t / 0.3f) * 0.012f;  // vibrato grows into long notes
    p[i] = lp.process(o.next(hz * (1.0f + depth * vib.next(5.5f)))) * env.at(t, dur);
  }
  return p;
}

// The buffer scales with decay, so a 0.18 s pluck takes 0.72 s and overlaps the ones after it.
Pcm pluckNote(float hz, float decay, uint64_t seed) {
  Pcm p = silence(decay * 4.0f);
  addPluck(p, 0.0f, hz, decay, 1.0f, seed);
  return p;
}

// Two-operator FM electric piano.
Pcm epianoNote(float hz, float dur) {
  Pcm p = silence(dur + 0.4f);
  const float length = dur + 0.35f;
  float pc = 0.0f, pm = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The modulation index drops from 2.0 towards 0.2, so the note starts bright and mellows to
    // nearly a sine. Carrier and modulator advance at the same rate, which keeps the overtones
    // harmonic.
    const float index = 1.8f * std::exp(-t / 0.25f) + 0.2f;
    pm += hz / kSampleRate; pc += hz / kSampleRate;
    const float s = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm));
    // The last factor is a linear fade over the final 0.3 s before length, so the note doesn't
    // stop with a click.
    p[i] = s * percEnv(t, 0.002f, 0.7f, length) * std::min(1.0f, (length - t) / 0.3f);
  }
  return p;
}

// The noise seed is fixed, so kicks with equal punch are identical; snares and hats take a seed
// from the caller and vary from hit to hit.
Pcm kick(float punch) {
  Pcm p = silence(0.35f);
  addThump(p, 0.0f, 160.0f * punch, 45.0f, 0.08f, 1.0f);
  addNoiseHit(p, 0.0f, 0.004f, 1000.0f, 8000.0f, 0.3f, 11);
  return p;
}

Pcm snare(uint64_t seed) {
  Pcm p = silence(0.3f);
  addNoiseHit(p, 0.0f, 0.06f, 1200.0f, 9000.0f, 0.8f, seed);
  addThump(p, 0.0f, 240.0f, 180.0f, 0.03f, 0.5f);
  return p;
}

// The buffer is six decays long: 0.108 s for the short hat and 0.3 s for the long one.
Pcm hat(float decay, uint64_t seed) {
  Pcm p = silence(decay * 6.0f);
  addNoiseHit(p, 0.0f, decay, 7000.0f, 16000.0f, 0.6f, seed);
  return p;
}

Pcm tom(float hz) {
  Pcm p = silence(0.5f);
  addThump(p, 0.0f, hz * 1.6f, hz, 0.12f, 1.0f);
  return p;
}

// ---- arrangement ---------------------------------------------------------

struct Stems {
  // All loops share one length, which lets renderTrack mix them with a single index. Only the pad
  // has a loop per channel; the others are placed in the stereo field by their gains in the final
  // mix. renderTrack fills these by position.
  Loop bass, pad, padR, lead, arp, drums, hats;
};

// writeBars reads steps 0 to 15 of every pattern without checking, so each string needs at least
// 16 characters.
struct StyleSound {
  const char* kick;   // 16 steps per bar: 'x' hit, '.' rest
  const char* snare;
  const char* hats;
  const char* bass;   // 'x' root, 'o' octave up, 'f' fifth, '.' rest
  float bassDrive;
  Wave bassWave;
  Wave leadWave;
  float leadCutoff;
  float padCutoff;
  int leadOctave;     // semitones above the root for the melody's centre
  float leadDensity;  // chance of an onset on an off-beat eighth
  bool arp;
};

StyleSound soundOf(Style s) {
  switch (s) {
    case Style::Calm: return {"x.......x.......", "................", "..x...x...x...x.", "x.......x...f...", 1.0f, Wave::Triangle, Wave::Triangle, 3000, 1400, 12, 0.25f, true};
    case Style::Light: return {"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "x..fx...o..fx.f.", 1.0f, Wave::Square, Wave::Square, 2600, 2000, 12, 0.45f, true};
    case Style::Drive: return {"x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", "x.xox.xox.xox.xo", 1.5f, Wave::Saw, Wave::Saw, 3800, 2200, 12, 0.6f, true};
    case Style::Tense: return {"x.....x...x.....", "........x.......", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxfx", 1.8f, Wave::Saw, Wave::Square, 2200, 1000, 12, 0.3f, false};
    case Style::Boss: return {"x.x.x..xx.x.x..x", "....x.......x..x", "xxxxxxxxxxxxxxxx", "xxoxxxoxxxoxxfox", 3.0f, Wave::Saw, Wave::Saw, 3200, 1600, 12, 0.55f, false};
    case Style::Jazz: return {"x.........x.....", "....x.......x...", "x..xx..xx..xx..x", "x...f...o...f...", 1.0f, Wave::Triangle, Wave::Triangle, 3500, 2500, 12, 0.4f, false};
  }
  return soundOf(Style::Calm);
}

// Chord tones of a bar: triad (plus seventh for jazz) as scale degrees.
std::vector<int> chordDegrees(const TrackSpec& t, int bar) {
  // Degrees are left unwrapped: a chord on 5 gives 5, 7, 9, and scaleNote turns the last two into
  // notes of the next octave.
  const int d = t.chords[static_cast<size_t>(bar) % t.chords.size()];
  std::vector<int> c{d, d + 2, d + 4};
  if (t.style == Style::Jazz) c.push_back(d + 6);
  return c;
}

// Melody: a two-bar motif (rhythm and contour) invented once per track and
// refitted to each pair of bars' chords, with a variation in the third pair.
void writeMelody(const TrackSpec& t, const StyleSound& ss, Stems& st, float swing) {
  // A generator separate from the one in writeBars, so a change to the drum or arpeggio draws
  // leaves the melody as it was.
  Rng rng(t.seed * 31 + 7);
  struct Step { int eighth; int contour; int len; };
  auto makeMotif = [&](float density) {
    std::vector<Step> m;
    int contour = 0;
    for (int e = 0; e < 16;) {
      // Every fourth eighth gets an onset unless a longer note already covers it. Since e = 0 is
      // strong, a motif is never empty, and motif.back() below is valid.
      const bool strong = e % 4 == 0;
      if (strong || rng.uniform() < density) {
        // Lengths run from 1 to 4 eighths; only strong onsets can reach 3 or 4. The clamp that
        // follows keeps the motif inside its 16 eighths, or two bars.
        int len = 1 + (rng.uniform() < 0.35f ? 1 : 0) + (strong && rng.uniform() < 0.3f ? 2 : 0);
        if (e + len > 16) len = 16 - e;
        contour += rng.range(-2, 2);
        contour = std::clamp(contour, -3, 5);
        m.push_back({e, contour, len});
        e += len;
      } else {
        ++e;
      }
    }
    return m;
  };
  // Both calls draw from the same generator, so swapping them would change both motifs.
  const auto a = makeMotif(ss.leadDensity);
  const auto b = makeMotif(ss.leadDensity * 0.8f);
  // With leadOctave 12 this is 1 * 7 + 2 = degree 9, the third one octave up, and centre - 2 is
  // degree 7, the tonic of that octave.
  const int centre = (ss.leadOctave / 12) * 7 + 2;  // around the third, an octave up
  for (int bar = 0; bar < t.bars; bar += 2) {
    // Pairs of bars cycle through motif a, a raised by one degree, b, then a again. A 12-bar track
    // has six pairs and so ends on the raised form.
    const int phrase = (bar / 2) % 4;
    const auto& motif = phrase == 2 ? b : a;
    const int lift = phrase == 1 ? 1 : 0;
    for (const auto& s : motif) {
      const int thisBar = bar + s.eighth / 8;
      if (thisBar >= t.bars) break;
      int deg = centre + s.contour + lift;
      if (s.eighth % 4 == 0) {  // strong beats land on a chord tone
        // Searches each chord tone in five octaves for the nearest degree. For chord 0, 2, 4 and
        // deg 10, degrees 9 and 11 are equally close; the strict comparison keeps 9, found first.
        int best = deg, bestDist = 99;
        for (int c : chordDegrees(t, thisBar))
          for (int o = -14; o <= 14; o += 7) {
            const int cand = c + o;
            if (std::abs(cand - deg) < bestDist) { bestDist = std::abs(cand - deg); best = cand; }
          }
        deg = best;
      }
      // The last note of the loop resolves to the tonic so the seam sounds like a return.
      const bool last = bar + 2 >= t.bars && &s == &motif.back();
      if (last) deg = centre - 2;  // the tonic
      double beats = bar * 4.0 + s.eighth * 0.5;
      // Swing delays the off-beat eighths: at 0.33 the first moves from beat 0.5 to 0.665, close
      // to a triplet feel.
      if (s.eighth % 2 == 1) beats += swing * 0.5;
      const float dur = static_cast<float>(s.len * 0.5 * 60.0 / t.bpm) * 0.92f;
      st.lead.add(leadNote(midiToHz(static_cast<float>(scaleNote(t, deg) + 12)), dur, ss.leadWave, ss.leadCutoff), beats,
                  0.22f);
    }
  }
}

void writeBars(const TrackSpec& t, const StyleSound& ss, Stems& st, float swing) {
  // Arpeggio, snare and hat seeds are drawn from this one generator in loop order, so adding,
  // removing or moving a draw changes the sound of every later one.
  Rng rng(t.seed);
  const float beatSec = 60.0f / t.bpm;
  for (int bar = 0; bar < t.bars; ++bar) {
    const auto chord = chordDegrees(t, bar);
    const double b0 = bar * 4.0;
    const bool fill = bar % 4 == 3;
    // Pad: the whole bar, two voices per note detuned apart per channel.
    for (size_t i = 0; i < chord.size(); ++i) {
      const float hz = midiToHz(static_cast<float>(scaleNote(t, chord[i])));
      const float phase = 0.1f * static_cast<float>(i);
      // The channels differ in detune and start phase, which makes the pad sound wide. The largest
      // phase is 0.3 + 0.37 = 0.67, still inside the range padNote needs.
      st.pad.add(padNote(hz, beatSec * 4.0f, 7.0f, ss.padCutoff, phase), b0, 0.09f);
      st.padR.add(padNote(hz, beatSec * 4.0f, 11.0f, ss.padCutoff, phase + 0.37f), b0, 0.09f);
    }
    if (t.style == Style::Jazz) {  // comping chords on 2 and the and of 3
      // Comping goes into the arp loop, which is free because the jazz style has its arpeggio
      // switched off; it therefore shares the arp's reverb send and panning.
      for (double at : {1.0, 2.5 + swing * 0.5}) {
        for (int c : chord) st.arp.add(epianoNote(midiToHz(static_cast<float>(scaleNote(t, c))), beatSec * 0.8f), b0 + at, 0.12f);
      }
    }
    // Bass pattern.
    const int rootNote = scaleNote(t, chord[0]) - 24;
    for (int step = 0; step < 16; ++step) {
      const char c = ss.bass[step];
      if (c == '.') continue;
      int note = rootNote;
      if (c == 'o') note += 12;
      if (c == 'f') note = scaleNote(t, chord[0] + 4) - 24;
      int len = 1;
      while (step + len < 16 && ss.bass[step + len] == '.') ++len;
      double at = b0 + step * 0.25;
      if (step % 2 == 1) at += swing * 0.25;
      // Jazz replaces the 'o' and 'f' meanings with a walking line. Steps 4, 8 and 12 add 2, 4 and
      // 6 - 5 = 1 degrees, so a bar goes root, third, fifth, second.
      if (t.style == Style::Jazz && c != 'x') note = scaleNote(t, chord[0] + (step / 4) * 2 - (step >= 12 ? 5 : 0)) - 24;
      st.bass.add(bassNote(midiToHz(static_cast<float>(note)), len * 0.25f * beatSec * 0.9f, ss.bassDrive, ss.bassWave), at, 0.32f);
    }
    // Arpeggio over the chord in sixteenths (or eighths for calm tracks).
    if (ss.arp) {
      const bool slow = t.style == Style::Calm;
      const int steps = slow ? 8 : 16;
      for (int i = 0; i < steps; ++i) {
        // The octave changes every three notes, matching the triads of the styles that use the
        // arpeggio. Chord 0, 2, 4 gives 7, 9, 11, 14, 16, 18 and then repeats; the count restarts
        // with each bar.
        const int deg = chord[static_cast<size_t>(i) % chord.size()] + (i / 3 % 2) * 7 + 7;
        st.arp.add(pluckNote(midiToHz(static_cast<float>(scaleNote(t, deg))), slow ? 0.35f : 0.18f, rng.next()),
                   b0 + i * (slow ? 0.5 : 0.25), slow ? 0.16f : 0.1f);
      }
    }
    // Drums.
    for (int step = 0; step < 16; ++step) {
      double at = b0 + step * 0.25;
      if (step % 2 == 1) at += swing * 0.25;
      // The last beat of every fourth bar becomes a fill, except in calm tracks. Kick and snare
      // patterns pause there while the hats carry on.
      const bool fillZone = fill && step >= 12 && t.style != Style::Calm;
      if (ss.kick[step] == 'x' && !fillZone) st.drums.add(kick(t.style == Style::Boss ? 1.2f : 1.0f), at, 0.55f);
      if (ss.snare[step] == 'x' && !fillZone)
        st.drums.add(snare(rng.next()), at, t.style == Style::Jazz ? 0.18f : 0.35f);
      // Hats halfway through a beat ring longer, and those on odd steps are quieter, which accents
      // the pattern.
      if (ss.hats[step] == 'x') st.hats.add(hat(step % 4 == 2 ? 0.05f : 0.018f, rng.next()), at, step % 2 ? 0.09f : 0.14f);
      if (fillZone) {
        // Toms step down 180, 150, 120, 90 Hz across the fill; the other styles play a snare roll
        // growing from 0.12 to 0.27 in gain.
        if (t.style == Style::Tense || t.style == Style::Boss) st.drums.add(tom(90.0f + 30.0f * (15 - step)), at, 0.45f);
        else st.drums.add(snare(rng.next()), at, 0.12f + 0.05f * (step - 12));
      }
    }
  }
}

// proc is copied, so the effect must be captured by reference, as the callers do, for its state to
// be shared with them. The first pass leaves pcm unchanged, so the second starts from the original
// samples with the loop's own tail already in the effect.
template <typename Proc>
void processCircular(Pcm& pcm, Proc proc) {
  for (float s : pcm) (void)proc(s);  // first pass: settle the effect's state
  for (float& s : pcm) s = proc(s);
}

Rendered renderTrack(const TrackSpec& t) {
  const double beat = 60.0 * kSampleRate / t.bpm;
  // Rounded once for the whole track rather than per bar, so the loop is within half a sample of
  // its exact length.
  const long length = std::lround(beat * 4.0 * t.bars);
  auto fresh = [&] { return Loop{length, beat, Pcm(static_cast<size_t>(length), 0.0f)}; };
  Stems st{fresh(), fresh(), fresh(), fresh(), fresh(), fresh(), fresh()};
  const StyleSound ss = soundOf(t.style);
  const float swing = t.style == Style::Jazz ? 0.33f : 0.0f;
  // The two writers use different stems and generators: writeMelody fills only lead, writeBars all
  // the rest. Both must finish before the effects run.
  writeBars(t, ss, st, swing);
  writeMelody(t, ss, st, swing);

  // Lead echo (dotted eighth) and a shared reverb send.
  Delay echo(static_cast<float>(0.75 * 60.0 / t.bpm), 0.35f, 0.3f);
  // The echo is written back into the lead before the send is built, so the reverb also hears the
  // repeats.
  processCircular(st.lead.pcm, [&](float x) { return echo.process(x); });
  Pcm send(static_cast<size_t>(length));
  for (long i = 0; i < length; ++i) {
    const auto k = static_cast<size_t>(i);
    // Bass and hats are left out of the reverb and drums barely enter it, which keeps the low end
    // and rhythm clear.
    send[k] = st.lead.pcm[k] * 0.5f + (st.pad.pcm[k] + st.padR.pcm[k]) * 0.3f + st.arp.pcm[k] * 0.4f + st.drums.pcm[k] * 0.08f;
  }
  const float room = t.style == Style::Calm ? 0.9f : 0.6f;
  Pcm wetL = send, wetR = send;
  // Each channel has its own reverb state, and the last argument differs so that the two tails
  // aren't identical.
  Reverb revL(room, 0.4f, 0), revR(room, 0.4f, 23);
  processCircular(wetL, [&](float x) { return revL.process(x); });
  processCircular(wetR, [&](float x) { return revR.process(x); });

  Rendered out{Pcm(static_cast<size_t>(length)), Pcm(static_cast<size_t>(length))};
  const float wet = t.style == Style::Calm ? 0.45f : 0.3f;
  for (long i = 0; i < length; ++i) {
    const auto k = static_cast<size_t>(i);
    const float centre = st.bass.pcm[k] + st.drums.pcm[k];
    // Bass and drums are equal in both channels. The lead leans left at 0.8 against 0.6, while arp
    // and hats lean right.
    out.left[k] = centre + st.pad.pcm[k] + st.lead.pcm[k] * 0.8f + st.arp.pcm[k] * 0.6f + st.hats.pcm[k] * 0.8f + wetL[k] * wet;
    out.right[k] = centre + st.padR.pcm[k] + st.lead.pcm[k] * 0.6f + st.arp.pcm[k] * 0.8f + st.hats.pcm[k] * 1.1f + wetR[k] * wet;
  }
  // Gentle limiter then a common level; both are sample-wise, so the seam stays intact.
  float peak = 0.0f;
  for (long i = 0; i < length; ++i) peak = std::max({peak, std::fabs(out.left[static_cast<size_t>(i)]), std::fabs(out.right[static_cast<size_t>(i)])});
  // One gain from the louder channel's peak keeps the stereo balance. It brings the peak to 1.1
  // ahead of the soft clip; a silent track keeps gain 1 and avoids a division by zero.
  const float pre = peak > 0.0f ? 1.1f / peak : 1.0f;
  for (long i = 0; i < length; ++i) {
    const auto k = static_cast<size_t>(i);
    out.left[k] = softClip(out.left[k] * pre, 1.2f) * 0.85f;
    out.right[k] = softClip(out.right[k] * pre, 1.2f) * 0.85f;
  }
  return out;
}

constexpr Folder M = Folder::Menu;
constexpr Folder G = Folder::Game;

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Each track is rendered only when its function is called, and anew each time. Bar
// counts are whole multiples of the chord lists, so every loop runs from a chord on degree 4 back
// to one on degree 0; keep that when changing a row.
const std::vector<SoundDef>& getMusic() {
  // Keys: 62 D, 65 F, 57 A, 64 E, 60 C, 55 G, 59 B, 53 F(low).
  static const std::vector<SoundDef> music = {
      {"bgm1", M, "music: main menu and selection screens (calm, heroic)", true,
       [] { return renderTrack({Style::Calm, 84, 12, 62, false, {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 0, 4}, 1}); }},
      {"bgm3", M, "music: zone and level maps (light)", true,
       [] { return renderTrack({Style::Light, 104, 12, 65, false, {0, 5, 3, 4, 0, 5, 1, 4, 3, 4, 0, 4}, 3}); }},
      {"bgm10", M, "music: shop (jazzy swing, 12-bar blues)", true,
       [] { return renderTrack({Style::Jazz, 100, 12, 55, false, {0, 3, 0, 0, 3, 3, 0, 0, 4, 3, 0, 4}, 10}); }},
      {"bgm2", G, "music: fight in zone 0, first track (energetic)", true,
       [] { return renderTrack({Style::Drive, 132, 16, 57, true, {0, 5, 2, 6, 0, 5, 3, 4}, 2}); }},
      {"bgm4", G, "music: fight in zone 0, second track (energetic)", true,
       [] { return renderTrack({Style::Drive, 128, 16, 64, true, {0, 3, 5, 4, 0, 3, 6, 4}, 4}); }},
      {"bgm5", G, "music: fight in zone 1, first track (energetic)", true,
       [] { return renderTrack({Style::Drive, 136, 16, 62, true, {0, 6, 5, 6, 0, 6, 5, 4}, 5}); }},
      {"bgm8", G, "music: fight in zone 1, second track (energetic, major)", true,
       [] { return renderTrack({Style::Drive, 126, 16, 60, false, {0, 4, 5, 3, 0, 4, 3, 4}, 8}); }},
      {"bgm9", G, "music: fight in zone 2, first track (energetic)", true,
       [] { return renderTrack({Style::Drive, 140, 16, 59, true, {0, 5, 3, 4, 0, 5, 6, 4}, 9}); }},
      {"bgm11", G, "music: fight in zone 2, second track (energetic)", true,
       [] { return renderTrack({Style::Drive, 134, 16, 53, true, {0, 2, 5, 6, 0, 2, 3, 4}, 11}); }},
      {"bgm6", G, "music: mini-boss fight (tense)", true,
       [] { return renderTrack({Style::Tense, 116, 16, 57, true, {0, 0, 5, 4, 0, 0, 1, 4}, 6}); }},
      {"bgm7", G, "music: boss fight (intense)", true,
       [] { return renderTrack({Style::Boss, 150, 16, 52, true, {0, 5, 0, 4, 0, 5, 1, 4}, 7}); }},
  };
  return music;
}

}  // namespace sfx
