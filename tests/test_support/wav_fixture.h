// Test helpers for audio: tiny PCM WAV files written on the spot, so no test depends
// on committed sound files.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"

namespace testsupport {

using TempDir = test_support::TempDir;

constexpr int kWavRateHz = 22050;
constexpr double kWavToneHz = 440.0;

inline void putLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes a mono 16-bit PCM WAV tone of the given length. Returns false if the file
// could not be written.
inline bool writeWav(const std::string& path, int durationMs) {
    const uint32_t frames = static_cast<uint32_t>(kWavRateHz) * static_cast<uint32_t>(durationMs) / 1000u;
    const uint32_t dataBytes = frames * 2u;
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out.write("RIFF", 4);
    putLe(out, 36u + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);                      // fmt chunk size
    putLe(out, 1, 2);                       // PCM
    putLe(out, 1, 2);                       // mono
    putLe(out, kWavRateHz, 4);
    putLe(out, kWavRateHz * 2, 4);          // byte rate
    putLe(out, 2, 2);                       // block align
    putLe(out, 16, 2);                      // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    const double step = 2.0 * M_PI * kWavToneHz / kWavRateHz;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(std::lround(8000.0 * std::sin(step * i)));
        putLe(out, static_cast<uint16_t>(s), 2);
    }
    return static_cast<bool>(out);
}

inline bool writeGarbage(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "this is not a sound file";
    return static_cast<bool>(out);
}

} // namespace testsupport
