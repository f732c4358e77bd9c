// The one shared pseudo-random generator. Its own algorithm (not the standard
// library's distributions) so that a seed replays identically on every platform.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    static Random& getInstance();

    void seed(std::uint64_t seed);
    // Uniform integer in the closed range [low, high]; low when high < low.
    int range(int low, int high);
    // Uniform real in [0, 1).
    double unit();
    // Raw 32 random bits.
    std::uint32_t next();

    // The generator's full state, for determinism checks and replays.
    std::uint64_t getState() const { return state_; }

private:
    Random();
    std::uint64_t state_ = 0;
};

} // namespace eng
