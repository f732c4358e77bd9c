/*
 * Encodes one or two channels of float PCM to a constant-bit-rate MP3 held wholly in memory, then
 * writes it out in one go. The encoder is configured first, then fed all samples in one call,
 * flushed, and asked for its Info tag, which replaces the first bytes of the buffer. LAME needs
 * that order: the tag is complete only after the flush. The file is opened last, so an encoding
 * failure leaves an existing file at the path untouched.
 */
#include "sfxgen/mp3_writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace sfx {

namespace {

struct LameDeleter {
  void operator()(lame_global_flags* f) const { lame_close(f); }
};

}  // namespace

bool writeMp3(const std::string& path, const Pcm& left, const Pcm& right, const Mp3Settings& settings,
              std::string& error) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) { error = "lame_init failed"; return false; }
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), settings.channels);
  lame_set_mode(lame.get(), settings.channels == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), settings.kbps);
  lame_set_quality(lame.get(), 2);
  // The Info tag records delay and padding; without it a looping decoder hears a gap.
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) { error = "lame_init_params rejected the settings"; return false; }

  const int n = static_cast<int>(left.size());
  // 1.25 * n + 7200 is LAME's documented worst case for one encode call; the extra 16384 bytes
  // leave room for the flush, which appends to the same buffer.
  std::vector<unsigned char> out(static_cast<size_t>(1.25 * n + 7200 + 16384));
  // Mono feeds left to both inputs, so right may be empty. In stereo, r is read up to n without a
  // bounds check.
  const float* r = settings.channels == 2 ? right.data() : left.data();
  // lame's float interface expects samples scaled like 16-bit integers.
  std::vector<float> l16(left.size()), r16(left.size());
  for (int i = 0; i < n; ++i) {
    l16[static_cast<size_t>(i)] = std::clamp(left[static_cast<size_t>(i)], -1.0f, 1.0f) * 32767.0f;
    r16[static_cast<size_t>(i)] = std::clamp(r[i], -1.0f, 1.0f) * 32767.0f;
  }
  int bytes = lame_encode_buffer_float(lame.get(), l16.data(), r16.data(), n, out.data(), static_cast<int>(out.size()));
  if (bytes < 0) { error = "lame_encode_buffer_float failed (" + std::to_string(bytes) + ")"; return false; }
  const int tail = lame_encode_flush(lame.get(), out.data() + bytes, static_cast<int>(out.size()) - bytes);
  if (tail < 0) { error = "lame_encode_flush failed"; return false; }
  out.resize(static_cast<size_t>(bytes + tail));

  // The stream begins with a placeholder frame; overwrite it with the finished tag.
  unsigned char tag[4096];
  const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof(tag));
  if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) { error = "cannot open " + path + " for writing"; return false; }
  // The result is kept until after fclose so the handle is closed even on a short write; fclose
  // can itself report a failed flush of buffered data.
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (std::fclose(f) != 0 || !ok) { error = "cannot write " + path; return false; }
  return true;
}

}  // namespace sfx
