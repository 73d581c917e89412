// Timer and update timing on a standalone scheduler: time moves only by the frames given.
#include "kite/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a scheduler by hand with fixed frames and compares what ran, and in which frame, with
// lists worked out in advance. step raises the frame number before each update, so a callback that
// records frame notes the number of the update it runs in, counting from 1. runTimer builds on
// step for the table of single timers, while the other tests schedule their own callbacks, which
// write to locals captured by reference.
constexpr float kFrame = 1.0f / 60.0f;

struct SchedulerFixture : ::testing::Test {
    kite::Scheduler* scheduler = new kite::Scheduler();
    int target = 0, other = 0; // Addresses serve as targets.
    int frame = 0;
    // The test body's locals are gone by now, so callbacks still scheduled hold dangling
    // references and must not be run here.
    ~SchedulerFixture() override { scheduler->release(); }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            scheduler->update(kFrame);
        }
    }
    // The callback captures the local vector by reference, so a timer that outlives this call must
    // be unscheduled before the next step.
    std::vector<int> runTimer(float interval, unsigned repeat, float delay, int frames) {
        std::vector<int> calls;
        scheduler->schedule([&](float) { calls.push_back(frame); }, &target, interval, repeat, delay, false,
                            "t");
        step(frames);
        return calls;
    }
};

// At 60 frames a second 0.2 s is 12 frames, so the first row fires at 12, 24, 36 and 48. Its run
// goes on to frame 130, where a fifth call at 60 would show.
TEST_F(SchedulerFixture, TimerFramesFollowIntervalRepeatAndDelay) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int run;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {0.2f, 3, 0, 130, {12, 24, 36, 48}}, // Three repeats are four calls.
        {0.5f, 2, 1.0f, 130, {60, 90, 120}}, // The delay replaces the first interval.
        {0, 2, 0, 130, {1, 2, 3}},           // Interval 0: every frame.
        {0, 0, 0.25f, 130, {15}},            // Once, after a delay.
        {1.0f / 60, kite::kRepeatForever, 0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        scheduler->unscheduleAll();
        frame = 0;
        EXPECT_EQ(runTimer(c.interval, c.repeat, c.delay, c.run), c.frames)
            << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay;
        // A timer that has used up its repeats is no longer scheduled; one that repeats forever
        // still is.
        EXPECT_EQ(scheduler->isScheduled("t", &target), c.repeat == kite::kRepeatForever);
    }
}

TEST_F(SchedulerFixture, LongFrameFiresAsOftenAsTheIntervalFits) {
    int calls = 0;
    scheduler->schedule(
        [&](float dt) {
            ++calls;
            EXPECT_FLOAT_EQ(dt, 0.25f);
        },
        &target, 0.25f, kite::kRepeatForever, 0, false, "t");
    // One frame of 1 s holds four intervals of 0.25 s, and each call is given the interval, not
    // the frame's length.
    scheduler->update(1.0f);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerFixture, UnscheduleFromInsideCallbacks) {
    std::vector<std::string> calls;
    scheduler->schedule(
        [&](float) {
            calls.push_back("a");
            scheduler->unschedule("a", &target);
            scheduler->unschedule("b", &other); // Later in the same frame: never runs.
        },
        &target, 0, kite::kRepeatForever, 0, false, "a");
    scheduler->schedule([&](float) { calls.push_back("b"); }, &other, 0, kite::kRepeatForever, 0, false, "b");
    scheduler->scheduleUpdate(&other, 0, false, [&](float) {
        calls.push_back("u");
        scheduler->unscheduleAllForTarget(&other);
    });
    step(3);
    // The update runs before the timers and removes both itself and timer b; then a removes
    // itself, so frames 2 and 3 add nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"u", "a"}));
}

TEST_F(SchedulerFixture, UpdatesRunByPriorityThenRegistrationBeforeTimers) {
    std::vector<std::string> calls;
    int c = 0;
    scheduler->schedule([&](float) { calls.push_back("timer"); }, &c, 0, 0, 0, false, "t");
    scheduler->scheduleUpdate(&target, 5, false, [&](float) { calls.push_back("p5"); });
    scheduler->scheduleUpdate(&other, -1, false, [&](float) { calls.push_back("p-1"); });
    int third = 0;
    scheduler->scheduleUpdate(&third, 5, false, [&](float) { calls.push_back("p5b"); });
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"p-1", "p5", "p5b", "timer"}));
}

TEST_F(SchedulerFixture, RegisteredDuringAFrameStartsNextFrame) {
    std::vector<int> calls;
    scheduler->scheduleUpdate(&target, 0, false, [&](float) {
        // Registers once. Updates are recorded as negative frame numbers and the timer as a
        // positive one, which keeps them apart in one list.
        if (frame == 1) {
            scheduler->schedule([&](float) { calls.push_back(frame); }, &other, 0.05f, 0, 0, false, "late");
            // An update registered now, at a lower priority, must not run this frame.
            scheduler->scheduleUpdate(&other, -5, false, [&](float) { calls.push_back(-frame); });
        }
    });
    step(5);
    // The timer counts from frame 2: three frames of 1/60 make 0.05 s at frame 4,
    // where it runs after the frame's updates.
    EXPECT_EQ(calls, (std::vector<int>{-2, -3, -4, 4, -5}));
}

TEST_F(SchedulerFixture, PausedTargetNeitherRunsNorAges) {
    std::vector<int> calls;
    scheduler->schedule([&](float) { calls.push_back(frame); }, &target, 0.1f, kite::kRepeatForever, 0, false,
                        "t");
    step(3);
    scheduler->pauseTarget(&target);
    step(100);
    scheduler->resumeTarget(&target);
    step(3);
    // Three frames before the pause and three after it make 0.1 s, so the call comes at 3 + 100 +
    // 3 = 106.
    EXPECT_EQ(calls, (std::vector<int>{106}));
}

} // namespace
