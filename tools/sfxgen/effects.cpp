// Recipes of every one-shot effect. Each recipe is a few gestures from synth.h
// placed in time; seeds are fixed per recipe so renders are reproducible.
#include "sfxgen/catalog.h"
#include "sfxgen/synth.h"

namespace sfx {

namespace {

Rendered done(Pcm pcm, float peak = 0.89f) {
  finish(pcm, peak);
  return Rendered{std::move(pcm), {}};
}

// ---- the fighter ---------------------------------------------------------

// A blade cut: one or more swishes, brighter and longer for stronger attacks.
Pcm cut(float dur, float lo, float hi, int strokes, float gap, uint64_t seed, float whistle = 0.25f) {
  // The last stroke starts at gap * (strokes - 1) and runs for dur, so this length leaves a tail
  // of 0.3 * dur + gap + 0.05 s. For ck5 (0.24 s, 3 strokes, gap 0.1) the buffer is 0.662 s and
  // the last stroke covers 0.2 to 0.44 s.
  Pcm p = silence(dur * 1.3f + gap * strokes + 0.05f);
  // Later strokes climb in pitch and drop in level, so a combo does not sound like one swish
  // repeated. The fourth stroke of ck27 runs from 496 to 8050 Hz instead of 400 to 7000, at level
  // 0.7. The level would reach zero at an eleventh stroke. Adding i to the seed gives each stroke
  // its own noise.
  for (int i = 0; i < strokes; ++i)
    addSwish(p, i * gap, dur, lo * (1.0f + 0.08f * i), hi * (1.0f + 0.05f * i), 1.0f - 0.1f * i, seed + i, whistle);
  // Returned unfinished, so that charge() can still mix a shout and a thump into it before done()
  // runs.
  return p;
}

// Her short shout; `pitch` around 400 Hz.
void addKiai(Pcm& p, float t0, float pitch, float dur, Vowel vowel, uint64_t seed) {
  // The cry bends around the given pitch: 400 gives 380 Hz at the start, 420 at the peak and 340
  // at the end. Whatever vowel it opens on, it closes on kVowelA. It only mixes into p, so the
  // caller must already have made the buffer long enough for t0 + dur.
  VoiceParams v;
  v.dur = dur; v.p0 = pitch * 0.95f; v.pPeak = pitch * 1.05f; v.p1 = pitch * 0.85f;
  v.vowel = vowel; v.vowelEnd = kVowelA; v.breath = 0.35f; v.vibSemis = 0.15f; v.detuneCents = 4.0f;
  v.attack = 0.015f; v.release = dur * 0.5f; v.gain = 0.5f;
  addVoice(p, t0, v, seed);
}

// A plain cut with no voice. Its peak of 0.8 keeps it under the charged cuts, which use 0.9.
Rendered attack(float dur, float lo, float hi, int strokes, float gap, uint64_t seed) {
  return done(cut(dur, lo, hi, strokes, gap, seed), 0.8f);
}

// Builds on cut() with a stronger whistle (0.35 against the default 0.25) and lays a shout of
// fixed length, 0.28 s, over the first stroke. The shout takes seed + 50 to stay clear of the
// strokes, which use seed, seed + 1 and so on.
Rendered charge(float dur, float lo, float hi, int strokes, float gap, float pitch, uint64_t seed) {
  Pcm p = cut(dur, lo, hi, strokes, gap, seed, 0.35f);
  addKiai(p, 0.0f, pitch, 0.28f, kVowelE, seed + 50);
  // Placed at 45% of the first stroke, 0.135 s for a stroke of 0.3 s. Further strokes get no
  // thump, however many there are.
  addThump(p, dur * 0.45f, 140.0f, 60.0f, 0.05f, 0.35f);
  return done(std::move(p), 0.9f);
}

// One cry serves all hurt sounds, and a fall adds a landing to it. The air flag changes the result
// only together with fall, because it just picks the landing time. The cry starts at 1.1 times the
// pitch, peaks at 1.15 and sinks to 0.75 while the vowel closes from kVowelA to kVowelO.
Rendered playerHurt(float pitch, float dur, bool fall, bool air, uint64_t seed) {
  // The longer tail makes room for the landing: ck20 lasts 0.32 + 0.6 = 0.92 s, so the thud at
  // 0.55 s still has 0.37 s to ring out.
  Pcm p = silence(dur + (fall ? 0.6f : 0.15f));
  VoiceParams v;
  v.dur = dur; v.p0 = pitch * 1.1f; v.pPeak = pitch * 1.15f; v.p1 = pitch * 0.75f;
  v.vowel = kVowelA; v.vowelEnd = kVowelO; v.breath = 0.3f; v.vibSemis = 0.25f; v.release = dur * 0.6f; v.gain = 0.7f;
  addVoice(p, 0.0f, v, seed);
  addNoiseHit(p, 0.0f, 0.02f, 300.0f, 4000.0f, 0.3f, seed + 1);
  if (fall) {
    // Landing times count from the start of the sound, not from the end of the cry. A cry much
    // longer than the present 0.3 s or so would run on over the thud.
    const float land = air ? 0.55f : 0.35f;
    addThump(p, land, 110.0f, 45.0f, 0.08f, 0.8f);
    addNoiseHit(p, land, 0.05f, 100.0f, 1500.0f, 0.35f, seed + 2);
  }
  return done(std::move(p));
}

// The body lands at 0.8 s, just before the 0.9 s cry ends, so voice and thud join without a gap.
// The other 0.8 s of the buffer is left for the thud to fade.
Rendered playerDie() {
  Pcm p = silence(1.6f);
  VoiceParams v;
  v.dur = 0.9f; v.p0 = 480; v.pPeak = 500; v.p1 = 260; v.vowel = kVowelA; v.vowelEnd = kVowelU;
  v.breath = 0.35f; v.vibHz = 6.0f; v.vibSemis = 0.5f; v.release = 0.5f; v.gain = 0.7f;
  addVoice(p, 0.0f, v, 1601);
  addThump(p, 0.8f, 100.0f, 40.0f, 0.1f, 0.9f);
  addNoiseHit(p, 0.8f, 0.08f, 80.0f, 1200.0f, 0.4f, 1602);
  return done(std::move(p));
}

Rendered playerJump() {
  Pcm p = silence(0.4f);
  addSwish(p, 0.0f, 0.25f, 300.0f, 1400.0f, 0.6f, 901, 0.1f);
  addKiai(p, 0.0f, 440.0f, 0.12f, kVowelA, 902);
  return done(std::move(p), 0.7f);
}

Rendered playerCounter() {
  Pcm p = silence(0.9f);
  addSwish(p, 0.0f, 0.3f, 250.0f, 900.0f, 0.7f, 1301, 0.1f);   // the dash
  addSwish(p, 0.25f, 0.22f, 1200.0f, 5000.0f, 1.0f, 1302, 0.4f);
  addClang(p, 0.3f, 1800.0f, 0.12f, 0.25f, 1303);              // blade ring
  return done(std::move(p));
}

// Shout first, then a low build-up swish from 0.5 to 0.95 s that stops exactly where the swish of
// the first blow begins. The closing thump at 1.86 s falls just behind the last blow.
Rendered playerFlurry() {  // skill 4: seven blows between 1.0 and 1.85 s after the start
  // The spacing is uneven (0.1 s before the sixth blow, 0.15 s elsewhere), hence a table and not a
  // formula. The ck8 row in getEffects() quotes the same time window, so change both together.
  static constexpr float kBlows[7] = {1.0f, 1.15f, 1.3f, 1.45f, 1.6f, 1.7f, 1.85f};
  Pcm p = silence(2.3f);
  addKiai(p, 0.0f, 420.0f, 0.3f, kVowelE, 801);
  addSwish(p, 0.5f, 0.45f, 200.0f, 800.0f, 0.5f, 802, 0.1f);
  // Each swish starts 0.05 s ahead of its blow and lasts 0.14 s, so the blow falls inside the
  // sound and not at its silent start. The last one covers 1.80 to 1.94 s. The lower frequency
  // climbs from 1000 to 1900 Hz, which makes the series feel like it is building. Seeds 810 to 816
  // stay clear of 801 and 802 above.
  for (int i = 0; i < 7; ++i) addSwish(p, kBlows[i] - 0.05f, 0.14f, 1000.0f + 150.0f * i, 5500.0f, 0.9f, 810 + i, 0.3f);
  addThump(p, 1.86f, 150.0f, 50.0f, 0.07f, 0.6f);
  return done(std::move(p));
}

// The four swishes start every 0.18 s but last 0.3 s, so neighbours overlap by 0.12 s and blend
// into one whirl.
Rendered playerSpin() {  // skill 3: a whirl of cuts
  Pcm p = silence(1.2f);
  for (int i = 0; i < 4; ++i) addSwish(p, i * 0.18f, 0.3f, 500.0f, 3500.0f + 300.0f * i, 0.8f, 2401 + i, 0.3f);
  addKiai(p, 0.0f, 400.0f, 0.25f, kVowelA, 2410);
  return done(std::move(p));
}

// Built in three stages: a charge from 0 to 0.8 s gliding from 110 to 440 Hz, a shout and a long
// swish that carry across the release, and the blast at 1.0 s. The thump, rumble and noise of the
// blast share that start time and must move together. The rumble ends at 2.1 s, just inside the
// 2.2 s buffer.
Rendered playerSpecial() {
  Pcm p = silence(2.2f);
  addTone(p, 0.0f, 110.0f, 0.8f, Wave::Saw, Adsr{0.6f, 0.1f, 0.8f, 0.1f}, 0.25f, 440.0f, 1800.0f);  // rising charge
  addShimmer(p, 0.2f, 0.7f, 0.2f, 1801);
  addKiai(p, 0.7f, 430.0f, 0.35f, kVowelA, 1802);
  addSwish(p, 0.8f, 0.5f, 300.0f, 6000.0f, 1.0f, 1803, 0.5f);
  addThump(p, 1.0f, 90.0f, 35.0f, 0.25f, 1.0f);
  addRumble(p, 1.0f, 1.1f, 200.0f, 0.5f, 1804);
  addNoiseHit(p, 1.0f, 0.08f, 200.0f, 8000.0f, 0.6f, 1805);
  return done(std::move(p));
}

// ---- hits and shared fight sounds ----------------------------------------

Rendered fleshHit(float pitch, float bright, uint64_t seed) {
  Pcm p = silence(0.45f);
  addThump(p, 0.0f, pitch * 2.2f, pitch, 0.045f, 0.9f);
  addNoiseHit(p, 0.0f, 0.03f, 400.0f, bright, 0.8f, seed);
  // Comes 4 ms after the main impact, close enough to be heard as part of the same hit.
  addNoiseHit(p, 0.004f, 0.012f, 2000.0f, 10000.0f, 0.3f, seed + 1);  // the crack
  return done(std::move(p), 0.92f);
}

// The tuned clang at hz tells the variants apart, while the rattle that follows sounds like loose
// bones. It uses seed, seed + 1 and seed + 2, so the rows with seeds 9, 10 and 11 share some
// numbers, but never for the same gesture.
Rendered boneHit(float hz, uint64_t seed) {
  Pcm p = silence(0.4f);
  addNoiseHit(p, 0.0f, 0.015f, 800.0f, 6000.0f, 0.9f, seed);
  addClang(p, 0.0f, hz, 0.03f, 0.35f, seed + 1);
  addRattle(p, 0.02f, 0.2f, 7, 0.35f, seed + 2);
  addThump(p, 0.0f, 220.0f, 120.0f, 0.02f, 0.4f);
  return done(std::move(p), 0.9f);
}

// Similar in build to fleshHit(), with a ring and a short crackle added. The ring waits 10 ms so
// that the impact is heard first. Its peak of 0.95 lies above the 0.92 of normal hits.
Rendered critical(float ring, uint64_t seed) {
  Pcm p = silence(0.9f);
  addThump(p, 0.0f, 180.0f, 45.0f, 0.09f, 1.0f);
  addNoiseHit(p, 0.0f, 0.05f, 300.0f, 9000.0f, 0.9f, seed);
  addClang(p, 0.01f, ring, 0.15f, 0.4f, seed + 1);
  addCrackle(p, 0.02f, 0.2f, 60.0f, 0.3f, seed + 2);
  return done(std::move(p), 0.95f);
}

// A short melodic phrase: notes are MIDI numbers, 0 is a rest.
Pcm phrase(const std::vector<float>& notes, float step, Wave wave, float lastHold, float gain) {
  // One slot per entry, then the long last note and a second for it to die away. The victory
  // phrase takes 8 * 0.12 + 1.0 + 1.0 = 2.96 s.
  Pcm p = silence(step * static_cast<float>(notes.size()) + lastHold + 1.0f);
  for (size_t i = 0; i < notes.size(); ++i) {
    // A rest is skipped but still uses up its slot, since the start times come from i. In
    // victory() the entry at index 4 leaves a gap at 0.48 s and the next note still falls at 0.6
    // s.
    if (notes[i] <= 0.0f) continue;
    // Only the final entry gets the long hold and the slow release. If a phrase ended in a rest,
    // no note would be held. The others last 95% of a step, which leaves a small gap between
    // notes.
    const bool last = i + 1 == notes.size();
    const float len = last ? lastHold : step * 0.95f;
    addTone(p, step * i, midiToHz(notes[i]), len, wave, Adsr{0.01f, 0.1f, 0.6f, last ? lastHold * 0.7f : 0.05f}, gain, 0.0f, 5000.0f);
    // Twelve semitones up doubles the frequency. At 30% of the gain it colours the note without
    // being heard as a second melody.
    addTone(p, step * i, midiToHz(notes[i] + 12.0f), len, Wave::Sine, Adsr{0.005f, 0.08f, 0.3f, 0.05f}, gain * 0.3f);
  }
  return p;
}

Rendered victory() {
  Pcm p = phrase({67, 72, 76, 79, 0, 76, 79, 84}, 0.12f, Wave::Square, 1.0f, 0.35f);
  for (float n : {60.0f, 64.0f, 67.0f, 72.0f}) addTone(p, 0.84f, midiToHz(n), 1.1f, Wave::Saw, Adsr{0.05f, 0.3f, 0.5f, 0.6f}, 0.15f, 0.0f, 2500.0f);
  addChime(p, 0.84f, midiToHz(96), 0.5f, 0.3f);
  addNoiseHit(p, 0.84f, 0.25f, 4000.0f, 14000.0f, 0.25f, 101);  // cymbal
  return done(std::move(p));
}

// The melody sinks by one semitone per note. The fourth note falls at 3 * 0.32 = 0.96 s, which is
// where the chord and the thump are placed, so those times depend on the step. The chord stacks
// two minor thirds (52, 55, 58), a diminished triad that sounds unresolved.
Rendered defeat() {
  Pcm p = phrase({67, 66, 65, 64}, 0.32f, Wave::Triangle, 1.4f, 0.45f);
  for (float n : {52.0f, 55.0f, 58.0f}) addTone(p, 0.96f, midiToHz(n), 1.5f, Wave::Saw, Adsr{0.1f, 0.4f, 0.5f, 0.8f}, 0.13f, 0.0f, 1500.0f);
  addThump(p, 0.96f, 80.0f, 40.0f, 0.3f, 0.6f);
  return done(std::move(p), 0.85f);
}

// The two thumps, 0.22 s apart with the second one softer, form a single heartbeat under the first
// notes. The shimmer joins at 0.3 s with the fourth note.
Rendered reviveOffer() {  // a hopeful rising arpeggio with a heartbeat under it
  Pcm p = phrase({62, 66, 69, 74, 78}, 0.1f, Wave::Sine, 0.8f, 0.4f);
  addShimmer(p, 0.3f, 0.9f, 0.12f, 1201);
  addThump(p, 0.0f, 70.0f, 45.0f, 0.08f, 0.6f);
  addThump(p, 0.22f, 70.0f, 45.0f, 0.08f, 0.45f);
  return done(std::move(p), 0.85f);
}

// ---- regular enemies ----------------------------------------------------

VoiceParams beastVoice(float dur, float p0, float pPeak, float p1, Vowel a, Vowel b, float drive, float gain = 0.8f) {
  VoiceParams v;
  v.dur = dur; v.p0 = p0; v.pPeak = pPeak; v.p1 = p1; v.vowel = a; v.vowelEnd = b;
  // Drive above 2.0 also switches on a 28 Hz tremolo, the rough edge of a growl. The test is
  // strict: the goblin at 1.8 and iceSpit() at exactly 2.0 stay smooth, the ogre at 3.5 does not.
  // Raising a drive past 2.0 therefore changes more than the distortion.
  v.drive = drive; v.breath = 0.15f; v.vibSemis = 0.4f; v.detuneCents = 18.0f; v.tremoloHz = drive > 2.0f ? 28.0f : 0.0f;
  v.release = dur * 0.4f; v.gain = gain;
  return v;
}

// Grunt plus weapon swing.
Rendered enemyAttack(float pitch, float lo, float hi, float drive, uint64_t seed) {
  Pcm p = silence(0.8f);
  addVoice(p, 0.0f, beastVoice(0.3f, pitch, pitch * 1.2f, pitch * 0.8f, kVowelA, kVowelO, drive), seed);
  addSwish(p, 0.15f, 0.3f, lo, hi, 0.8f, seed + 1, 0.2f);
  return done(std::move(p), 0.85f);
}

// The cry always lasts 0.25 s; only pitch, vowel and roughness tell the creatures apart. With
// pitch 130 it runs from 156 Hz over 169 down to 104.
Rendered enemyHurt(float pitch, Vowel vowel, float drive, uint64_t seed) {
  Pcm p = silence(0.5f);
  addVoice(p, 0.0f, beastVoice(0.25f, pitch * 1.2f, pitch * 1.3f, pitch * 0.8f, vowel, kVowelU, drive), seed);
  return done(std::move(p), 0.8f);
}

Rendered enemyFall(float pitch, Vowel vowel, float drive, float weight, uint64_t seed) {
  Pcm p = silence(1.0f);
  addVoice(p, 0.0f, beastVoice(0.4f, pitch * 1.1f, pitch * 1.25f, pitch * 0.7f, vowel, kVowelU, drive), seed);
  addThump(p, 0.4f, 120.0f * weight, 45.0f * weight, 0.09f, 0.9f);
  addNoiseHit(p, 0.4f, 0.06f, 80.0f, 1500.0f, 0.4f, seed + 1);
  return done(std::move(p));
}

// Differs from enemyFall() in its variable length, a deeper and slower vibrato, and an end pitch
// of half the base, which turns the cry into a moan. The thump comes at 85% of dur, 0.68 s for
// mz4, so the voice is still fading when the body lands.
Rendered enemyDie(float pitch, Vowel vowel, float drive, float dur, uint64_t seed) {
  Pcm p = silence(dur + 0.6f);
  VoiceParams v = beastVoice(dur, pitch * 1.2f, pitch * 1.3f, pitch * 0.5f, vowel, kVowelU, drive);
  v.vibSemis = 0.8f; v.vibHz = 4.0f;
  addVoice(p, 0.0f, v, seed);
  addThump(p, dur * 0.85f, 110.0f, 40.0f, 0.1f, 0.8f);
  return done(std::move(p));
}

Rendered enemyBlock(float hz, uint64_t seed) {
  Pcm p = silence(0.7f);
  addClang(p, 0.0f, hz, 0.12f, 1.0f, seed);
  addThump(p, 0.0f, 200.0f, 90.0f, 0.02f, 0.3f);
  return done(std::move(p), 0.8f);
}

Rendered archerShot() {
  Pcm p = silence(0.8f);
  addPluck(p, 0.0f, 110.0f, 0.12f, 0.8f, 701);
  addSwish(p, 0.03f, 0.35f, 1500.0f, 6000.0f, 0.6f, 702, 0.5f);
  addRattle(p, 0.0f, 0.08f, 3, 0.3f, 703);
  return done(std::move(p), 0.8f);
}

// The count is the total number of rattles spread over dur, not a rate. The two deaths differ in
// density: 22 in 0.5 s is 44 per second, 30 in 0.8 s only 37.5, which sounds more scattered. The
// body hit sits at the midpoint of either length.
Rendered boneCollapse(float dur, int count, uint64_t seed) {
  Pcm p = silence(dur + 0.3f);
  addRattle(p, 0.0f, dur, count, 0.9f, seed);
  addThump(p, dur * 0.5f, 160.0f, 70.0f, 0.04f, 0.4f);
  addNoiseHit(p, dur * 0.5f, 0.05f, 300.0f, 3000.0f, 0.3f, seed + 1);
  return done(std::move(p), 0.85f);
}

Rendered boneRise() {
  Pcm p = silence(1.0f);
  addRattle(p, 0.0f, 0.7f, 18, 0.7f, 1001);
  addVoice(p, 0.1f, beastVoice(0.6f, 90.0f, 110.0f, 80.0f, kVowelO, kVowelU, 1.5f, 0.25f), 1002);  // hollow breath
  return done(std::move(p), 0.8f);
}

// Four syllables of 0.09 s every 0.11 s leave 20 ms of silence between them, which is what makes
// it a laugh and not one long cry. The swing joins at 0.3 s, just before the last syllable.
Rendered goblinCackle() {  // attack and appear
  Pcm p = silence(0.8f);
  for (int i = 0; i < 4; ++i)
    addVoice(p, i * 0.11f, beastVoice(0.09f, 520.0f - i * 25.0f, 560.0f - i * 25.0f, 480.0f, kVowelE, kVowelA, 1.8f, 0.7f), 1101 + i);
  addSwish(p, 0.3f, 0.25f, 900.0f, 4500.0f, 0.6f, 1110, 0.2f);
  return done(std::move(p), 0.85f);
}

// A tone gliding from 300 to 900 Hz leads up to the strike at 0.4 s. The crackle begins slightly
// earlier, at 0.35 s, and carries on past the strike as falling ice.
Rendered elementalCast() {
  Pcm p = silence(1.0f);
  addShimmer(p, 0.0f, 0.6f, 0.5f, 1201);
  addTone(p, 0.0f, 300.0f, 0.5f, Wave::Triangle, Adsr{0.05f, 0.2f, 0.6f, 0.2f}, 0.3f, 900.0f);
  addCrackle(p, 0.35f, 0.4f, 50.0f, 0.6f, 1202);
  addNoiseHit(p, 0.4f, 0.04f, 2000.0f, 12000.0f, 0.6f, 1203);
  return done(std::move(p), 0.85f);
}

Rendered elementalSwell() {  // appears
  Pcm p = silence(1.4f);
  addShimmer(p, 0.0f, 1.2f, 0.6f, 1301);
  addTone(p, 0.0f, 200.0f, 1.1f, Wave::Sine, Adsr{0.6f, 0.2f, 0.7f, 0.3f}, 0.3f, 600.0f);
  return done(std::move(p), 0.75f);
}

// The second chime is 1.33 times the first, close to a fourth (1600 and 2128 Hz for mf3). A lower
// hz is enough to turn the knock into the heavier crack used for the fall.
Rendered crystalHurt(float hz, uint64_t seed) {
  Pcm p = silence(0.8f);
  addChime(p, 0.0f, hz, 0.12f, 0.6f);
  addChime(p, 0.0f, hz * 1.33f, 0.1f, 0.4f);
  addCrackle(p, 0.0f, 0.25f, 40.0f, 0.6f, seed);
  addThump(p, 0.0f, 200.0f, 100.0f, 0.03f, 0.4f);
  return done(std::move(p), 0.85f);
}

Rendered shatter(float dur, uint64_t seed) {
  Pcm p = silence(dur + 0.5f);
  addNoiseHit(p, 0.0f, 0.08f, 1500.0f, 14000.0f, 0.9f, seed);
  addCrackle(p, 0.0f, dur, 90.0f, 0.7f, seed + 1);
  // The product modulo 7 scatters the pitches without a random generator: i from 0 to 5 gives 0,
  // 5, 3, 1, 6, 4, so 1800, 4050, 3150, 2250, 4500 and 3600 Hz with no repeats. The start times
  // scale with dur, and the last chime of mf5 comes at 0.395 s.
  for (int i = 0; i < 6; ++i) addChime(p, 0.02f + i * dur / 8.0f, 1800.0f + 450.0f * static_cast<float>((i * 5) % 7), 0.08f, 0.3f);
  addShimmer(p, 0.0f, dur, 0.3f, seed + 2);
  return done(std::move(p), 0.9f);
}

Rendered iceBreath() {
  Pcm p = silence(1.0f);
  addVoice(p, 0.0f, beastVoice(0.25f, 180.0f, 220.0f, 150.0f, kVowelI, kVowelE, 2.5f, 0.4f), 1401);
  addSwish(p, 0.1f, 0.7f, 1500.0f, 7000.0f, 0.6f, 1402, 0.0f);
  addShimmer(p, 0.15f, 0.7f, 0.5f, 1403);
  addCrackle(p, 0.3f, 0.5f, 40.0f, 0.4f, 1404);
  return done(std::move(p), 0.85f);
}

// The spit flies from 0.08 to 0.43 s and hits at 0.4 s, so the splinter noise covers the end of
// the swish.
Rendered iceSpit() {
  Pcm p = silence(0.8f);
  addVoice(p, 0.0f, beastVoice(0.15f, 250.0f, 300.0f, 200.0f, kVowelI, kVowelI, 2.0f, 0.4f), 1501);
  addSwish(p, 0.08f, 0.35f, 2000.0f, 8000.0f, 0.8f, 1502, 0.5f);
  addNoiseHit(p, 0.4f, 0.03f, 2000.0f, 12000.0f, 0.6f, 1503);
  addCrackle(p, 0.4f, 0.2f, 60.0f, 0.5f, 1504);
  return done(std::move(p), 0.85f);
}

// Makes high-passed noise one sample at a time, always from the start of a new buffer. It returns
// the buffer unfinished, with 0.3 s of silence behind the hiss, so that callers can mix in their
// own gestures or resize it.
Pcm hiss(float dur, float hp, uint64_t seed) {  // lizard and snake hiss with bite
  Pcm p = silence(dur + 0.3f);
  Rng rng(seed);
  Biquad h(Biquad::Type::HighPass, hp, 0.7f);
  Adsr env{0.03f, 0.1f, 0.7f, dur * 0.4f};
  // Writes straight into p by index, so the buffer must be at least dur long, which the extra 0.3
  // s above ensures. The filter keeps state from one sample to the next, so samples must be made
  // in order and without gaps. The envelope is read in seconds, hence the division by kSampleRate.
  for (int i = 0; i < toSamples(dur); ++i) p[static_cast<size_t>(i)] += h.process(rng.bipolar()) * 0.6f * env.at(static_cast<float>(i) / kSampleRate, dur);
  return p;
}

// The jaws close at 0.3 s, shortly before the 0.35 s hiss ends, so the bite cuts into the hiss.
// The buffer is the one from hiss(), 0.65 s long, which limits how late anything can be added.
Rendered lizardBite() {
  Pcm p = hiss(0.35f, 3500.0f, 1601);
  addNoiseHit(p, 0.3f, 0.02f, 600.0f, 5000.0f, 0.9f, 1602);
  addThump(p, 0.3f, 260.0f, 150.0f, 0.02f, 0.5f);
  return done(std::move(p), 0.85f);
}

Rendered lizardScreech() {
  Pcm p = hiss(0.5f, 3000.0f, 1701);
  addVoice(p, 0.0f, beastVoice(0.5f, 600.0f, 700.0f, 350.0f, kVowelI, kVowelE, 3.0f, 0.6f), 1702);
  addThump(p, 0.5f, 120.0f, 45.0f, 0.08f, 0.7f);
  return done(std::move(p), 0.78f);  // hiss overshoots after encoding; keep headroom
}

// Two quick snorts always open the sound, and from 0.2 s on either a squeal or a low rushing swish
// follows. The pitch shapes only the squeal. The duration sets the squeal and the buffer, while
// the swish stays at 0.3 s.
Rendered hogSnort(float dur, float pitch, bool squeal, uint64_t seed) {
  Pcm p = silence(dur + 0.5f);
  // Snorts: nasal, noisy low pulses.
  for (int i = 0; i < 2; ++i) {
    VoiceParams v = beastVoice(0.1f, 90.0f, 100.0f, 80.0f, kVowelU, kVowelO, 3.0f, 0.6f);
    // Breath is raised from the 0.15 of beastVoice() to 0.8, which makes these short voices mostly
    // air.
    v.breath = 0.8f;
    addVoice(p, i * 0.12f, v, seed + i);
  }
  if (squeal) addVoice(p, 0.2f, beastVoice(dur, pitch, pitch * 1.3f, pitch * 0.7f, kVowelI, kVowelE, 2.2f, 0.8f), seed + 5);
  else addSwish(p, 0.2f, 0.3f, 300.0f, 1500.0f, 0.7f, seed + 6, 0.1f);
  return done(std::move(p), 0.85f);
}

Rendered ogreRoar(float dur, float pitch, bool swing, uint64_t seed) {
  Pcm p = silence(dur + 0.6f);
  addVoice(p, 0.0f, beastVoice(dur, pitch * 0.9f, pitch * 1.15f, pitch * 0.75f, kVowelO, kVowelA, 3.5f, 0.9f), seed);
  if (swing) {
    addSwish(p, dur * 0.5f, 0.4f, 150.0f, 900.0f, 1.0f, seed + 1, 0.1f);
    addThump(p, dur * 0.5f + 0.25f, 90.0f, 40.0f, 0.1f, 0.5f);
  }
  return done(std::move(p));
}

Rendered ogreFall() {
  Pcm p = silence(1.4f);
  addVoice(p, 0.0f, beastVoice(0.5f, 80.0f, 95.0f, 55.0f, kVowelO, kVowelU, 3.5f, 0.8f), 2001);
  addThump(p, 0.45f, 80.0f, 30.0f, 0.18f, 1.0f);
  addRumble(p, 0.45f, 0.7f, 150.0f, 0.5f, 2002);
  addNoiseHit(p, 0.45f, 0.08f, 60.0f, 1500.0f, 0.5f, 2003);
  return done(std::move(p));
}

// Starts from the hiss buffer and not from silence, then adds a short cry and the lashes. Seeds
// are handed out in order: seed for the hiss, seed + 1 for the cry, seed + 2 onwards for the
// lashes.
Rendered lamiaAttack(float dur, float lo, float hi, int strokes, uint64_t seed) {
  Pcm p = hiss(0.25f, 4000.0f, seed);
  VoiceParams v = beastVoice(0.3f, 380.0f, 450.0f, 320.0f, kVowelE, kVowelA, 1.6f, 0.5f);
  v.breath = 0.4f;
  addVoice(p, 0.05f, v, seed + 1);
  // The hiss buffer is only 0.55 s long, so it has to grow before the lashes are added. Resizing
  // keeps the hiss and the cry and appends zeros. For ml2 the total becomes 0.55 + 0.56 + 0.3 =
  // 1.41 s.
  p.resize(p.size() + static_cast<size_t>(toSamples(dur * strokes + 0.3f)), 0.0f);
  // Each lash starts after 60% of the one before, so they overlap: the two of ml2 begin at 0.2 and
  // 0.368 s.
  for (int i = 0; i < strokes; ++i) addSwish(p, 0.2f + i * dur * 0.6f, dur, lo, hi, 0.9f, seed + 2 + i, 0.4f);
  return done(std::move(p), 0.85f);
}

Rendered lamiaDie(float dur, uint64_t seed) {
  Pcm p = hiss(0.3f, 3500.0f, seed);
  // Sets the whole length here, unlike lamiaAttack(), which adds to it. The hiss already fills 0.6
  // s and dur + 0.7 is always more, so nothing is cut off. It must come before the wail, which
  // runs to dur + 0.05.
  p.resize(static_cast<size_t>(toSamples(dur + 0.7f)), 0.0f);
  VoiceParams v = beastVoice(dur, 520.0f, 560.0f, 220.0f, kVowelA, kVowelU, 1.8f, 0.8f);
  v.breath = 0.35f; v.vibSemis = 0.9f;
  addVoice(p, 0.05f, v, seed + 1);
  addThump(p, dur, 100.0f, 40.0f, 0.1f, 0.7f);
  return done(std::move(p), 0.78f);  // hiss overshoots after encoding; keep headroom
}

Rendered sahaginCharge() {
  Pcm p = silence(1.2f);
  VoiceParams v = beastVoice(0.6f, 140.0f, 170.0f, 120.0f, kVowelU, kVowelO, 3.0f, 0.7f);
  // Replaces the 28 Hz tremolo that drive 3.0 brings with it. The slower pulse separates into
  // bubbles where the fast one would blur into a growl.
  v.tremoloHz = 18.0f;  // wet gurgle
  addVoice(p, 0.0f, v, 2101);
  addSwish(p, 0.45f, 0.4f, 300.0f, 2500.0f, 1.0f, 2102, 0.2f);
  addNoiseHit(p, 0.7f, 0.12f, 500.0f, 6000.0f, 0.5f, 2103);  // splash
  return done(std::move(p));
}

// The thud and a soft splash fall together at 90% of dur, 0.63 s for ms2 and 0.9 s for ms3, under
// the fading gurgle.
Rendered sahaginDie(float dur, uint64_t seed) {
  Pcm p = silence(dur + 0.7f);
  VoiceParams v = beastVoice(dur, 160.0f, 190.0f, 80.0f, kVowelU, kVowelO, 3.0f, 0.8f);
  v.tremoloHz = 16.0f;
  addVoice(p, 0.0f, v, seed);
  addThump(p, dur * 0.9f, 110.0f, 40.0f, 0.1f, 0.8f);
  addNoiseHit(p, dur * 0.9f, 0.15f, 400.0f, 5000.0f, 0.35f, seed + 1);
  return done(std::move(p));
}

// ---- bosses --------------------------------------------------------------

Rendered harpyScreech(float dur, float pitch, int flaps, uint64_t seed) {
  Pcm p = silence(dur + 0.3f + flaps * 0.2f);
  VoiceParams v = beastVoice(dur, pitch, pitch * 1.25f, pitch * 0.8f, kVowelI, kVowelE, 2.5f, 0.7f);
  // The tremolo has to be switched off by hand, because drive 2.5 turns it on in beastVoice(). A
  // fast 9 Hz vibrato takes its place and gives a shriek instead of a growl.
  v.vibHz = 9.0f; v.vibSemis = 0.6f; v.tremoloHz = 0.0f;
  addVoice(p, 0.0f, v, seed);
  for (int i = 0; i < flaps; ++i) addFlap(p, 0.1f + i * 0.2f, 0.8f, seed + 10 + i);
  return done(std::move(p), 0.85f);
}

// Each beat is 0.1 weaker than the one before; the three of bb2 come at 0, 0.22 and 0.44 s with
// levels 1.0, 0.9 and 0.8. The length follows from the flaps and the gap, plus 0.3 s for the last
// beat.
Rendered wings(int flaps, float gap, uint64_t seed) {
  Pcm p = silence(flaps * gap + 0.3f);
  for (int i = 0; i < flaps; ++i) addFlap(p, i * gap, 1.0f - 0.1f * i, seed + i);
  return done(std::move(p), 0.75f);
}

Rendered harpyClaw() {
  Pcm p = silence(0.9f);
  addVoice(p, 0.0f, beastVoice(0.3f, 900.0f, 1100.0f, 800.0f, kVowelI, kVowelE, 2.5f, 0.5f), 501);
  addSwish(p, 0.15f, 0.2f, 1200.0f, 6000.0f, 1.0f, 502, 0.3f);
  addSwish(p, 0.28f, 0.2f, 1300.0f, 6500.0f, 0.9f, 503, 0.3f);
  return done(std::move(p), 0.85f);
}

Rendered magicHum() {  // invulnerable shield
  Pcm p = silence(1.4f);
  // The frequencies are slightly off pure intervals so that the hum moves by itself. 220 against
  // 221.5 Hz beats 1.5 times a second, and 441 Hz beats once a second with the second harmonic of
  // 220. Rounding them to exact ratios would make the shield sound static.
  for (float hz : {220.0f, 221.5f, 330.0f, 441.0f})
    addTone(p, 0.0f, hz, 1.2f, Wave::Saw, Adsr{0.3f, 0.2f, 0.7f, 0.5f}, 0.12f, 0.0f, 1600.0f);
  addShimmer(p, 0.1f, 1.0f, 0.2f, 401);
  return done(std::move(p), 0.75f);
}

Rendered spellCharge() {
  Pcm p = silence(1.6f);
  addTone(p, 0.0f, 120.0f, 1.3f, Wave::Saw, Adsr{0.8f, 0.2f, 0.9f, 0.2f}, 0.3f, 600.0f, 2500.0f);
  addZap(p, 0.3f, 1.0f, 90.0f, 0.35f, 601);
  addCrackle(p, 0.4f, 1.0f, 40.0f, 0.5f, 602);
  return done(std::move(p), 0.85f);
}

Rendered spellCast() {
  Pcm p = silence(1.0f);
  addVoice(p, 0.0f, beastVoice(0.35f, 800.0f, 1000.0f, 700.0f, kVowelA, kVowelE, 2.0f, 0.4f), 701);
  addZap(p, 0.1f, 0.5f, 140.0f, 0.8f, 702);
  addNoiseHit(p, 0.1f, 0.05f, 1500.0f, 12000.0f, 0.6f, 703);
  return done(std::move(p), 0.85f);
}

// The second, brighter layer starts at 20% of dur and lasts 80% of it, so both layers end together
// whatever the length. For bb8 that is 0.14 + 0.56 = 0.7 s.
Rendered gust(float dur, uint64_t seed) {  // wind attack
  Pcm p = silence(dur + 0.5f);
  addSwish(p, 0.0f, dur, 200.0f, 1800.0f, 1.0f, seed, 0.15f);
  addSwish(p, dur * 0.2f, dur * 0.8f, 400.0f, 2500.0f, 0.6f, seed + 1, 0.1f);
  addFlap(p, 0.0f, 0.8f, seed + 2);
  return done(std::move(p), 0.85f);
}

// The darts leave every 0.07 s but last 0.25 s, so several are in the air at once. Seeds 3002 to
// 3006 follow the 3001 of the wing beat.
Rendered feathers() {  // a volley of darts
  Pcm p = silence(1.0f);
  addFlap(p, 0.0f, 0.9f, 3001);
  for (int i = 0; i < 5; ++i) addSwish(p, 0.12f + i * 0.07f, 0.25f, 2500.0f, 8000.0f, 0.7f, 3002 + i, 0.6f);
  return done(std::move(p), 0.85f);
}

Rendered harpyLand() {
  Pcm p = silence(1.0f);
  addFlap(p, 0.0f, 0.9f, 1101);
  addFlap(p, 0.18f, 0.8f, 1102);
  addThump(p, 0.35f, 110.0f, 45.0f, 0.1f, 1.0f);
  addNoiseHit(p, 0.35f, 0.1f, 80.0f, 2500.0f, 0.5f, 1103);
  return done(std::move(p));
}

Rendered harpyFall() {
  Pcm p = silence(1.5f);
  VoiceParams v = beastVoice(0.6f, 1000.0f, 1200.0f, 600.0f, kVowelI, kVowelA, 2.5f, 0.7f);
  v.vibHz = 9.0f;
  addVoice(p, 0.0f, v, 2801);
  addThump(p, 0.7f, 100.0f, 40.0f, 0.14f, 1.0f);
  addNoiseHit(p, 0.7f, 0.08f, 80.0f, 2000.0f, 0.5f, 2802);
  return done(std::move(p));
}

// The wing beats get weaker, 0.6 and then 0.4, as the screech falls from its 1300 Hz peak to 400
// Hz. The body hits at 1.5 s, the moment the voice ends.
Rendered harpyDie() {
  Pcm p = silence(2.4f);
  VoiceParams v = beastVoice(1.5f, 1100.0f, 1300.0f, 400.0f, kVowelI, kVowelU, 2.5f, 0.8f);
  v.vibHz = 7.0f; v.vibSemis = 1.0f;
  addVoice(p, 0.0f, v, 901);
  addFlap(p, 0.3f, 0.6f, 902);
  addFlap(p, 0.7f, 0.4f, 903);
  addThump(p, 1.5f, 100.0f, 35.0f, 0.15f, 1.0f);
  return done(std::move(p));
}

// The layers enter within 50 ms of each other, fastest first: electric zap, sharp crack, deep
// thump, then the rumble that lasts until 2.25 s of the 2.4 s buffer. Starting the rumble earlier
// would blunt the crack.
Rendered thunder() {
  Pcm p = silence(2.4f);
  addZap(p, 0.0f, 0.15f, 200.0f, 0.7f, 2901);
  addNoiseHit(p, 0.02f, 0.04f, 800.0f, 14000.0f, 1.0f, 2902);  // the crack
  addNoiseHit(p, 0.02f, 0.12f, 100.0f, 3000.0f, 0.7f, 2903);
  addRumble(p, 0.05f, 2.2f, 160.0f, 1.0f, 2904);
  addThump(p, 0.03f, 70.0f, 30.0f, 0.3f, 0.7f);
  return done(std::move(p), 0.95f);
}

// Narrows beastVoice() to one animal, with wider detuning (25 cents instead of 18) and a gain of
// 0.9. The tremolo rule still applies, so drives of 3.5 and 4.0 growl while 1.6 and 1.8 give a
// clear howl.
VoiceParams wolf(float dur, float p0, float peak, float p1, float drive) {
  VoiceParams v = beastVoice(dur, p0, peak, p1, kVowelO, kVowelU, drive, 0.9f);
  v.detuneCents = 25.0f;
  return v;
}

// Two voices an octave apart. For bb12 the howl moves from 336 over 546 to 378 Hz and the growl
// from 168 over 252 to 189 Hz. The growl is quieter and shorter (90% of dur, starting at 0.05 s),
// so the howl is left alone at the end.
Rendered howl(float dur, float pitch, uint64_t seed) {
  Pcm p = silence(dur + 0.8f);
  VoiceParams v = wolf(dur, pitch * 0.8f, pitch * 1.3f, pitch * 0.9f, 1.6f);
  // Swaps the vowels of wolf(), so the mouth opens during the howl instead of closing.
  v.vowel = kVowelU; v.vowelEnd = kVowelO; v.vibHz = 5.0f; v.vibSemis = 0.5f; v.attack = 0.15f; v.release = dur * 0.5f;
  addVoice(p, 0.0f, v, seed);
  VoiceParams g = wolf(dur * 0.9f, pitch * 0.4f, pitch * 0.6f, pitch * 0.45f, 3.5f);
  g.gain = 0.35f;
  addVoice(p, 0.05f, g, seed + 1);  // growl underneath
  return done(std::move(p));
}

// One recipe for bites, swipes and the lunge. The strokes begin at half the growl and repeat every
// 0.18 s, so the two of bb21 fall at 0.15 and 0.33 s. The snap at 60% of the growl lands inside
// the first stroke. It uses seed + 9, which leaves room for eight strokes before seeds would be
// shared.
Rendered growlAttack(float growlDur, float pitch, float lo, float hi, int strokes, bool snap, uint64_t seed) {
  Pcm p = silence(growlDur + 0.3f * strokes + 0.6f);
  addVoice(p, 0.0f, wolf(growlDur, pitch, pitch * 1.3f, pitch * 0.8f, 4.0f), seed);
  for (int i = 0; i < strokes; ++i) addSwish(p, growlDur * 0.5f + i * 0.18f, 0.3f, lo, hi, 1.0f, seed + 1 + i, 0.2f);
  if (snap) {  // jaws closing
    const float at = growlDur * 0.6f;
    addNoiseHit(p, at, 0.015f, 800.0f, 7000.0f, 1.0f, seed + 9);
    addThump(p, at, 300.0f, 150.0f, 0.02f, 0.6f);
  }
  return done(std::move(p));
}

// Each step is a soft thump plus a touch of grit at the same moment, every 0.28 s from 0.1 s on.
// The two start times must stay equal or the step splits into two sounds.
Rendered paws() {  // prowling steps with a low growl
  Pcm p = silence(1.4f);
  addVoice(p, 0.0f, wolf(1.1f, 75.0f, 85.0f, 70.0f, 4.0f), 1301);
  for (int i = 0; i < 4; ++i) {
    addThump(p, 0.1f + i * 0.28f, 90.0f, 50.0f, 0.04f, 0.7f);
    addNoiseHit(p, 0.1f + i * 0.28f, 0.03f, 200.0f, 2500.0f, 0.25f, 1310 + i);
  }
  return done(std::move(p), 0.8f);
}

Rendered wolfYelp() {
  Pcm p = silence(1.3f);
  addVoice(p, 0.0f, wolf(0.35f, 700.0f, 800.0f, 400.0f, 2.0f), 1401);
  addThump(p, 0.45f, 90.0f, 30.0f, 0.2f, 1.0f);
  addRumble(p, 0.45f, 0.6f, 180.0f, 0.4f, 1402);
  return done(std::move(p));
}

Rendered leap() {
  Pcm p = silence(1.0f);
  addVoice(p, 0.0f, wolf(0.3f, 140.0f, 180.0f, 120.0f, 3.5f), 1601);
  addSwish(p, 0.15f, 0.6f, 200.0f, 1500.0f, 1.0f, 1602, 0.15f);
  return done(std::move(p));
}

// The swish is the fall: it ends at 0.3 s, exactly when the thump, noise and rumble of the landing
// begin. The growl runs from 0.05 to 0.45 s and ties both halves together.
Rendered slam() {
  Pcm p = silence(1.2f);
  addSwish(p, 0.0f, 0.3f, 300.0f, 2500.0f, 0.7f, 1701, 0.2f);
  addVoice(p, 0.05f, wolf(0.4f, 130.0f, 170.0f, 110.0f, 4.0f), 1702);
  addThump(p, 0.3f, 80.0f, 30.0f, 0.2f, 1.0f);
  addNoiseHit(p, 0.3f, 0.1f, 80.0f, 3000.0f, 0.6f, 1703);
  addRumble(p, 0.3f, 0.6f, 180.0f, 0.4f, 1704);
  return done(std::move(p));
}

// The big form puts a growl in front and delays the whole burst by 0.3 s to make room for it. The
// plain form starts at once, as needed for a strike that may be heard as a wave. Seed offsets are
// the same in both forms.
Rendered iceBurst(float dur, bool big, uint64_t seed) {
  Pcm p = silence(dur + 0.6f);
  if (big) addVoice(p, 0.0f, wolf(0.4f, 150.0f, 200.0f, 120.0f, 4.0f), seed);
  const float at = big ? 0.3f : 0.0f;
  addNoiseHit(p, at, 0.06f, 1500.0f, 14000.0f, 1.0f, seed + 1);
  addThump(p, at, 120.0f, 50.0f, 0.08f, 0.6f);
  addCrackle(p, at, dur, 80.0f, 0.8f, seed + 2);
  addShimmer(p, at, dur, 0.6f, seed + 3);
  // The same scattering as in shatter(), here modulo 5: the order 0, 3, 1, 4, 2 gives 2200, 3700,
  // 2700, 4200 and 3200 Hz, each pitch once.
  for (int i = 0; i < 5; ++i) addChime(p, at + 0.03f + i * 0.09f, 2200.0f + 500.0f * static_cast<float>((i * 3) % 5), 0.1f, 0.25f);
  return done(std::move(p), 0.9f);
}

Rendered spin() {
  Pcm p = silence(1.4f);
  addVoice(p, 0.0f, wolf(0.35f, 120.0f, 160.0f, 110.0f, 4.0f), 2201);
  for (int i = 0; i < 4; ++i) addSwish(p, 0.2f + i * 0.2f, 0.32f, 250.0f, 2000.0f + 200.0f * i, 1.0f, 2202 + i, 0.2f);
  return done(std::move(p));
}

// Opens the vowel to kVowelA and slows the tremolo from 28 to 24 Hz, which sets it apart from the
// attack growls. A quiet rumble of equal length adds weight beneath the voice.
Rendered roar(float dur, float pitch, uint64_t seed) {
  Pcm p = silence(dur + 0.6f);
  VoiceParams v = wolf(dur, pitch * 0.9f, pitch * 1.2f, pitch * 0.7f, 4.0f);
  v.vowel = kVowelA; v.vowelEnd = kVowelO; v.tremoloHz = 24.0f;
  addVoice(p, 0.0f, v, seed);
  addRumble(p, 0.0f, dur, 140.0f, 0.3f, seed + 1);
  return done(std::move(p));
}

// With drive 1.8 the voice stays free of tremolo and sounds like a howl, not a growl. The collapse
// at 1.5 s comes just before the voice ends at 1.6 s, and the rumble rolls on until 2.4 s.
Rendered wolfDie() {
  Pcm p = silence(2.6f);
  VoiceParams v = wolf(1.6f, 420.0f, 520.0f, 180.0f, 1.8f);
  v.vowel = kVowelU; v.vibSemis = 0.8f; v.attack = 0.1f;
  addVoice(p, 0.0f, v, 2501);
  addThump(p, 1.5f, 80.0f, 28.0f, 0.25f, 1.0f);
  addRumble(p, 1.5f, 0.9f, 150.0f, 0.4f, 2502);
  return done(std::move(p));
}

// ---- interface and items -------------------------------------------------

Rendered click(float hz, uint64_t seed, float peak) {
  Pcm p = silence(0.08f);
  addTick(p, 0.0f, hz, 1.0f, seed);
  return done(std::move(p), peak);
}

// A coin is two chimes 0.06 s apart. One random draw per coin shifts its base pitch, and the
// second chime is computed from that same base, so the interval stays true while the coins differ.
// A single coin needs no gap, and the fixed 0.6 s tail covers its ringing.
Rendered coins(int count, float gap, uint64_t seed) {  // bright two-tone coin chimes
  Pcm p = silence(count * gap + 0.6f);
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const float base = 1975.5f * (1.0f + 0.03f * rng.bipolar());  // near B6
    addChime(p, i * gap, base, 0.06f, 0.8f);
    // 1.335 is five semitones in equal temperament (two to the power 5/12), which takes 1975.5 Hz
    // to about 2637 Hz.
    addChime(p, i * gap + 0.06f, base * 1.335f, 0.12f, 0.8f);     // up a fourth
  }
  return done(std::move(p), 0.8f);
}

// A gliding sine plus a quiet one an octave higher that stops after 60% of the time, so only the
// onset is bright. Envelope times are fractions of dur, which keeps the shape when the length
// changes: for 0.12 s the decay is 0.036 s and the release 0.06 s.
Rendered bloop(float f0, float f1, float dur, float peak) {
  Pcm p = silence(dur + 0.05f);
  addTone(p, 0.0f, f0, dur, Wave::Sine, Adsr{0.004f, dur * 0.3f, 0.5f, dur * 0.5f}, 1.0f, f1);
  addTone(p, 0.0f, f0 * 2.0f, dur * 0.6f, Wave::Sine, Adsr{0.004f, dur * 0.2f, 0.3f, dur * 0.3f}, 0.2f, f1 * 2.0f);
  return done(std::move(p), peak);
}

Rendered munch() {  // food collected: two soft bloops and a gulp
  Pcm p = silence(0.45f);
  addTone(p, 0.0f, 300.0f, 0.08f, Wave::Sine, Adsr{0.004f, 0.03f, 0.5f, 0.04f}, 1.0f, 500.0f);
  addTone(p, 0.1f, 350.0f, 0.08f, Wave::Sine, Adsr{0.004f, 0.03f, 0.5f, 0.04f}, 1.0f, 600.0f);
  addTone(p, 0.2f, 500.0f, 0.18f, Wave::Sine, Adsr{0.004f, 0.05f, 0.6f, 0.1f}, 1.0f, 1000.0f);
  addChime(p, 0.22f, 1318.5f, 0.1f, 0.3f);
  return done(std::move(p), 0.75f);
}

Rendered purchase() {  // a cash chime
  Pcm p = silence(1.0f);
  addTick(p, 0.0f, 1500.0f, 0.6f, 1701);
  addClang(p, 0.02f, 2400.0f, 0.1f, 0.3f, 1702);
  addChime(p, 0.08f, 1568.0f, 0.15f, 0.8f);
  addChime(p, 0.16f, 2093.0f, 0.25f, 0.8f);
  addCrackle(p, 0.08f, 0.2f, 40.0f, 0.15f, 1703);
  return done(std::move(p), 0.8f);
}

Rendered refusal() {  // not enough gold: low double buzz
  Pcm p = silence(0.5f);
  addTone(p, 0.0f, 150.0f, 0.14f, Wave::Square, Adsr{0.005f, 0.02f, 0.8f, 0.03f}, 0.5f, 0.0f, 1800.0f);
  addTone(p, 0.18f, 120.0f, 0.2f, Wave::Square, Adsr{0.005f, 0.02f, 0.8f, 0.05f}, 0.5f, 0.0f, 1800.0f);
  return done(std::move(p), 0.7f);
}

Rendered costumeSparkle() {
  Pcm p = silence(1.3f);
  addSwish(p, 0.0f, 0.4f, 800.0f, 5000.0f, 0.5f, 801, 0.4f);
  // Climbs in whole tones with one wider step: the extra semitone from i = 3 on gives the notes
  // 79, 81, 83, 86, 88, 90, which all belong to G major. Without it the run would be a plain
  // whole-tone scale.
  for (int i = 0; i < 6; ++i) addChime(p, 0.1f + i * 0.07f, midiToHz(79.0f + i * 2.0f + (i > 2 ? 1.0f : 0.0f)), 0.12f, 0.6f);
  addShimmer(p, 0.1f, 0.9f, 0.25f, 802);
  return done(std::move(p), 0.8f);
}

Rendered leaveFight() {  // confirming a quit: a soft descending whoosh
  Pcm p = silence(0.7f);
  addTick(p, 0.0f, 1200.0f, 0.7f, 1401);
  addSwish(p, 0.02f, 0.45f, 300.0f, 1800.0f, 0.6f, 1402, 0.2f);
  addTone(p, 0.02f, 660.0f, 0.35f, Wave::Triangle, Adsr{0.01f, 0.1f, 0.5f, 0.2f}, 0.3f, 330.0f);
  return done(std::move(p), 0.75f);
}

// Coins come every 0.08 s with a little random delay, so they do not tick like a clock. The tenth
// is due at 0.72 s plus its delay, and the closing pair waits until 0.85 s to stand out. The
// generator has a fixed seed, so the shower is the same in every render.
Rendered shipReward() {  // gold from the flying ship: a shower of coins
  Pcm p = silence(1.6f);
  Rng rng(101);
  for (int i = 0; i < 10; ++i) addChime(p, i * 0.08f + rng.uniform() * 0.03f, 1800.0f + rng.uniform() * 1500.0f, 0.1f, 0.7f);
  addChime(p, 0.85f, 2093.0f, 0.3f, 0.8f);
  addChime(p, 0.85f, 2637.0f, 0.3f, 0.5f);
  return done(std::move(p), 0.8f);
}

// The chime uses 2637 Hz, the pitch that the coin in coins() rises to, so appearing and collected
// gold sound related.
Rendered goldAppear() {
  Pcm p = silence(0.4f);
  addChime(p, 0.0f, 2637.0f, 0.06f, 0.6f);
  addTone(p, 0.0f, 400.0f, 0.1f, Wave::Sine, Adsr{0.003f, 0.04f, 0.4f, 0.05f}, 0.4f, 900.0f);
  return done(std::move(p), 0.6f);
}

using R = Rendered;
// Short names for the two folders, to keep every row of the table below on one line.
constexpr Folder M = Folder::Menu;
constexpr Folder G = Folder::Game;

}  // namespace

// Returns the table of all effects by reference. It is a function-local static, built on the first
// call and kept until the program ends, so callers may hold on to the reference.
const std::vector<SoundDef>& getEffects() {
  // Each row pairs an id, folder and description with a lambda that captures nothing. Building the
  // table renders no audio; a sound is made only when its lambda is called. The last argument of
  // the shared recipes is usually the seed, so changing it gives another take of the same sound. A
  // row's folder need not follow from its id: u14 and u20 to u23 belong to the game, the other u
  // rows to the menu.
  static const std::vector<SoundDef> effects = {
      // The fighter (played with priority 3).
      {"ck1", G, "fighter: attack 1 starts (light blade swish)", false, [] { return attack(0.2f, 900, 4500, 1, 0, 1); }},
      {"ck2", G, "fighter: attack 2 (blade swish)", false, [] { return attack(0.22f, 800, 5000, 1, 0, 2); }},
      {"ck3", G, "fighter: attack 3 (double swish)", false, [] { return attack(0.2f, 850, 5200, 2, 0.12f, 3); }},
      {"ck4", G, "fighter: attack 4 (rising swish)", false, [] { return attack(0.26f, 700, 6000, 1, 0, 4); }},
      {"ck5", G, "fighter: attack 5, combo finisher (triple swish)", false, [] { return attack(0.24f, 600, 6500, 3, 0.1f, 5); }},
      {"ck6", G, "fighter: spare blade swish (no caller)", false, [] { return attack(0.2f, 1000, 4800, 1, 0, 6); }},
      {"ck7", G, "fighter: charge attack 3 (shout and heavy double cut)", false, [] { return charge(0.3f, 500, 5000, 2, 0.15f, 400, 7); }},
      {"ck8", G, "fighter: skill 4 (seven-blow flurry over 1.0-1.85 s)", false, [] { return playerFlurry(); }},
      {"ck9", G, "fighter: jump (airy whoosh, short breath)", false, [] { return playerJump(); }},
      {"ck10", G, "fighter: jump attack 1 (downward swish)", false, [] { return attack(0.25f, 600, 4000, 1, 0, 10); }},
      {"ck11", G, "fighter: jump attack 2 (double swish)", false, [] { return attack(0.22f, 700, 4500, 2, 0.12f, 11); }},
      {"ck12", G, "fighter: spare swish (no caller)", false, [] { return attack(0.25f, 750, 4200, 1, 0, 12); }},
      {"ck13", G, "fighter: skill 1, counter dash and ringing cut", false, [] { return playerCounter(); }},
      {"ck14", G, "fighter: hurt without falling (short cry)", false, [] { return playerHurt(430, 0.22f, false, false, 14); }},
      {"ck15", G, "fighter: knocked down (cry and body thud)", false, [] { return playerHurt(410, 0.3f, true, false, 15); }},
      {"ck16", G, "fighter: death (long falling cry and thud)", false, [] { return playerDie(); }},
      {"ck17", G, "fighter: spare cry (no caller)", false, [] { return playerHurt(450, 0.2f, false, false, 17); }},
      {"ck18", G, "fighter: special attack (charge, shout, blast)", false, [] { return playerSpecial(); }},
      {"ck19", G, "fighter: spare swish (no caller)", false, [] { return attack(0.3f, 500, 3500, 1, 0, 19); }},
      {"ck20", G, "fighter: knocked down in the air (cry, longer fall, thud)", false, [] { return playerHurt(460, 0.32f, true, true, 20); }},
      {"ck21", G, "fighter: spare charge cut (no caller)", false, [] { return charge(0.3f, 600, 5000, 1, 0, 420, 21); }},
      {"ck22", G, "fighter: charge attack 1 (shout and heavy cut)", false, [] { return charge(0.3f, 500, 4500, 1, 0, 410, 22); }},
      {"ck23", G, "fighter: spare charge cut (no caller)", false, [] { return charge(0.28f, 550, 4800, 2, 0.14f, 430, 23); }},
      {"ck24", G, "fighter: skill 3 (whirl of cuts)", false, [] { return playerSpin(); }},
      {"ck25", G, "fighter: charge attack 4 and skill 2 (shout, triple cut)", false, [] { return charge(0.28f, 450, 5500, 3, 0.12f, 395, 25); }},
      {"ck26", G, "fighter: charge attack 2 (shout and rising cut)", false, [] { return charge(0.34f, 400, 6000, 1, 0, 420, 26); }},
      {"ck27", G, "fighter: charge attack 5 (shout, four cuts, impact)", false, [] { return charge(0.3f, 400, 7000, 4, 0.11f, 380, 27); }},
      // Fight-wide effects.
      {"ufx1", G, "fight won: victory stinger", false, [] { return victory(); }},
      {"ufx2", G, "fight lost: defeat stinger", false, [] { return defeat(); }},
      {"ufx3", G, "hit sound on a fighter (random of ufx3-ufx8)", false, [] { return fleshHit(70, 3000, 3); }},
      {"ufx4", G, "hit sound on a fighter (random of ufx3-ufx8)", false, [] { return fleshHit(80, 4000, 4); }},
      {"ufx5", G, "hit sound on a fighter (random of ufx3-ufx8)", false, [] { return fleshHit(65, 2500, 5); }},
      {"ufx6", G, "hit sound on a fighter (random of ufx3-ufx8)", false, [] { return fleshHit(90, 5000, 6); }},
      {"ufx7", G, "hit sound on a fighter (random of ufx3-ufx8)", false, [] { return fleshHit(75, 3500, 7); }},
      {"ufx8", G, "hit sound on a fighter (random of ufx3-ufx8)", false, [] { return fleshHit(60, 2200, 8); }},
      {"ufx9", G, "hit sound on the skeleton archer (bone crack, random of ufx9-ufx11)", false, [] { return boneHit(1400, 9); }},
      {"ufx10", G, "hit sound on the skeleton archer (bone crack, random of ufx9-ufx11)", false, [] { return boneHit(1700, 10); }},
      {"ufx11", G, "hit sound on the skeleton archer (bone crack, random of ufx9-ufx11)", false, [] { return boneHit(1200, 11); }},
      {"ufx12", G, "revive offer appears (hopeful arpeggio, heartbeat)", false, [] { return reviveOffer(); }},
      {"ufx13", G, "critical hit (heavy crack and ring, random of ufx13-ufx14)", false, [] { return critical(1500, 13); }},
      {"ufx14", G, "critical hit (heavy crack and ring, random of ufx13-ufx14)", false, [] { return critical(1900, 14); }},
      // Zombie pirates.
      {"mz1", G, "zombie pirate 1: attack (grunt and cutlass swing)", false, [] { return enemyAttack(130, 500, 3500, 3.0f, 101); }},
      {"mz2", G, "zombie pirate 1: attacked (groan)", false, [] { return enemyHurt(130, kVowelO, 3.0f, 102); }},
      {"mz3", G, "zombie pirate 1: falls (groan and thud)", false, [] { return enemyFall(125, kVowelO, 3.0f, 1.0f, 103); }},
      {"mz4", G, "zombie pirate 1: dies (moan); also the ogre's second death", false, [] { return enemyDie(120, kVowelO, 3.0f, 0.8f, 104); }},
      {"mz5", G, "zombie pirate 1: blocks (metal clang); also the ogre's block", false, [] { return enemyBlock(620, 105); }},
      {"mz6", G, "zombie pirate 2: attack (grunt and swing)", false, [] { return enemyAttack(100, 400, 3000, 3.5f, 106); }},
      {"mz7", G, "zombie pirate 2: attacked (groan)", false, [] { return enemyHurt(100, kVowelA, 3.5f, 107); }},
      {"mz8", G, "zombie pirate 2: falls (groan and thud)", false, [] { return enemyFall(95, kVowelA, 3.5f, 0.9f, 108); }},
      {"mz9", G, "zombie pirate 2: dies (moan); also the ogre's second death", false, [] { return enemyDie(95, kVowelA, 3.5f, 0.9f, 109); }},
      {"mz10", G, "zombie pirate 2: blocks (metal clang); also the ogre's block", false, [] { return enemyBlock(540, 110); }},
      // Skeleton archer and the sahagin.
      {"ms1", G, "sahagin: charge attack (gurgling growl, lunge, splash)", false, [] { return sahaginCharge(); }},
      {"ms2", G, "sahagin: dies (gurgle and thud)", false, [] { return sahaginDie(0.7f, 202); }},
      {"ms3", G, "sahagin: dies, second way (longer gurgle)", false, [] { return sahaginDie(1.0f, 203); }},
      {"ms7", G, "skeleton archer: shoots (bow twang, arrow)", false, [] { return archerShot(); }},
      {"ms8", G, "skeleton archer: dies (bones collapse)", false, [] { return boneCollapse(0.5f, 22, 208); }},
      {"ms9", G, "skeleton archer: dies, second way (bones scatter)", false, [] { return boneCollapse(0.8f, 30, 209); }},
      {"ms10", G, "skeleton archer: appears (bones rise)", false, [] { return boneRise(); }},
      // Goblin.
      {"mg1", G, "goblin: attack and appear (cackle and swing)", false, [] { return goblinCackle(); }},
      {"mg2", G, "goblin: attacked (squeak)", false, [] { return enemyHurt(480, kVowelE, 1.8f, 302); }},
      {"mg3", G, "goblin: falls (squeal and thud)", false, [] { return enemyFall(460, kVowelE, 1.8f, 1.3f, 303); }},
      {"mg4", G, "goblin: dies (falling squeal)", false, [] { return enemyDie(470, kVowelE, 1.8f, 0.6f, 304); }},
      // Elemental.
      {"mf1", G, "elemental: ice strike attack (shimmer and crackle)", false, [] { return elementalCast(); }},
      {"mf2", G, "elemental: appears (icy swell)", false, [] { return elementalSwell(); }},
      {"mf3", G, "elemental: attacked (crystal knock)", false, [] { return crystalHurt(1600, 403); }},
      {"mf4", G, "elemental: falls (crystal crack)", false, [] { return crystalHurt(1200, 404); }},
      {"mf5", G, "elemental: dies (shatter)", false, [] { return shatter(0.6f, 405); }},
      {"mf6", G, "elemental: dies, second way (long shatter)", false, [] { return shatter(0.9f, 406); }},
      // Hog.
      {"mh1", G, "hog: attack (snorts and charge)", false, [] { return hogSnort(0.3f, 500, false, 501); }},
      {"mh2", G, "hog: counter attack (snort and squeal)", false, [] { return hogSnort(0.35f, 650, true, 502); }},
      {"mh3", G, "hog: falls; also appears (grunting squeal)", false, [] { return hogSnort(0.3f, 420, true, 503); }},
      {"mh4", G, "hog: dies (long squeal)", false, [] { return hogSnort(0.7f, 600, true, 504); }},
      // Ice lizard.
      {"mi1", G, "ice lizard: attack (hiss and bite)", false, [] { return lizardBite(); }},
      {"mi2", G, "ice lizard: falls or dies (screech and thud)", false, [] { return lizardScreech(); }},
      {"mi4", G, "ice lizard: medium attack (frost breath)", false, [] { return iceBreath(); }},
      {"mi5", G, "ice lizard: far attack (ice spit)", false, [] { return iceSpit(); }},
      // Ogre.
      {"mo1", G, "ogre: attack (roar and club swing)", false, [] { return ogreRoar(0.45f, 85, true, 801); }},
      {"mo2", G, "ogre: falls (groan and heavy thud)", false, [] { return ogreFall(); }},
      {"mo4", G, "ogre: counter attack (roar)", false, [] { return ogreRoar(0.6f, 95, false, 804); }},
      // Lamia.
      {"ml1", G, "lamia: attack (hiss and whip)", false, [] { return lamiaAttack(0.25f, 1200, 6000, 1, 901); }},
      {"ml2", G, "lamia: charge attack (hiss and double whip)", false, [] { return lamiaAttack(0.28f, 900, 6500, 2, 902); }},
      {"ml3", G, "lamia: counter attack (hiss and fast whip)", false, [] { return lamiaAttack(0.18f, 1500, 7000, 1, 903); }},
      {"ml4", G, "lamia: far attack (hiss and long lash)", false, [] { return lamiaAttack(0.45f, 600, 5000, 1, 904); }},
      {"ml6", G, "lamia: dies (wail)", false, [] { return lamiaDie(0.8f, 906); }},
      {"ml7", G, "lamia: dies, second way (long wail)", false, [] { return lamiaDie(1.1f, 907); }},
      // Harpy.
      {"bb1", G, "harpy: appears (screech and wing beats)", false, [] { return harpyScreech(0.8f, 1000, 3, 1001); }},
      {"bb2", G, "harpy: moves (wing beats)", false, [] { return wings(3, 0.22f, 1002); }},
      {"bb3", G, "harpy: hops back (two wing beats)", false, [] { return wings(2, 0.18f, 1003); }},
      {"bb4", G, "harpy: invulnerable (magic shield hum)", false, [] { return magicHum(); }},
      {"bb5", G, "harpy: near attack (screech and claw slashes)", false, [] { return harpyClaw(); }},
      {"bb6", G, "harpy: spell charge (rising crackling charge)", false, [] { return spellCharge(); }},
      {"bb7", G, "harpy: casts the lightning spell (cry and zap)", false, [] { return spellCast(); }},
      {"bb8", G, "harpy: far attack 1 (wind gust)", false, [] { return gust(0.7f, 1008); }},
      {"bb9", G, "harpy: dies (long falling screech)", false, [] { return harpyDie(); }},
      {"bb10", G, "harpy: flies up (wing beats and gust)", false, [] { return gust(0.5f, 1010); }},
      {"bb11", G, "harpy: lands (wing beats and thud)", false, [] { return harpyLand(); }},
      // Fenrir.
      {"bb12", G, "fenrir: appears (howl)", false, [] { return howl(1.6f, 420, 1012); }},
      {"bb13", G, "fenrir: moves (prowling steps, growl)", false, [] { return paws(); }},
      {"bb14", G, "fenrir: falls (yelp and heavy thud)", false, [] { return wolfYelp(); }},
      {"bb15", G, "fenrir: far attack 1 (growl and lunge)", false, [] { return growlAttack(0.4f, 130, 300, 2500, 1, true, 1015); }},
      {"bb16", G, "fenrir: far attack 2 (crouch and leap)", false, [] { return leap(); }},
      {"bb17", G, "fenrir: far attack 3 (landing slam)", false, [] { return slam(); }},
      {"bb18", G, "fenrir: ice explosion (growl and ice burst)", false, [] { return iceBurst(0.8f, true, 1018); }},
      {"bb19", G, "fenrir: medium attack (growl and swipe)", false, [] { return growlAttack(0.35f, 140, 400, 3500, 1, false, 1019); }},
      {"bb20", G, "fenrir: near attack 1 (snarl and bite)", false, [] { return growlAttack(0.3f, 150, 500, 3000, 1, true, 1020); }},
      {"bb21", G, "fenrir: near attack 2 (snarl and double claw)", false, [] { return growlAttack(0.3f, 145, 600, 4000, 2, false, 1021); }},
      {"bb22", G, "fenrir: spin attack (whirling swishes)", false, [] { return spin(); }},
      {"bb23", G, "fenrir: spare snarl (no caller)", false, [] { return roar(0.5f, 120, 1023); }},
      {"bb24", G, "fenrir: special 1 (rising howl before the ice waves)", false, [] { return howl(1.3f, 380, 1024); }},
      {"bb25", G, "fenrir: dies (dying howl and collapse)", false, [] { return wolfDie(); }},
      {"bb26", G, "fenrir: special 3 (closing roar)", false, [] { return roar(0.8f, 110, 1026); }},
      {"bb27", G, "ice strike: elemental's ice attack and fenrir's ice waves", false, [] { return iceBurst(0.7f, false, 1027); }},
      {"bb28", G, "harpy: knocked down (screech and thud)", false, [] { return harpyFall(); }},
      {"bb29", G, "harpy: lightning bolt strikes (crack and thunder)", false, [] { return thunder(); }},
      {"bb30", G, "harpy: far attack 2 (feather darts)", false, [] { return feathers(); }},
      // Items in the fight.
      {"u20", G, "food item appears (soft pop)", false, [] { return bloop(350, 700, 0.12f, 0.6f); }},
      {"u21", G, "gold item appears (tink)", false, [] { return goldAppear(); }},
      {"u22", G, "food item collected (bloop and gulp)", false, [] { return munch(); }},
      {"u23", G, "gold item collected (coin chime)", false, [] { return coins(1, 0.0f, 23); }},
      {"u14", G, "pause: leaving or restarting the fight confirmed", false, [] { return leaveFight(); }},
      {"cn1", G, "spare coin chime (no caller)", false, [] { return coins(2, 0.09f, 1); }},
      // Interface.
      {"u1", M, "flying ship pays its gold (coin shower)", false, [] { return shipReward(); }},
      {"u2", M, "shop button click", false, [] { return click(1800, 2, 0.7f); }},
      {"u5", M, "shop: costume row selected (tick)", false, [] { return click(2400, 5, 0.6f); }},
      {"u8", M, "shop: costume worn (sparkle)", false, [] { return costumeSparkle(); }},
      {"u10", M, "shop: power-up item touched (tick)", false, [] { return click(1400, 10, 0.6f); }},
      {"u17", M, "shop: purchase done (cash chime)", false, [] { return purchase(); }},
      {"u19", M, "shop: not enough gold (buzz)", false, [] { return refusal(); }},
  };
  // Safe to return by reference because the vector is static, not a local that ends with the call.
  return effects;
}

}  // namespace sfx
