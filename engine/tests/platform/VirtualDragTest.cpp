// The virtual drag: held directions become touch 99, which a relative drag follows.
#include "kite/VirtualDrag.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Touch.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kite::Vec2;
using kite::VirtualDrag;

// One event as it looked during its callback. Values are stored rather than the touch pointer, so
// an entry does not depend on what later ticks do with the touch.
struct Seen {
    std::string phase;
    int id;
    Vec2 location;
    Vec2 movement; // Since the touch's previous event, as a relative drag reads it.
};

// A listener in front of everything that claims each touch and notes every phase.
struct VirtualDragFixture : ::testing::Test {
    VirtualDragFixture() {
        auto* listener = kite::EventListenerTouchOneByOne::create();
        // Builds the handler for one phase. The inner lambda holds the phase as a pointer, which
        // stays valid because the names passed in are string literals.
        auto note = [this](const char* phase) {
            return [this, phase](kite::Touch* touch, kite::Event*) {
                seen.push_back({phase, touch->getID(), touch->getLocation(),
                                touch->getLocation() - touch->getPreviousLocation()});
            };
        };
        // Returning true claims the touch, which is what lets the moved and cancelled events reach
        // this listener. A beginning has no previous event, hence the zero movement.
        listener->onTouchBegan = [this](kite::Touch* touch, kite::Event*) {
            seen.push_back({"began", touch->getID(), touch->getLocation(), Vec2::ZERO});
            return true;
        };
        listener->onTouchMoved = note("moved");
        listener->onTouchEnded = note("ended");
        listener->onTouchCancelled = note("cancelled");
        dispatcher().addEventListenerWithFixedPriority(listener, 1);
    }
    kite::EventDispatcher& dispatcher() { return *kite::Director::getInstance()->getEventDispatcher(); }
    // One call of drag.step stands for one tick; nothing else moves the drag forward.
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            drag.step(dispatcher(), screen);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    kite::testing::Harness harness;
    kite::Rect screen{0, 0, 480, 800};
    // Eight units per tick at full deflection.
    VirtualDrag drag{8};
    std::vector<Seen> seen;
};

TEST_F(VirtualDragFixture, HoldingADirectionBeginsAtTheCentreAndMovesEachTick) {
    drag.setDirection(Vec2(1, 0));
    step(3);
    // One beginning and three moves: the tick that begins the touch also sends its first move.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_EQ(seen[0].id, VirtualDrag::kTouchId);
    EXPECT_EQ(seen[0].location, Vec2(240, 400));
    EXPECT_EQ(seen[1].phase, "moved");
    EXPECT_EQ(seen[1].location, Vec2(248, 400)) << "the first tick already moves";
    EXPECT_EQ(seen[3].location, Vec2(264, 400));
}

TEST_F(VirtualDragFixture, LettingGoCancelsSoThatNoKeyPressIsATap) {
    drag.setDirection(Vec2(0, -1));
    step();
    drag.setDirection(Vec2::ZERO);
    // The first of these ticks sends the cancel and the second has to stay silent, which leaves
    // began, moved and cancelled.
    step(2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].phase, "cancelled");
    // The cancel comes at the place the touch had reached, 400 - 8 = 392, not back at the centre.
    EXPECT_EQ(seen[2].location, Vec2(240, 392));
    EXPECT_FALSE(drag.isTouching());
    drag.setDirection(Vec2(0, 1));
    step();
    EXPECT_EQ(seen[3].phase, "began");
    EXPECT_EQ(seen[3].location, Vec2(240, 400)) << "a new hold starts at the centre again";
}

TEST_F(VirtualDragFixture, ADiagonalIsNoFasterThanAStraightLine) {
    drag.setDirection(Vec2(1, 1));
    step();
    Vec2 moved = seen.back().location - seen.front().location;
    // The direction (1, 1) is about 1.414 long. Used as it is, it would move 11.3 units; cut to
    // length 1 it moves 8, about 5.66 on each axis.
    EXPECT_NEAR(moved.length(), 8, 1e-4);
    EXPECT_NEAR(moved.x, moved.y, 1e-6);
    drag.setDirection(Vec2(0.5f, 0));
    step();
    // The second tick adds 0.5 x 8 = 4. Taking the diagonal's x off the location leaves 240 + 4 =
    // 244, so short directions keep their length and are not stretched to 1.
    EXPECT_NEAR(seen.back().location.x - moved.x, 244, 1e-4) << "a half-deflected stick moves half as fast";
}

TEST_F(VirtualDragFixture, ALongHoldRestartsAtTheCentreWithoutAJumpForARelativeDrag) {
    drag.setDirection(Vec2(1, 0));
    step(30); // 240 + 30 x 8 = 480 reaches the edge exactly; still on screen.
    EXPECT_EQ(drag.getLocation(), Vec2(480, 400));
    step();
    // One beginning, 30 moves, then a cancel, a new beginning and a move, these last three within
    // the single tick that would have left the screen.
    ASSERT_EQ(seen.size(), 34u);
    EXPECT_EQ(seen[31].phase, "cancelled");
    EXPECT_EQ(seen[32].phase, "began");
    EXPECT_EQ(seen[32].location, Vec2(240, 400));
    EXPECT_EQ(seen[33].location, Vec2(248, 400));
    // Sums the moves alone. The way back from 480 to 240 falls between the cancel and the new
    // beginning, so a drag that follows movements does not see it: 31 moves of 8 make 248.
    Vec2 travelled;
    for (const Seen& s : seen)
        if (s.phase == "moved")
            travelled += s.movement;
    EXPECT_EQ(travelled, Vec2(31 * 8, 0)) << "every tick moved the drag by the same step";
}

} // namespace
