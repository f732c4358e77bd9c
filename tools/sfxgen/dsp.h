// Small deterministic DSP toolkit for the sound generator: PRNG, oscillators,
// envelopes, filters, delay and reverb. Header-only so tests can use it without
// linking the tool. All times are seconds, frequencies Hz, samples float in [-1, 1].
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 44100;          // every sound and track is rendered at this rate
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

using Pcm = std::vector<float>;             // one channel of samples

inline int toSamples(float seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }
inline float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// xorshift64* generator; the same seed always gives the same sequence on every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    if (state_ == 0) state_ = 1;
  }
  uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }                                           // [-1, 1)
  int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  uint64_t state_;
};

// Attack-decay-sustain-release envelope over a note of `length` seconds (release
// starts at length - release). Returns 0 at t <= 0 and at t >= length.
struct Adsr {
  float attack = 0.005f;   // s
  float decay = 0.1f;      // s
  float sustain = 0.7f;    // level 0..1
  float release = 0.05f;   // s
  float at(float t, float length) const {
    if (t <= 0.0f || t >= length) return 0.0f;
    float level;
    if (t < attack) level = t / attack;
    else if (t < attack + decay) level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    else level = sustain;
    const float releaseStart = std::max(0.0f, length - release);
    if (t > releaseStart) level *= (length - t) / std::max(1e-6f, length - releaseStart);
    return level;
  }
};

// Percussive envelope: linear attack, exponential decay with time constant `decay`,
// and a short linear fade over the last 5 ms so the sound ends exactly at zero.
inline float percEnv(float t, float attack, float decay, float length) {
  if (t <= 0.0f || t >= length) return 0.0f;
  float v = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  constexpr float kTailFade = 0.005f;
  if (length - t < kTailFade) v *= (length - t) / kTailFade;
  return v;
}

// Band-limited sawtooth/square via polyBLEP correction of the naive waveforms.
inline float polyBlep(float phase, float dt) {
  if (phase < dt) { const float x = phase / dt; return x + x - x * x - 1.0f; }
  if (phase > 1.0f - dt) { const float x = (phase - 1.0f) / dt; return x * x + x + x + 1.0f; }
  return 0.0f;
}

enum class Wave { Sine, Triangle, Saw, Square };

// Phase-accumulating oscillator; frequency may change every sample (glides, vibrato).
class Osc {
 public:
  explicit Osc(Wave wave = Wave::Sine, float phase = 0.0f) : wave_(wave), phase_(phase) {}
  float next(float hz) {
    const float dt = std::clamp(hz / kSampleRate, 0.0f, 0.5f);
    float out = 0.0f;
    switch (wave_) {
      case Wave::Sine: out = std::sin(kTwoPi * phase_); break;
      case Wave::Triangle: out = 1.0f - 4.0f * std::fabs(phase_ - 0.5f); break;
      case Wave::Saw: out = 2.0f * phase_ - 1.0f - polyBlep(phase_, dt); break;
      case Wave::Square: {
        out = phase_ < 0.5f ? 1.0f : -1.0f;
        out += polyBlep(phase_, dt);
        float shifted = phase_ + 0.5f;
        if (shifted >= 1.0f) shifted -= 1.0f;
        out -= polyBlep(shifted, dt);
        break;
      }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return out;
  }

 private:
  Wave wave_;
  float phase_;
};

// Biquad filter (direct form I) with cookbook low-pass, high-pass and band-pass shapes.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };
  Biquad(Type type = Type::LowPass, float hz = 1000.0f, float q = 0.707f) : type_(type) { set(hz, q); }
  void set(float hz, float q) {
    hz = std::clamp(hz, 10.0f, 0.45f * kSampleRate);
    const float w = kTwoPi * hz / kSampleRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    float b0, b1, b2;
    switch (type_) {
      case Type::LowPass: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
      case Type::HighPass: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
      default: b0 = alpha; b1 = 0; b2 = -alpha; break;  // band-pass, 0 dB peak
    }
    const float a0 = 1 + alpha;
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
    a1_ = -2 * cw / a0; a2_ = (1 - alpha) / a0;
  }
  float process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
    return y;
  }

 private:
  Type type_;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass: cheap smoothing for noise colour and parameter moves.
class OnePole {
 public:
  explicit OnePole(float hz = 1000.0f) { set(hz); }
  void set(float hz) { k_ = 1.0f - std::exp(-kTwoPi * hz / kSampleRate); }
  float process(float x) { y_ += k_ * (x - y_); return y_; }

 private:
  float k_ = 0.1f, y_ = 0.0f;
};

inline float softClip(float x, float drive = 1.0f) { return std::tanh(x * drive) / std::tanh(drive); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Exponential glide from a to b (both > 0) as t runs 0..1: pitch sweeps sound even this way.
inline float expGlide(float a, float b, float t) { return a * std::pow(b / a, std::clamp(t, 0.0f, 1.0f)); }

// Adds `src` into `dst` starting at sample `at`; with wrap, samples past the end
// continue at the start (circular mixing, used for seamless music loops).
inline void mixInto(Pcm& dst, const Pcm& src, long at, float gain = 1.0f, bool wrap = false) {
  const long n = static_cast<long>(dst.size());
  if (n == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    long j = at + static_cast<long>(i);
    if (wrap) { j %= n; if (j < 0) j += n; }
    else if (j < 0 || j >= n) continue;
    dst[static_cast<size_t>(j)] += src[i] * gain;
  }
}

// Feedback delay line (echo), `seconds` long.
class Delay {
 public:
  Delay(float seconds, float feedback, float mix)
      : buf_(static_cast<size_t>(std::max(1, toSamples(seconds))), 0.0f), feedback_(feedback), mix_(mix) {}
  float process(float x) {
    const float d = buf_[pos_];
    buf_[pos_] = x + d * feedback_;
    pos_ = (pos_ + 1) % buf_.size();
    return x + d * mix_;
  }

 private:
  std::vector<float> buf_;
  size_t pos_ = 0;
  float feedback_, mix_;
};

// Small Schroeder-style reverb: four damped combs in parallel, two all-passes in series.
// `spread` offsets the delay lengths so left and right channels decorrelate.
class Reverb {
 public:
  explicit Reverb(float size = 0.8f, float damping = 0.3f, int spread = 0) {
    static constexpr int kCombs[4] = {1116, 1188, 1277, 1356};
    static constexpr int kPasses[2] = {556, 441};
    for (int i = 0; i < 4; ++i) combs_[i].buf.assign(static_cast<size_t>(kCombs[i] + spread), 0.0f);
    for (int i = 0; i < 2; ++i) passes_[i].buf.assign(static_cast<size_t>(kPasses[i] + spread), 0.0f);
    feedback_ = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    damping_ = damping;
  }
  float process(float x) {  // returns the wet signal only
    float out = 0.0f;
    for (auto& c : combs_) {
      const float y = c.buf[c.pos];
      c.lp = y * (1.0f - damping_) + c.lp * damping_;
      c.buf[c.pos] = x + c.lp * feedback_;
      c.pos = (c.pos + 1) % c.buf.size();
      out += y;
    }
    out *= 0.25f;
    for (auto& p : passes_) {
      const float b = p.buf[p.pos];
      p.buf[p.pos] = out + b * 0.5f;
      p.pos = (p.pos + 1) % p.buf.size();
      out = b - out;
    }
    return out;
  }

 private:
  struct Line { std::vector<float> buf; size_t pos = 0; float lp = 0.0f; };
  Line combs_[4];
  Line passes_[2];
  float feedback_ = 0.84f, damping_ = 0.3f;
};

// Scales so the largest magnitude is `peak` (silence stays silence).
inline void normalize(Pcm& pcm, float peak) {
  float m = 0.0f;
  for (float s : pcm) m = std::max(m, std::fabs(s));
  if (m < 1e-9f) return;
  for (float& s : pcm) s *= peak / m;
}

// Linear fades at both ends so an effect starts and ends at exactly zero.
inline void fadeEdges(Pcm& pcm, float inSeconds, float outSeconds) {
  const size_t n = pcm.size();
  const size_t fi = std::min(n, static_cast<size_t>(toSamples(inSeconds)));
  const size_t fo = std::min(n, static_cast<size_t>(toSamples(outSeconds)));
  for (size_t i = 0; i < fi; ++i) pcm[i] *= static_cast<float>(i) / static_cast<float>(fi);
  for (size_t i = 0; i < fo; ++i) pcm[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fo);
}

}  // namespace sfx
