#include <gtest/gtest.h>

#include <set>

#include "app/utils.h"
#include "app/warning.h"
#include "engine/core/random.h"
#include "engine/scene/geometry.h"

TEST(Utils, ParseStringKeepsInnerEmptyPiecesOnly) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"0,1", {"0", "1"}},
        {"", {}},
        {"1,,2", {"1", "", "2"}},
        {"1,2,", {"1", "2"}},
        {",", {""}},
        {",5", {"", "5"}},
        {"7", {"7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utils::parseString(c.text, ','), c.pieces);
    }
}

TEST(Utils, TypedReadsConvertOrFallBack) {
    eng::ValueMap d{{"real", eng::Value(120.7)}, {"text", eng::Value("3")}, {"flag", eng::Value("false")}, {"n", eng::Value(5)}};
    EXPECT_EQ(Utils::getInt(d, "real", -1), 120);
    EXPECT_EQ(Utils::getInt(d, "text", -1), 3);
    EXPECT_EQ(Utils::getInt(d, "absent", -1), -1);
    EXPECT_FLOAT_EQ(Utils::getFloat(d, "n", 0), 5.0f);
    EXPECT_FALSE(Utils::getBool(d, "flag", true));
    EXPECT_TRUE(Utils::getBool(d, "absent", true));
    EXPECT_EQ(Utils::getString(d, "n", ""), "5");
    EXPECT_EQ(Utils::getString(d, "absent", "dflt"), "dflt");
}

TEST(Utils, PercentRateRefusesImpossibleChancesWithoutDrawing) {
    auto& rng = eng::Random::getInstance();
    rng.seed(7);
    const auto before = rng.getState();
    EXPECT_FALSE(Utils::isPercentRate(0, 100));
    EXPECT_FALSE(Utils::isPercentRate(5, 3));
    EXPECT_FALSE(Utils::isPercentRate(-1, 100));
    EXPECT_EQ(rng.getState(), before) << "no number may be drawn";
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(Utils::isPercentRate(100, 100));
}

TEST(Utils, PercentRateHitsRoughlyItsChance) {
    eng::Random::getInstance().seed(42);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += Utils::isPercentRate(30, 100) ? 1 : 0;
    EXPECT_NEAR(hits, 3000, 250);
}

TEST(Utils, RandomStringCoversTheWholeRange) {
    eng::Random::getInstance().seed(1);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Utils::getRandomString("blood_%02d", 1, 4));
    EXPECT_EQ(seen, (std::set<std::string>{"blood_01", "blood_02", "blood_03", "blood_04"}));
}

TEST(Utils, ScaleRectScalesOriginAndSize) {
    eng::Rect r(10, 20, 100, 50);
    Utils::scaleRect(r, 0.8f);
    EXPECT_FLOAT_EQ(r.origin.x, 8);
    EXPECT_FLOAT_EQ(r.origin.y, 16);
    EXPECT_FLOAT_EQ(r.size.width, 80);
    EXPECT_FLOAT_EQ(r.size.height, 40);
}

// The one warning line: the file and the key named when there are any.
TEST(Warning, NamesTheFileAndTheKeyWhenThereAreAny) {
    struct Case {
        const char* file;
        const char* key;
        const char* line;
    };
    for (const Case& c : {Case{"configs/common.plist", "FallMove", "kunoichi: configs/common.plist: FallMove: bad"},
                          Case{"costumes.plist", "", "kunoichi: costumes.plist: bad"},
                          Case{"", "music", "kunoichi: music: bad"}, Case{"", "", "kunoichi: bad"}}) {
        EXPECT_EQ(formatWarning(c.file, c.key, "bad"), c.line);
    }
    testing::internal::CaptureStderr();
    warn("levels/level03.plist", "waves[2]", "missing key 'delay'");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kunoichi: levels/level03.plist: waves[2]: missing key 'delay'\n");
}
