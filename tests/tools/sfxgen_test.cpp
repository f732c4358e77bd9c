// The shipped sound files: every name the game plays exists as a readable MP3,
// music loops are long enough to loop pleasantly, and the DSP pieces the
// generator relies on behave (envelopes end silent, circular mixing wraps).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sfxgen/dsp.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(KUNOICHI_SOURCE_DIR) / "assets" / "sounds";

// Names the game's code and data refer to, by family and number range.
struct Family { const char* prefix; int first; int last; };

std::vector<std::string> requiredEffects() {
  static const Family kRanges[] = {
      {"ck", 1, 27}, {"ufx", 1, 14}, {"bb", 1, 30}, {"mz", 1, 10}, {"mg", 1, 4}, {"mf", 1, 6},
      {"mh", 1, 4},  {"mo", 1, 2},   {"mi", 1, 2},  {"mi", 4, 5},  {"ms", 1, 3}, {"ms", 7, 10},
      {"ml", 1, 4},  {"ml", 6, 7},   {"mo", 4, 4},  {"u", 20, 23},
  };
  std::vector<std::string> names;
  for (const auto& f : kRanges)
    for (int i = f.first; i <= f.last; ++i) names.push_back(f.prefix + std::to_string(i));
  for (const char* n : {"u1", "u2", "u5", "u8", "u10", "u14", "u17", "u19"}) names.push_back(n);
  return names;
}

const char* const kMusic[] = {"bgm1", "bgm2", "bgm3", "bgm4", "bgm5", "bgm6", "bgm7", "bgm8", "bgm9", "bgm10", "bgm11"};

std::filesystem::path findSound(const std::string& name) {
  for (const char* folder : {"menu", "game"}) {
    const auto p = kSounds / folder / (name + ".mp3");
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}

std::vector<uint8_t> readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks MPEG-1 Layer III frames; returns the decoded duration in seconds, or a
// negative value with `why` set when the stream is not a clean MP3.
double mp3Seconds(const std::vector<uint8_t>& b, std::string& why) {
  static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kRates[4] = {44100, 48000, 32000, 0};
  size_t pos = 0;
  if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
    pos = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
  long frames = 0;
  int rate = 0;
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0) { why = "no frame sync at byte " + std::to_string(pos); return -1; }
    if ((b[pos + 1] & 0x1E) != 0x1A) { why = "not MPEG-1 Layer III"; return -1; }
    const int kbps = kKbps[b[pos + 2] >> 4];
    rate = kRates[(b[pos + 2] >> 2) & 3];
    if (kbps == 0 || rate == 0) { why = "bad bit rate or sample rate"; return -1; }
    pos += static_cast<size_t>(144 * kbps * 1000 / rate + ((b[pos + 2] >> 1) & 1));
    ++frames;
  }
  if (frames < 2) { why = "fewer than two frames"; return -1; }
  return static_cast<double>(frames - 1) * 1152.0 / rate;  // the first frame is the Info tag
}

TEST(ShippedSounds, EveryEffectTheGamePlaysIsAReadableShortMp3) {
  for (const auto& name : requiredEffects()) {
    SCOPED_TRACE(name);
    const auto path = findSound(name);
    ASSERT_FALSE(path.empty()) << name << ".mp3 is in neither sounds/menu nor sounds/game";
    std::string why;
    const double seconds = mp3Seconds(readAll(path), why);
    ASSERT_GT(seconds, 0.0) << path << ": " << why;
    EXPECT_LT(seconds, 4.0) << path << " is long for a one-shot effect";
  }
}

TEST(ShippedSounds, MusicLoopsAreReadableAndLongEnough) {
  for (const char* name : kMusic) {
    SCOPED_TRACE(name);
    const auto path = findSound(name);
    ASSERT_FALSE(path.empty()) << name << ".mp3 is missing";
    std::string why;
    const double seconds = mp3Seconds(readAll(path), why);
    ASSERT_GT(seconds, 0.0) << path << ": " << why;
    EXPECT_GE(seconds, 15.0);
    EXPECT_LE(seconds, 45.0);
  }
}

TEST(ShippedSounds, FrameWalkerRejectsDamagedStreams) {
  std::string why;
  EXPECT_LT(mp3Seconds({'R', 'I', 'F', 'F', 0, 0, 0, 0}, why), 0.0);
  EXPECT_NE(why.find("frame sync"), std::string::npos);
  // A valid 128 kbit/s header followed by garbage where the next frame should start.
  std::vector<uint8_t> stream(417 + 8, 0);
  stream[0] = 0xFF; stream[1] = 0xFB; stream[2] = 0x90; stream[3] = 0x64;
  EXPECT_LT(mp3Seconds(stream, why), 0.0);
}

TEST(SfxDsp, EnvelopesEndAtExactlyZero) {
  const sfx::Adsr env{0.01f, 0.1f, 0.6f, 0.2f};
  for (float length : {0.05f, 0.3f, 2.0f}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(env.at(0.0f, length), 0.0f);
    EXPECT_EQ(env.at(length, length), 0.0f);
    EXPECT_LT(env.at(length - 1.0f / sfx::kSampleRate, length), 0.05f);  // no step into the silence
    EXPECT_EQ(sfx::percEnv(length, 0.001f, 0.05f, length), 0.0f);
    EXPECT_LT(sfx::percEnv(length - 1.0f / sfx::kSampleRate, 0.001f, 5.0f, length), 0.01f);
  }
}

TEST(SfxDsp, CircularMixWrapsTailsToTheStart) {
  sfx::Pcm loop(100, 0.0f);
  sfx::Pcm note(30, 1.0f);
  sfx::mixInto(loop, note, 90, 0.5f, true);
  float sum = 0.0f;
  for (float s : loop) sum += s;
  EXPECT_FLOAT_EQ(sum, 15.0f);  // nothing lost at the seam
  EXPECT_FLOAT_EQ(loop[99], 0.5f);
  EXPECT_FLOAT_EQ(loop[0], 0.5f);
  EXPECT_FLOAT_EQ(loop[19], 0.5f);
  EXPECT_FLOAT_EQ(loop[20], 0.0f);
  // Without wrap the tail is dropped.
  sfx::Pcm plain(100, 0.0f);
  sfx::mixInto(plain, note, 90, 1.0f, false);
  EXPECT_FLOAT_EQ(plain[0], 0.0f);
}

TEST(SfxDsp, NoiseIsReproducibleAndBounded) {
  sfx::Rng a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.bipolar();
    ASSERT_EQ(x, b.bipolar());
    differs |= x != c.bipolar();
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
