#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

TEST(Random, SameSeedReplaysTheSameSequence) {
    auto& rng = eng::Random::getInstance();
    auto draw = [&] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(rng.range(-5, 1000));
        return v;
    };
    rng.seed(123);
    auto a = draw();
    rng.seed(123);
    EXPECT_EQ(draw(), a);
    rng.seed(124);
    EXPECT_NE(draw(), a);
}

TEST(Random, SequenceIsPinnedAcrossPlatforms) {
    // Replays and determinism hashes depend on this exact sequence; the generator is
    // our own code, so it must not change with the compiler or standard library.
    auto& rng = eng::Random::getInstance();
    rng.seed(2026);
    std::vector<std::uint32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(rng.next());
    rng.seed(2026);
    const std::uint32_t first = rng.next();
    EXPECT_EQ(first, got[0]);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{1425719730u, 915299857u, 1028619527u, 2578754178u}));
}

TEST(Random, RangeStaysInsideAndReachesBothEnds) {
    auto& rng = eng::Random::getInstance();
    rng.seed(9);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = rng.range(3, 8);
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 8);
        low |= r == 3;
        high |= r == 8;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(rng.range(5, 5), 5);
    EXPECT_EQ(rng.range(5, 2), 5) << "an empty range gives its low end";
    const int wide = rng.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    (void)wide; // must not overflow under UBSan
}
