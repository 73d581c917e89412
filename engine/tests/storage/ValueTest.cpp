// Conversions between the scalar kinds of plist values, and container access.
#include "kite/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kite {
namespace {

// Reads scalar values back through five conversions and compares them with a table, where a row is
// one source value and its expected bool, int, long long, double and string. Separate tests then
// cover reals beyond the range of the target type, and maps and vectors nested in one another.
// Throughout, a reading that makes no sense gives a zero, false or empty result instead of an
// error.
struct Conversion {
    const char* name;
    Value value;
    bool asBool;
    int asInt;
    long long asLongLong;
    double asDouble;
    std::string asString;
};

TEST(ValueTest, ScalarsConvertBetweenKinds) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // Above the int maximum of 2147483647, yet exact as both long long and double, so asInt alone
    // has to clamp.
    constexpr long long kBig = 5000000000LL;
    // Truth is taken from the value before truncation: 0.1 is true although its asInt is 0. Text
    // counts as a number if all of it parses, blanks aside, so "12abc" gives 0, not 12. Containers
    // read as false even with items in them.
    const Conversion cases[] = {
        {"empty", Value(), false, 0, 0, 0, ""},
        {"true", Value(true), true, 1, 1, 1, "true"},
        {"false", Value(false), false, 0, 0, 0, "false"},
        {"integer", Value(-42), true, -42, -42, -42, "-42"},
        {"64-bit integer clamps to int", Value(kBig), true, kIntMax, kBig, 5e9, "5000000000"},
        {"real truncates", Value(-1.9), true, -1, -1, -1.9, "-1.9"},
        {"real prints shortest", Value(0.1), true, 0, 0, 0.1, "0.1"},
        {"huge real clamps", Value(1e300), true, kIntMax, std::numeric_limits<long long>::max(), 1e300,
         "1e+300"},
        {"zero real", Value(0.0), false, 0, 0, 0, "0"},
        {"numeric string", Value("12"), true, 12, 12, 12, "12"},
        {"blanks around a number", Value(" 7\n"), true, 7, 7, 7, " 7\n"},
        {"real string", Value("2.5"), true, 2, 2, 2.5, "2.5"},
        {"exponent string", Value("1e3"), true, 1000, 1000, 1000, "1e3"},
        {"zero string", Value("0"), false, 0, 0, 0, "0"},
        {"word true", Value("true"), true, 1, 1, 1, "true"},
        {"word false", Value("false"), false, 0, 0, 0, "false"},
        {"trailing garbage", Value("12abc"), false, 0, 0, 0, "12abc"},
        {"word", Value("abc"), false, 0, 0, 0, "abc"},
        {"empty string", Value(""), false, 0, 0, 0, ""},
        {"array", Value(ValueVector{Value(1)}), false, 0, 0, 0, ""},
        {"dictionary", Value(ValueMap{{"a", Value(1)}}), false, 0, 0, 0, ""},
    };
    for (const Conversion& c : cases) {
        // The checks below carry on after a failure, so the row name is what tells which case
        // broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asLongLong(), c.asLongLong);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        // Strings come back as written: "1e3" stays "1e3" although its int reading is 1000.
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, OutOfRangeRealsStayDefined) {
    EXPECT_EQ(Value("0.1").asFloat(), 0.1f);
    // Casting NaN to int is undefined in C++, so the conversion needs a defined answer of its own.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value(-1e300).asLongLong(), std::numeric_limits<long long>::min());
    // Float overflow goes to infinity, whereas integer readings clamp to their limits.
    EXPECT_TRUE(std::isinf(Value(1e300).asFloat()));
    EXPECT_TRUE(std::isinf(Value("-1e300").asFloat()));
    EXPECT_EQ(Value("1e999").asInt(), 0); // Not representable: not a number at all.
}

TEST(ValueTest, ContainersHoldTheirItemsAndOtherKindsReadEmpty) {
    ValueMap inner{{"x", Value(1.5)}};
    Value map(ValueMap{{"name", Value("hero")},
                       {"inner", Value(inner)},
                       {"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy = map;

    ASSERT_EQ(copy.getType(), Value::Type::MAP);
    const ValueMap& items = copy.asValueMap();
    EXPECT_EQ(items.at("name").asString(), "hero");
    EXPECT_DOUBLE_EQ(items.at("inner").asValueMap().at("x").asDouble(), 1.5);
    // Must stop the test on a mismatch, as indexing element 1 of a shorter vector is undefined.
    ASSERT_EQ(items.at("list").asValueVector().size(), 2u);
    EXPECT_EQ(items.at("list").asValueVector()[1].asString(), "two");

    EXPECT_TRUE(map.asValueVector().empty());
    EXPECT_TRUE(Value("text").asValueMap().empty());
    EXPECT_TRUE(Value().isNull());
    // The kind follows the C++ argument type: 3.0 stays a DOUBLE although it is whole.
    EXPECT_EQ(Value(3).getType(), Value::Type::INTEGER);
    EXPECT_EQ(Value(3.0).getType(), Value::Type::DOUBLE);
    EXPECT_EQ(Value(std::string("s")).getType(), Value::Type::STRING);
}

} // namespace
} // namespace kite
