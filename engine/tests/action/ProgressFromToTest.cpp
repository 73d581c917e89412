// Progress actions on a ProgressTimer, and the timer's own limits.
#include "ActionFixture.h"

#include "kite/ActionInterval.h"
#include "kite/ProgressTimer.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"

namespace kite::testing {
namespace {

using ProgressFromToTest = ActionFixture;

TEST_F(ProgressFromToTest, SweepsThePercentageAndReverses) {
    ProgressTimer* timer = add(ProgressTimer::create(Sprite::create()));
    // Each half lasts 30 frames: 50 percent after 15, exactly 100 after 30, and back to exactly 0
    // after 60, since the reversed action goes from 100 to 0.
    auto* fill = ProgressFromTo::create(0.5f, 0, 100);
    timer->runAction(Sequence::createWithTwoActions(fill, fill->reverse()));
    step(15);
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    step(15);
    EXPECT_EQ(timer->getPercentage(), 100);
    step(30);
    EXPECT_EQ(timer->getPercentage(), 0);
}

TEST_F(ProgressFromToTest, ProgressToStartsFromTheCurrentPercentage) {
    ProgressTimer* timer = add(ProgressTimer::create(Sprite::create()));
    timer->setPercentage(40);
    // Only the end value is given, so the start is the 40 set above. The remaining 60 spread over
    // 6 frames at 10 each, which gives 70 after three.
    timer->runAction(ProgressTo::create(0.1f, 100));
    step(3);
    EXPECT_NEAR(timer->getPercentage(), 70, 1e-3);
    step(3);
    EXPECT_EQ(timer->getPercentage(), 100);
}

TEST_F(ProgressFromToTest, OnAPlainNodeLogsAndDoesNothing) {
    LogCapture logs(true);
    Node* node = addNode();
    node->runAction(ProgressFromTo::create(0.1f, 0, 100));
    // Six frames cover the whole 0.1 s, so the action must be gone even though it had nothing to
    // change.
    step(6);
    EXPECT_TRUE(logs.contains("ProgressFromTo: the target is not a ProgressTimer"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressFromToTest, TimerClampsItsValuesAndCountsOnlyRealChanges) {
    RefPtr<Texture2D> texture(Texture2D::create());
    texture->initWithSize(40, 8);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    EXPECT_EQ(timer->getContentSize(), Size(40, 8));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    // The starting count is saved because creating the timer may already have raised it; only
    // differences from it are checked.
    unsigned generation = timer->getShapeGeneration();
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setMidpoint(Vec2(-1, 2));
    // Each component is clamped to 0..1 on its own: -1 becomes 0 and 2 becomes 1.
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
    timer->setBarChangeRate(Vec2(1, 0));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
    // Four setters each changed a stored value: percentage to 100, percentage to 0, midpoint and
    // bar change rate.
    EXPECT_EQ(timer->getShapeGeneration(), generation + 4);
    // These three calls pass what the timer already holds, including the midpoint as it was
    // clamped, so the count must not move.
    timer->setPercentage(0);
    timer->setMidpoint(Vec2(0, 1));
    timer->setType(ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getShapeGeneration(), generation + 4);
    timer->setOpacity(80);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 80);
}

} // namespace
} // namespace kite::testing
