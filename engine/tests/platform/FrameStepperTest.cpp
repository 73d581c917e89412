// Fixed-step pacing: wall time in, whole ticks out, at most four per displayed frame.
#include "kite/FrameStepper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One tick of a sixtieth of a second. The cases are written as multiples of it, so an expected
// count can be read off the factor.
constexpr double kTick = 1.0 / 60.0;

// Runs the intervals through one stepper, so time left over from one entry counts towards the
// next. A new stepper per call keeps the cases apart.
std::vector<int> ticksFor(const std::vector<double>& elapsed) {
    kite::FrameStepper stepper(kTick, 4);
    std::vector<int> ticks;
    for (double seconds : elapsed)
        ticks.push_back(stepper.advance(seconds));
    return ticks;
}

TEST(FrameStepperTest, DisplayRatesGiveTheTicksTheirTimeHolds) {
    struct Case {
        const char* name;
        std::vector<double> elapsed;
        std::vector<int> expected;
    };
    // The 0.6 case: 0.6 of a tick gives 0, 1.2 gives 1 and leaves 0.2, then 0.8 gives 0. In the
    // wobble case the first interval is 0.3 ms short of a tick and still has to give one, so plain
    // rounding down would not pass.
    const Case cases[] = {
        {"60 Hz", {kTick, kTick, kTick}, {1, 1, 1}},
        {"120 Hz alternates", {kTick / 2, kTick / 2, kTick / 2, kTick / 2}, {0, 1, 0, 1}},
        {"30 Hz runs two", {2 * kTick, 2 * kTick}, {2, 2}},
        {"vsync wobble still one each",
         {kTick - 0.0003, kTick + 0.0004, kTick - 0.0002, kTick},
         {1, 1, 1, 1}},
        {"a partial interval carries over", {kTick * 0.6, kTick * 0.6, kTick * 0.6}, {0, 1, 0}},
        {"a clock stepping back adds nothing", {-1, 0, kTick}, {0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ticksFor(c.elapsed), c.expected) << c.name;
}

TEST(FrameStepperTest, AStallCatchesUpFourTicksAndDropsTheRest) {
    kite::FrameStepper stepper(kTick, 4);
    EXPECT_EQ(stepper.advance(1.0), 4);
    EXPECT_EQ(stepper.advance(0), 0) << "the second of backlog is gone, not spread over later frames";
    EXPECT_EQ(stepper.advance(kTick), 1);
    // Had the half tick survived the limit, the 0.6 fed next would make 1.1 and yield a tick.
    EXPECT_EQ(stepper.advance(5.5 * kTick), 4);
    EXPECT_EQ(stepper.advance(kTick * 0.6), 0) << "a backlog over the limit also drops its fraction";
    EXPECT_NEAR(stepper.timeToNextTick(), kTick * 0.4, 1e-9);
}

} // namespace
