// A callable that fits is kept in place (no allocation); a larger one goes to the heap. Either
// way it is called, moved and destroyed exactly once; a timer that a node sets and ends every
// frame by its member function allocates nothing once the scheduler has settled.
#include "kite/InlineFunction.h"
#include "kite/Director.h"
#include "kite/Scene.h"
#include "kite/testing/AllocationCount.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace kite {
namespace {

using Callback = InlineFunction<int(int)>;

template <size_t PaddingBytes> Callback holding(const std::shared_ptr<int>& token) {
    std::array<char, PaddingBytes> padding{};
    return [token, padding](int x) { return x + *token + padding[0]; };
}

TEST(InlineFunctionTest, SmallAndLargeCallablesAreCalledMovedAndDestroyedOnce) {
    struct Case {
        const char* name;
        Callback (*make)(const std::shared_ptr<int>&);
        long allocations;
    };
    const Case cases[] = {{"in place", &holding<8>, 0}, {"on the heap", &holding<64>, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto token = std::make_shared<int>(10);
        long before = testing::allocationCount();
        Callback first = c.make(token);
        EXPECT_EQ(testing::allocationCount() - before, c.allocations);
        EXPECT_EQ(token.use_count(), 2);
        Callback second = std::move(first);
        EXPECT_FALSE(first);
        EXPECT_EQ(second(5), 15);
        EXPECT_EQ(token.use_count(), 2);
        second = nullptr;
        EXPECT_EQ(token.use_count(), 1);
    }
}

// Sets a one-shot timer by member function every frame, and ends the last one's twin.
class Blinker : public Node {
public:
    static Blinker* create() { return createAutoreleased<Blinker>(); }
    int flips = 0;
    void update(float) override {
        unschedule(&Blinker::spare);
        schedule(&Blinker::spare, 1.0f);
        scheduleOnce(&Blinker::flip, 0);
    }
    void flip(float) { ++flips; }
    void spare(float) {}
};

TEST(InlineFunctionTest, TimersSetAndEndedEveryFrameAllocateNothingOnceSettled) {
    testing::Harness harness;
    Scene* scene = Scene::create();
    Blinker* blinker = Blinker::create();
    scene->addChild(blinker);
    harness.run(scene);
    blinker->scheduleUpdate();
    for (int frame = 0; frame < 10; ++frame)
        harness.step();
    const int flipsBefore = blinker->flips;
    long before = testing::allocationCount();
    for (int frame = 0; frame < 60; ++frame)
        harness.step();
    EXPECT_EQ(testing::allocationCount() - before, 0);
    // Setting a one-shot that still waits only updates it: one fires every other frame.
    EXPECT_EQ(blinker->flips - flipsBefore, 30);
}

} // namespace
} // namespace kite
