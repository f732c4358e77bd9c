/*
 * Synthesises sound effects by mixing short gestures into a shared sample buffer. A caller gets a
 * zeroed buffer from silence, layers any number of add calls at chosen start times, then runs
 * finish once at the end. Most gestures build their oscillators, filters and random generator
 * locally and hand render a lambda that yields one sample per call, so no state survives between
 * gestures. Some are composed of others: crackle is many noise hits, and clang and flap add a
 * second gesture on top.
 */
#include "sfxgen/synth.h"

namespace sfx {

namespace {

// Calls fn(i, t) for each output sample of a gesture of `dur` seconds starting at t0.
template <typename Fn>
void render(Pcm& out, float t0, float dur, Fn fn) {
  const long start = toSamples(t0);
  const long n = toSamples(dur);
  for (long i = 0; i < n; ++i) {
    // Skipped positions never call fn, so oscillators, filters and counters in the lambda advance
    // only for samples that land in the buffer. t still counts from the gesture's start: with a
    // negative t0 the first call sees t above 0.
    const long j = start + i;
    if (j < 0 || j >= static_cast<long>(out.size())) continue;
    out[static_cast<size_t>(j)] += fn(static_cast<float>(i) / kSampleRate);
  }
}

}  // namespace

Pcm silence(float seconds) { return Pcm(static_cast<size_t>(toSamples(seconds)), 0.0f); }

void addSwish(Pcm& out, float t0, float dur, float lo, float hi, float gain, uint64_t seed, float whistle) {
  Rng rng(seed);
  Biquad band(Biquad::Type::BandPass, lo, 1.6f);
  Biquad band2(Biquad::Type::BandPass, lo, 1.6f);
  Osc tone(Wave::Sine);
  int k = 0;
  render(out, t0, dur, [&](float t) {
    const float x = t / dur;
    // Skewed bell: fast rise, longer fall, the way a cut passes the ear.
    const float shape = std::sin(kPi * std::pow(x, 0.6f));
    // One curve drives both sweep and loudness, so the brightest moment is also the loudest. It
    // peaks where x^0.6 = 0.5, at about x = 0.31.
    const float centre = expGlide(lo, hi, shape);
    // Retunes on the first sample and then every 16th, sparing the coefficient work in between.
    // Both filters must get the same centre, as they form one steeper band.
    if ((k++ & 15) == 0) { band.set(centre, 1.4f); band2.set(centre, 1.4f); }
    const float noise = band2.process(band.process(rng.bipolar())) * 2.5f;
    const float w = tone.next(centre * 0.5f) * whistle * 0.3f;
    return (noise + w) * shape * shape * gain;
  });
}

void addThump(Pcm& out, float t0, float f0, float f1, float decay, float gain) {
  Osc osc(Wave::Sine);
  const float dur = decay * 6.0f;
  render(out, t0, dur, [&](float t) {
    // The glide reaches f1 after 1.5 decays, a quarter of the length: with decay 0.1 that is 0.15
    // s out of 0.6 s.
    const float hz = expGlide(f0, f1, t / (decay * 1.5f));
    return softClip(osc.next(hz) * 1.3f) * percEnv(t, 0.002f, decay, dur) * gain;
  });
}

void addNoiseHit(Pcm& out, float t0, float decay, float hp, float lp, float gain, uint64_t seed) {
  Rng rng(seed);
  Biquad h(Biquad::Type::HighPass, hp, 0.7f), l(Biquad::Type::LowPass, lp, 0.7f);
  const float dur = decay * 6.0f;
  render(out, t0, dur, [&](float t) { return l.process(h.process(rng.bipolar())) * percEnv(t, 0.001f, decay, dur) * gain; });
}

void addVoice(Pcm& out, float t0, const VoiceParams& v, uint64_t seed) {
  Rng rng(seed);
  Osc a(Wave::Saw, 0.0f), b(Wave::Saw, 0.33f), c(Wave::Saw, 0.66f), vib(Wave::Sine), trem(Wave::Sine);
  Biquad f1(Biquad::Type::BandPass, v.vowel.f1, 5.0f), f2(Biquad::Type::BandPass, v.vowel.f2, 6.0f),
      f3(Biquad::Type::BandPass, v.vowel.f3, 7.0f);
  OnePole breathTone(3000.0f);
  const Adsr env{v.attack, v.dur * 0.3f, 0.8f, v.release};
  // Cents to a frequency ratio: 8 cents gives about 1.0046, so around 300 Hz the outer saws run
  // near 301.4 and 298.6 Hz.
  const float det = std::pow(2.0f, v.detuneCents / 1200.0f);
  // Slow random wander makes a held cry sound alive rather than synthetic.
  OnePole wanderSmooth(4.0f);
  int k = 0;
  render(out, t0, v.dur, [&](float t) {
    const float x = t / v.dur;
    // Both branches give pPeak at x = 0.3, so the pitch has no jump there. Changing one 0.3 means
    // changing all of them.
    const float p = x < 0.3f ? expGlide(v.p0, v.pPeak, x / 0.3f) : expGlide(v.pPeak, v.p1, (x - 0.3f) / 0.7f);
    const float wander = wanderSmooth.process(rng.bipolar()) * 0.6f;
    // Vibrato and wander are summed in semitones before the conversion to a ratio, so their depth
    // sounds the same at any pitch.
    const float hz = p * std::pow(2.0f, (vib.next(v.vibHz) * v.vibSemis + wander) / 12.0f);
    float src = (a.next(hz) + b.next(hz * det) + c.next(hz / det)) * 0.4f;
    src += breathTone.process(rng.bipolar()) * v.breath * 3.0f;
    if ((k++ & 31) == 0) {
      f1.set(lerp(v.vowel.f1, v.vowelEnd.f1, x), 5.0f);
      f2.set(lerp(v.vowel.f2, v.vowelEnd.f2, x), 6.0f);
      f3.set(lerp(v.vowel.f3, v.vowelEnd.f3, x), 7.0f);
    }
    float s = f1.process(src) * 1.0f + f2.process(src) * 0.6f + f3.process(src) * 0.25f;
    if (v.drive > 1.0f) s = softClip(s * 2.0f, v.drive) * 0.5f;
    // The factor swings between 0.3 and 1.0, so tremolo never silences the voice or raises its
    // level.
    if (v.tremoloHz > 0.0f) s *= 0.65f + 0.35f * trem.next(v.tremoloHz);
    return s * env.at(t, v.dur) * v.gain;
  });
}

void addChime(Pcm& out, float t0, float hz, float decay, float gain) {
  Osc p1(Wave::Sine), p2(Wave::Sine), p3(Wave::Sine);
  const float dur = decay * 5.0f;
  render(out, t0, dur, [&](float t) {
    // The upper partials have their own shorter decays on top of the shared envelope: with decay
    // 0.5 their time constants are 0.2 s and 0.1 s, leaving mostly the fundamental in the tail.
    const float s = p1.next(hz) + 0.35f * p2.next(hz * 2.76f) * std::exp(-t / (decay * 0.4f)) +
                    0.15f * p3.next(hz * 5.4f) * std::exp(-t / (decay * 0.2f));
    return s * percEnv(t, 0.001f, decay, dur) * gain * 0.6f;
  });
}

void addTone(Pcm& out, float t0, float hz, float dur, Wave wave, const Adsr& env, float gain, float hzEnd,
             float lowpass) {
  Osc osc(wave);
  Biquad lp(Biquad::Type::LowPass, lowpass, 0.7f);
  render(out, t0, dur, [&](float t) {
    const float f = hzEnd > 0.0f ? expGlide(hz, hzEnd, t / dur) : hz;
    return lp.process(osc.next(f)) * env.at(t, dur) * gain;
  });
}

void addTick(Pcm& out, float t0, float hz, float gain, uint64_t seed) {
  Rng rng(seed);
  Osc osc(Wave::Sine);
  Biquad hp(Biquad::Type::HighPass, 2000.0f, 0.7f);
  const float dur = 0.04f;
  render(out, t0, dur, [&](float t) {
    return (osc.next(hz) * percEnv(t, 0.0005f, 0.008f, dur) + hp.process(rng.bipolar()) * 0.4f * percEnv(t, 0.0002f, 0.002f, dur)) * gain;
  });
}

void addCrackle(Pcm& out, float t0, float dur, float density, float gain, uint64_t seed) {
  Rng rng(seed);
  // At least one impulse sounds even when the product truncates to 0, as with 0.02 s at 30 per
  // second.
  const int count = std::max(1, static_cast<int>(dur * density));
  for (int i = 0; i < count; ++i) {
    const float at = t0 + rng.uniform() * dur;
    // Later impulses are quieter: the factor falls from 1.0 at the start to 0.65 halfway and 0.3
    // at the end.
    const float fade = 1.0f - (at - t0) / dur * 0.7f;
    addNoiseHit(out, at, 0.002f + rng.uniform() * 0.004f, 2500.0f + rng.uniform() * 3000.0f, 12000.0f,
                gain * fade * (0.4f + 0.6f * rng.uniform()), rng.next());
  }
}

void addShimmer(Pcm& out, float t0, float dur, float gain, uint64_t seed) {
  Rng rng(seed);
  Biquad hp(Biquad::Type::HighPass, 6000.0f, 0.7f);
  Osc trem(Wave::Sine);
  Osc partials[5];
  float freqs[5];
  for (float& f : freqs) f = 3000.0f + rng.uniform() * 5000.0f;
  const Adsr env{dur * 0.15f, dur * 0.3f, 0.6f, dur * 0.4f};
  render(out, t0, dur, [&](float t) {
    float glass = 0.0f;
    // Each partial pulses at its own rate, from 7 Hz up to 19.4 Hz in steps of 3.1, so they
    // twinkle out of step.
    for (int i = 0; i < 5; ++i) glass += partials[i].next(freqs[i]) * (0.5f + 0.5f * std::sin(kTwoPi * (7.0f + i * 3.1f) * t));
    const float s = hp.process(rng.bipolar()) * 0.8f + glass * 0.12f;
    return s * (0.75f + 0.25f * trem.next(13.0f)) * env.at(t, dur) * gain;
  });
}

void addRumble(Pcm& out, float t0, float dur, float lowpass, float gain, uint64_t seed) {
  Rng rng(seed);
  Biquad lp1(Biquad::Type::LowPass, lowpass, 0.8f), lp2(Biquad::Type::LowPass, lowpass, 0.8f);
  OnePole swell(3.0f);
  const Adsr env{dur * 0.05f, dur * 0.3f, 0.5f, dur * 0.6f};
  render(out, t0, dur, [&](float t) {
    // fabs keeps the slow noise positive, so the roughness factor never drops below 0.6.
    const float rough = 0.6f + 0.8f * std::fabs(swell.process(rng.bipolar()) * 8.0f);
    return lp2.process(lp1.process(rng.bipolar())) * 3.0f * rough * env.at(t, dur) * gain;
  });
}

void addClang(Pcm& out, float t0, float hz, float decay, float gain, uint64_t seed) {
  static constexpr float kRatios[5] = {1.0f, 2.41f, 3.93f, 5.37f, 6.83f};
  Osc osc[5];
  const float dur = decay * 5.0f;
  render(out, t0, dur, [&](float t) {
    float s = 0.0f;
    // Higher partials start weaker and die sooner: the fifth begins at a third of the first's
    // level and decays 4.2 times as fast.
    for (int i = 0; i < 5; ++i) s += osc[i].next(hz * kRatios[i]) * std::exp(-t * (1.0f + i * 0.8f) / decay) / (1.0f + i * 0.5f);
    return s * percEnv(t, 0.0005f, decay * 2.0f, dur) * gain * 0.5f;
  });
  addNoiseHit(out, t0, 0.01f, 1500.0f, 9000.0f, gain * 0.8f, seed);
}

void addFlap(Pcm& out, float t0, float gain, uint64_t seed) {
  Rng rng(seed);
  Biquad bp(Biquad::Type::BandPass, 500.0f, 0.8f);
  const float dur = 0.16f;
  render(out, t0, dur, [&](float t) {
    const float x = t / dur;
    return bp.process(rng.bipolar()) * 3.0f * std::sin(kPi * std::pow(x, 0.4f)) * (1.0f - x) * gain;
  });
  // The thump enters just after the noise puff has peaked and, at six decays, rings until 0.21 s,
  // past the puff's 0.16 s.
  addThump(out, t0 + 0.03f, 120.0f, 60.0f, 0.03f, gain * 0.4f);
}

void addZap(Pcm& out, float t0, float dur, float hz, float gain, uint64_t seed) {
  Rng rng(seed);
  Osc saw(Wave::Saw);
  Biquad bp(Biquad::Type::BandPass, hz * 4.0f, 1.0f);
  float jitter = 1.0f;
  int k = 0;
  render(out, t0, dur, [&](float t) {
    // Holds a random pitch factor between 0.6 and 1.8 for 220 samples, so the pitch jumps in steps
    // instead of gliding.
    if ((k++ % 220) == 0) jitter = 0.6f + rng.uniform() * 1.2f;
    const float s = saw.next(hz * jitter) + rng.bipolar() * 0.3f;
    return softClip(bp.process(s) * 3.0f, 2.0f) * percEnv(t, 0.003f, dur * 0.5f, dur) * gain;
  });
}

void addPluck(Pcm& out, float t0, float hz, float decay, float gain, uint64_t seed) {
  Rng rng(seed);
  // The delay line holds one period of the note, cut to whole samples. The minimum of 2 keeps the
  // current and next positions distinct.
  std::vector<float> line(static_cast<size_t>(std::max(2.0f, kSampleRate / hz)));
  for (float& s : line) s = rng.bipolar();
  size_t pos = 0;
  // Each stored sample is damped once per period, so after decay seconds the loss has compounded
  // to 1/e. At 200 Hz and decay 0.5 that is 100 passes at about 0.990.
  const float loss = std::exp(-1.0f / (decay * hz));
  const float dur = decay * 4.0f;
  render(out, t0, dur, [&](float t) {
    const size_t nextPos = (pos + 1) % line.size();
    const float s = line[pos];
    // Averaging with the neighbour dulls the highs on each pass, as a string does. The neighbour
    // must still hold its value from the previous pass, so write before advancing pos.
    line[pos] = 0.5f * (s + line[nextPos]) * loss;
    pos = nextPos;
    return s * percEnv(t, 0.0005f, decay, dur) * gain;
  });
}

void addRattle(Pcm& out, float t0, float dur, int count, float gain, uint64_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // The exponent crowds clicks towards the start: a draw of 0.5 lands at about 0.41 of dur.
    const float at = t0 + dur * std::pow(rng.uniform(), 1.3f);
    const float hz = 900.0f + rng.uniform() * 1800.0f;
    Pcm click = silence(0.05f);
    Biquad bp(Biquad::Type::BandPass, hz, 6.0f);
    // Each click has its own generator, so its length does not change how many values the outer
    // one hands out.
    Rng n(rng.next());
    for (size_t s = 0; s < click.size(); ++s) {
      const float t = static_cast<float>(s) / kSampleRate;
      click[s] = bp.process(n.bipolar()) * 4.0f * percEnv(t, 0.0003f, 0.006f, 0.05f);
    }
    mixInto(out, click, toSamples(at), gain * (0.5f + 0.5f * rng.uniform()));
  }
}

void finish(Pcm& pcm, float peak) {
  // Remove DC left by asymmetric gestures before normalising.
  Biquad hp(Biquad::Type::HighPass, 25.0f, 0.7f);
  for (float& s : pcm) s = hp.process(s);
  // Runs after the high-pass, which alters the peak, and before the fades, which bring the edges
  // down without affecting the scaling.
  normalize(pcm, peak);
  fadeEdges(pcm, 0.001f, 0.01f);
}

}  // namespace sfx
