#include <gtest/gtest.h>

#include <vector>

#include "program/command_line.h"

namespace {
std::optional<CommandLine> parse(std::vector<const char*> args, std::string* err = nullptr) {
    args.insert(args.begin(), "kunoichi");
    return parseCommandLine(static_cast<int>(args.size()), args.data(), err);
}
} // namespace

TEST(CommandLine, ReadsEveryOption) {
    auto cl = parse({"--assets", "/a", "--save-dir", "/s", "--services", "v.plist", "--headless", "--frames", "60", "--fixed-dt",
                     "0.0166667", "--seed", "99", "--window", "1600x900", "--screenshot", "x.png"});
    ASSERT_TRUE(cl);
    EXPECT_EQ(cl->assetsDir, "/a");
    EXPECT_EQ(cl->saveDir, "/s");
    EXPECT_EQ(cl->servicesFile, "v.plist");
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 60);
    EXPECT_NEAR(cl->fixedDt, 0.0166667, 1e-9);
    EXPECT_EQ(cl->seed, 99u);
    EXPECT_EQ(cl->windowWidth, 1600);
    EXPECT_EQ(cl->windowHeight, 900);
    EXPECT_TRUE(cl->windowSizeGiven);
    EXPECT_EQ(cl->screenshot, "x.png");
    auto plain = parse({});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->windowSizeGiven);
}

TEST(CommandLine, FixedDtIsADecimalOrAFraction) {
    struct Case {
        const char* text;
        double seconds;
    };
    for (const Case& c : {Case{"1/60", 1.0 / 60.0}, Case{"0.0166667", 0.0166667}, Case{"1/30", 1.0 / 30.0}, Case{"1", 1.0}}) {
        SCOPED_TRACE(c.text);
        std::string err;
        auto cl = parse({"--fixed-dt", c.text}, &err);
        ASSERT_TRUE(cl) << err;
        EXPECT_DOUBLE_EQ(cl->fixedDt, c.seconds);
    }
}

TEST(CommandLine, RejectsUnknownFlagsAndBadValues) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "nan"},
        {"--fixed-dt", "2"},
        {"--fixed-dt", "1/0"},
        {"--fixed-dt", "1/"},
        {"--fixed-dt", "/60"},
        {"--fixed-dt", "-1/60"},
        {"--fixed-dt", "3/2"},
        {"--fixed-dt", "1/60/2"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--window", "800"},
        {"--window", "10x10"},
        {"--assets"},
        {"--services"},
        {"--screenshot", "a.png"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        std::string err;
        EXPECT_FALSE(parse(args, &err));
        EXPECT_FALSE(err.empty());
    }
}
