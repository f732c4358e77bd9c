#include "engine/core/random.h"

namespace eng {

// PCG32 (O'Neill): small, fast and statistically sound for gameplay rolls.
namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr std::uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
} // namespace

Random& Random::getInstance() {
    static Random instance;
    return instance;
}

Random::Random() { seed(kDefaultSeed); }

void Random::seed(std::uint64_t s) {
    state_ = 0;
    next();
    state_ += s;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int low, int high) {
    if (high <= low) return low;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    // Rejection sampling keeps every value equally likely (no modulo bias).
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(low + static_cast<std::int64_t>(r % span));
}

double Random::unit() {
    return next() * (1.0 / 4294967296.0);
}

} // namespace eng
