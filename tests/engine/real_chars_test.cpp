// The portable real-number conversions (used by the WebAssembly build, whose C++
// library lacks them) must write and read exactly what the library's std::to_chars
// and std::from_chars do here.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/real_chars.h"

namespace {

std::string stdText(double v, bool fixed) {
    char buf[512];
    auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string portableText(double v, bool fixed) {
    char buf[512];
    auto r = fixed ? eng::portable::realToCharsFixed(buf, buf + sizeof buf, v) : eng::portable::realToChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc()) << v;
    return std::string(buf, r.ptr);
}

const double kWriteCases[] = {
    0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 100.0, 100000.0, 120.7, -120.7, 1e15, 1e16,
    1e21, 1e22, 1e23, 123456789012345680.0, 1e-4, 1e-5, 1.5e-5, 0.001, 5e-324, 2.2250738585072014e-308,
    std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), std::numeric_limits<double>::epsilon(),
    9007199254740993.0, 0.30000000000000004, 1.7976931348623157e308, 4.35, 2.675, 1e100, 1.25e-7, 65536.0,
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN()};

} // namespace

TEST(RealChars, WritesAsTheLibraryDoes) {
    for (double v : kWriteCases) {
        EXPECT_EQ(portableText(v, false), stdText(v, false)) << "shortest of " << stdText(v, false);
        EXPECT_EQ(portableText(v, true), stdText(v, true)) << "fixed of " << stdText(v, false);
    }
    // Random bit patterns cover every exponent; powers of two and short decimals are
    // where a shortest-digits search most easily goes wrong.
    std::mt19937_64 bits(20240611);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        double v = std::bit_cast<double>(bits());
        if (i % 4 == 1) v = std::ldexp(1.0, static_cast<int>(bits() % 2000) - 1000);
        if (i % 4 == 2) v = static_cast<double>(bits() % 100000) / std::pow(10.0, static_cast<double>(bits() % 12));
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(portableText(v, false), stdText(v, false));
        if (std::fabs(v) < 1e30 && std::fabs(v) > 1e-30) {
            ASSERT_EQ(portableText(v, true), stdText(v, true));
        }
        ++compared;
    }
    EXPECT_GT(compared, 15000);
}

TEST(RealChars, ReportsATooSmallBuffer) {
    char buf[3];
    auto r = eng::portable::realToChars(buf, buf + sizeof buf, 120.7);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(RealChars, ReadsAsTheLibraryDoes) {
    const char* cases[] = {"1",        "-1",      "0",       "-0",      "120.7",     ".5",     "5.",     "-.e1",
                           "1e",       "1e+",     "1e-2",    "1E5",     "1.5e-45",   "1e-46",  "3.4e38", "3.4e39",
                           "1e-310",   "4.9e-324", "2e-324", "1e-400",  "1e400",     "0x10",   "inf",    "-INF",
                           "infinity", "inFx",    "nan",     "nan(abc)", "nan(",     "NaN12",  "",       " 1",
                           "+1",       "-",       ".",       "e5",      "1,5",       "12abc",  "00012",  "1e0005",
                           "0.000000000000000000000000000000000000000000001", "123456789012345678901234567890"};
    for (const char* text : cases) {
        const char* last = text + std::strlen(text);
        double stdD = -7, ourD = -7;
        float stdF = -7, ourF = -7;
        const auto sd = std::from_chars(text, last, stdD);
        const auto od = eng::portable::realFromChars(text, last, ourD);
        const auto sf = std::from_chars(text, last, stdF);
        const auto of = eng::portable::realFromChars(text, last, ourF);
        EXPECT_EQ(od.ec, sd.ec) << "double '" << text << "'";
        EXPECT_EQ(od.ptr, sd.ptr) << "double '" << text << "'";
        EXPECT_EQ(of.ec, sf.ec) << "float '" << text << "'";
        EXPECT_EQ(of.ptr, sf.ptr) << "float '" << text << "'";
        if (std::isnan(stdD)) EXPECT_TRUE(std::isnan(ourD)) << text;
        else EXPECT_EQ(std::bit_cast<std::uint64_t>(ourD), std::bit_cast<std::uint64_t>(stdD)) << text;
        if (std::isnan(stdF)) EXPECT_TRUE(std::isnan(ourF)) << text;
        else EXPECT_EQ(std::bit_cast<std::uint32_t>(ourF), std::bit_cast<std::uint32_t>(stdF)) << text;
    }
}

TEST(RealChars, ReadsBackWhatItWrites) {
    std::mt19937_64 bits(7);
    for (int i = 0; i < 5000; ++i) {
        const double v = std::bit_cast<double>(bits());
        if (!std::isfinite(v)) continue;
        const std::string text = portableText(v, false);
        double back = 0;
        const auto r = eng::portable::realFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(back, v) << text;
    }
}
