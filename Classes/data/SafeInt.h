// Integer arithmetic for the game's counters and percent products. Sums and products are taken
// in a wider type and saturated to the range of `int`, so a counter stops at INT_MAX instead of
// wrapping to a negative value, and a percent of a value is exact: no float turns
// 90 x 130 % into 116.99 or 100 x 120 % into 120.000004.
#pragma once

#include <climits>
#include <cstdint>

struct SafeInt {
    // 128 bits hold any product of three 32-bit values exactly.
    __extension__ typedef __int128 Wide;

    static int saturate(Wide value) {
        if (value > INT_MAX)
            return INT_MAX;
        if (value < INT_MIN)
            return INT_MIN;
        return static_cast<int>(value);
    }

    static int add(int a, int64_t b) { return saturate(static_cast<Wide>(a) + b); }

    static int multiply(int64_t a, int64_t b) { return saturate(static_cast<Wide>(a) * b); }

    // value x percent / 100, rounded down (towards minus infinity).
    static int percentFloor(int64_t value, int64_t percent) {
        return saturate(floorDivide(static_cast<Wide>(value) * percent, 100));
    }

    // value x percent / 100, rounded up.
    static int percentCeil(int64_t value, int64_t percent) {
        return saturate(-floorDivide(-(static_cast<Wide>(value) * percent), 100));
    }

    // value x percentA / 100 x percentB / 100 as one exact product, rounded down.
    static int percentOfPercentFloor(int64_t value, int64_t percentA, int64_t percentB) {
        return saturate(floorDivide(static_cast<Wide>(value) * percentA * percentB, 10000));
    }

private:
    static Wide floorDivide(Wide numerator, Wide denominator) {
        Wide quotient = numerator / denominator;
        if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
            quotient -= 1;
        return quotient;
    }
};
