// The game's random stream must replay the C library's 48-bit generator exactly.
#include "kite/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(RandomTest, SequenceEqualsLrand48AndDrand48ForTheSameSeed) {
    for (long seed : {0L, 1L, 7L, 1700000000L, -5L, 0x7FFFFFFFL}) {
        kite::Random random(seed);
        srand48(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(random.nextInt(), lrand48()) << "seed " << seed << " draw " << i;

        // drand48 uses all 48 bits; our uniform is its top 31 bits over 2^31.
        kite::Random uniformStream(seed);
        srand48(seed);
        for (int i = 0; i < 2000; ++i) {
            double top31 = static_cast<double>(static_cast<long>(drand48() * 2147483648.0));
            ASSERT_EQ(uniformStream.uniform(), static_cast<float>(top31 / 2147483648.0))
                << "seed " << seed << " draw " << i;
        }
    }
}

TEST(RandomTest, UniformStaysBelowOneAndRangeIsInclusive) {
    kite::Random random(3);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        float u = random.uniform();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        int r = random.rangeInt(2, 4);
        ASSERT_GE(r, 2);
        ASSERT_LE(r, 4);
        sawLow |= r == 2;
        sawHigh |= r == 4;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(random.rangeInt(5, 5), 5);
    EXPECT_EQ(random.rangeInt(5, 1), 5);
}

} // namespace
