#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/value.h"

using eng::Value;

TEST(Value, ConvertsBetweenKinds) {
    struct Case {
        Value v;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    };
    const Case cases[] = {
        {Value("3"), 3, 3.0, true, "3"},
        {Value(120.7), 120, 120.7, true, "120.7"},
        {Value(-120.7), -120, -120.7, true, "-120.7"},
        {Value(42), 42, 42.0, true, "42"},
        {Value(true), 1, 1.0, true, "true"},
        {Value(false), 0, 0.0, false, "false"},
        {Value("false"), 0, 0.0, false, "false"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value(""), 0, 0.0, false, ""},
        {Value("12abc"), 12, 12.0, true, "12abc"},
        {Value("abc"), 0, 0.0, true, "abc"},
        {Value("2.5"), 2, 2.5, true, "2.5"},
        {Value(), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.v.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.v.asDouble(), c.asDouble);
        EXPECT_EQ(c.v.asBool(), c.asBool);
        EXPECT_EQ(c.v.asString(), c.asString);
    }
}

TEST(Value, HugeRealsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Value(1e300).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value(-1e300).asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    // The edges themselves: 2^63 is one past the int64 range, -2^63 its first value.
    EXPECT_EQ(Value(9223372036854775808.0).asInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(-9223372036854775808.0).asInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).asInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(-std::numeric_limits<double>::infinity()).asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(Value(2147483648.0).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value("1e400").asFloat(), std::numeric_limits<float>::max()) << "text past the double range";
    EXPECT_EQ(Value(1e300).asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(Value(-1e300).asFloat(), -std::numeric_limits<float>::max());
}

TEST(Value, ContainersOfTheWrongKindReadEmpty) {
    Value s("x");
    EXPECT_TRUE(s.asMap().empty());
    EXPECT_TRUE(s.asVector().empty());
    EXPECT_EQ(s.find("k"), nullptr);
    eng::ValueMap m{{"k", Value(5)}};
    Value mv(m);
    ASSERT_NE(mv.find("k"), nullptr);
    EXPECT_EQ(mv.find("k")->asInt(), 5);
}
