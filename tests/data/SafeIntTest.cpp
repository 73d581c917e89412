// The integer arithmetic of counters and percent products: exact roundings and saturation.
#include "data/SafeInt.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SafeIntTest, PercentProductsAreExactAndRoundedAsAsked) {
    const struct {
        int64_t value, percent;
        int floor, ceil;
    } cases[] = {
        {90, 130, 117, 117},  // A float 1.3f makes this 116.99...
        {100, 120, 120, 120}, // ... and this 120.000004, rounded up to 121.
        {2000, 3240, 64800, 64800},
        {10, 45, 4, 5},
        {-10, 45, -5, -4}, // Down is towards minus infinity, up towards plus infinity.
        {0, 999, 0, 0},
        {INT_MAX, 200, INT_MAX, INT_MAX}, // Saturated, not wrapped.
        {INT_MIN, 200, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeInt::percentFloor(c.value, c.percent), c.floor)
            << c.value << " x " << c.percent << " %";
        EXPECT_EQ(SafeInt::percentCeil(c.value, c.percent), c.ceil) << c.value << " x " << c.percent << " %";
    }
    // Two ratios in one product: rounded once, at the end (99 x 115 % x 120 % = 136.62).
    EXPECT_EQ(SafeInt::percentOfPercentFloor(99, 115, 120), 136);
    EXPECT_EQ(SafeInt::percentOfPercentFloor(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
}

TEST(SafeIntTest, SumsAndProductsSaturateAtTheEndsOfInt) {
    EXPECT_EQ(SafeInt::add(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SafeInt::add(INT_MAX - 5, 3), INT_MAX - 2);
    EXPECT_EQ(SafeInt::add(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(SafeInt::add(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(SafeInt::multiply(120, 20000000), INT_MAX);
    EXPECT_EQ(SafeInt::multiply(120, 27), 3240);
}
