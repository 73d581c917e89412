// Progress timers on a headless frame: the radial sweep from 12 o'clock in either
// direction, the bar growing from its midpoint along its change rate.
#include "GLFrame.h"

#include "kite/ProgressTimer.h"
#include "kite/Sprite.h"

namespace kite::testing {
namespace {

// Draws progress timers into a real frame and judges them by how much of a region is lit. A test
// adds a timer through addTimer, calls drawFrame, then measures the captured frame with litShare,
// quadrants or at. The capture changes only in drawFrame, so each change to a timer needs another
// drawFrame before it is measured. Frame and design size are both 200 by 200, so one design unit
// is one pixel.
class GLProgressTimerTest : public GLFrameTest {
protected:
    // A 100x100 white timer centred at (100, 100).
    ProgressTimer* addTimer(ProgressTimer::Type type, float percentage) {
        // Opaque white on the black background makes each pixel the timer covers count as lit.
        Sprite* sprite = Sprite::createWithTexture(makeSolidTexture(100, 100, Color4B(255, 255, 255, 255)));
        ProgressTimer* timer = ProgressTimer::create(sprite);
        timer->setType(type);
        timer->setPercentage(percentage);
        timer->setPosition(100, 100);
        scene()->addChild(timer);
        return timer;
    }

    struct Quadrants {
        float topLeft, topRight, bottomLeft, bottomRight;
    };
    // The timer spans 50 to 150 on both axes, so each 50 by 50 rectangle is one quarter of it,
    // split at its centre. The rectangles start at their bottom-left corner, so the top ones begin
    // at y = 100.
    Quadrants quadrants() const {
        return {litShare(Rect(50, 100, 50, 50)), litShare(Rect(100, 100, 50, 50)),
                litShare(Rect(50, 50, 50, 50)), litShare(Rect(100, 50, 50, 50))};
    }
};

TEST_F(GLProgressTimerTest, RadialQuarterCoversTheTopRightClockwiseAndTheTopLeftReversed) {
    ProgressTimer* timer = addTimer(ProgressTimer::Type::RADIAL, 25);
    drawFrame();
    Quadrants clockwise = quadrants();
    // The margin leaves room for pixels on the edge of the sweep: 0.03 of a quadrant's 2500 pixels
    // is 75.
    EXPECT_GT(clockwise.topRight, 0.97f);
    EXPECT_LT(clockwise.topLeft, 0.03f);
    EXPECT_LT(clockwise.bottomLeft, 0.03f);
    EXPECT_LT(clockwise.bottomRight, 0.03f);

    timer->setReverseDirection(true);
    drawFrame();
    Quadrants reversed = quadrants();
    EXPECT_GT(reversed.topLeft, 0.97f);
    EXPECT_LT(reversed.topRight, 0.03f);
    EXPECT_LT(reversed.bottomRight, 0.03f);
}

TEST_F(GLProgressTimerTest, RadialCoverageFollowsThePercentage) {
    struct Case {
        float percentage;
        float share;
    } cases[] = {{0, 0}, {12.5f, 0.125f}, {37.5f, 0.375f}, {50, 0.5f}, {90, 0.9f}, {100, 1}};
    ProgressTimer* timer = addTimer(ProgressTimer::Type::RADIAL, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percentage << " %");
        timer->setPercentage(c.percentage);
        drawFrame();
        EXPECT_NEAR(litShare(Rect(50, 50, 100, 100)), c.share, 0.02f);
        // This strip lies wholly below the timer, whose bottom edge is at y = 50, so not one pixel
        // may be lit.
        EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 200, 45)), 0.f);
    }
    // Half way clockwise: the right half.
    timer->setPercentage(50);
    drawFrame();
    // Starts at x = 101 to leave out the column next to the cut at x = 100.
    EXPECT_GT(litShare(Rect(101, 50, 49, 100)), 0.97f);
    EXPECT_LT(litShare(Rect(50, 50, 49, 100)), 0.03f);
}

TEST_F(GLProgressTimerTest, RadialSweepsAroundAMidpointOffCentre) {
    ProgressTimer* timer = addTimer(ProgressTimer::Type::RADIAL, 25);
    // The midpoint is a fraction of the picture's size, so (0, 0) puts the centre of the sweep at
    // (50, 50) in the frame.
    timer->setMidpoint(Vec2(0, 0));
    drawFrame();
    // From the bottom-left corner a quarter turn from 12 o'clock covers everything.
    EXPECT_GT(litShare(Rect(50, 50, 100, 100)), 0.97f);
    timer->setPercentage(12.5f);
    drawFrame();
    // Half of that: the triangle above the diagonal.
    EXPECT_GT(litShare(Rect(55, 120, 20, 25)), 0.97f);
    // Below the diagonal: x is 75 to 95 from the corner but y only 5 to 25, an angle the 45 degree
    // sweep has not reached.
    EXPECT_LT(litShare(Rect(125, 55, 20, 20)), 0.03f);
}

// A rate of 1 on an axis makes the bar's length there follow the percentage, and 0 keeps it full.
// Right to left at 30 % gives a width of 30 that ends at the right edge, so it starts at 150 - 30
// = 120.
struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect lit;
};

TEST_F(GLProgressTimerTest, BarGrowsFromItsMidpointAlongItsChangeRate) {
    const BarCase cases[] = {
        {"left to right", {0, 0.5f}, {1, 0}, 30, Rect(50, 50, 30, 100)},
        {"right to left", {1, 0.5f}, {1, 0}, 30, Rect(120, 50, 30, 100)},
        {"bottom up", {0.5f, 0}, {0, 1}, 40, Rect(50, 50, 100, 40)},
        {"from the centre out", {0.5f, 0.5f}, {1, 1}, 50, Rect(75, 75, 50, 50)},
        {"full", {0, 0}, {1, 0}, 100, Rect(50, 50, 100, 100)},
    };
    // One timer serves all the cases, so each must set midpoint, rate and percentage or it would
    // inherit them from the case before.
    ProgressTimer* timer = addTimer(ProgressTimer::Type::BAR, 0);
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        drawFrame();
        // Shrinks the rectangle by one pixel on each side, so rounding at the edges cannot spoil
        // an exact share of 1.
        EXPECT_FLOAT_EQ(
            litShare(Rect(c.lit.origin + Vec2(1, 1), Size(c.lit.size.width - 2, c.lit.size.height - 2))),
            1.f);
        float area = c.lit.size.width * c.lit.size.height;
        // Turns the share of the whole frame back into a pixel count, which catches light outside
        // the expected rectangle. For the 30 by 100 bar the count may be off by 3000 * 0.05 + 250
        // = 400.
        EXPECT_NEAR(litShare(Rect(0, 0, 200, 200)) * 200 * 200, area, area * 0.05f + 250);
    }
}

TEST_F(GLProgressTimerTest, ShowsThePictureWithTheTimersTint) {
    Texture2D* texture = makeTexture(
        100, 100, [](int x, int) { return x < 50 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    Sprite* sprite = Sprite::createWithTexture(texture);
    // The flip moves the picture's blue half to the left. The yellow tint has no blue, so that
    // half turns black, while the red half on the right keeps its colour.
    sprite->setFlippedX(true);
    ProgressTimer* timer = ProgressTimer::create(sprite);
    timer->setPercentage(100);
    timer->setPosition(100, 100);
    timer->setColor(Color3B(255, 255, 0));
    scene()->addChild(timer);
    drawFrame();
    EXPECT_TRUE(colorNear(at(70, 100), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(colorNear(at(130, 100), Color4B(255, 0, 0, 255)));
}

} // namespace
} // namespace kite::testing
