// Scissor clipping on a headless frame: the region follows the node's transform, turns
// into frame pixels at any scale, nests by intersection, and can be switched off.
#include "GLFrame.h"

#include "kite/ClippingRectangleNode.h"
#include "kite/LayerColor.h"

namespace kite::testing {
namespace {

// Larger than the 200 x 200 frame, so dark pixels come from the clipping and not from the end of
// the content.
LayerColor* fullGreen() {
    return LayerColor::create(Color4B(0, 255, 0, 255), 400, 400);
}

class GLClippingRectangleNodeTest : public GLFrameTest {};

TEST_F(GLClippingRectangleNodeTest, ChildrenShowOnlyInsideTheRegionInTheNodesSpace) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(10, 10, 40, 20));
    clip->setPosition(50, 60);
    clip->setScale(2);
    LayerColor* content = fullGreen();
    // With the clip's scale and position the layer begins at 50 - 200 = -150 and reaches 650
    // across, which still covers the frame.
    content->setPosition(-100, -100);
    clip->addChild(content);
    scene()->addChild(clip);
    drawFrame();
    // Node space (10, 10)-(50, 30), scaled by 2 and moved: world (70, 80)-(150, 120).
    EXPECT_FLOAT_EQ(litShare(Rect(70, 80, 80, 40)), 1.f);
    // The four sides around the region: left, right, below and above. A region that missed the
    // scale or the move would light one of them.
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 70, 200)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(150, 0, 50, 200)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(70, 0, 80, 80)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(70, 120, 80, 80)), 0.f);
}

TEST_F(GLClippingRectangleNodeTest, SwitchedOffClipsNothing) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 10, 10));
    // The small region stays set; with clipping switched off it must have no effect even though it
    // covers just 10 x 10 units.
    clip->setClippingEnabled(false);
    clip->addChild(fullGreen());
    scene()->addChild(clip);
    drawFrame();
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 200, 200)), 1.f);
}

TEST_F(GLClippingRectangleNodeTest, NestedRegionsIntersectAndTheOuterOneReturns) {
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(50, 50, 100, 100));
    inner->addChild(fullGreen());
    outer->addChild(inner);
    LayerColor* after = LayerColor::create(Color4B(255, 0, 0, 255), 400, 400);
    // The red layer has to draw after the inner clip, so that it meets whatever scissor the inner
    // one leaves behind.
    after->setLocalZOrder(1);
    after->setPosition(0, 0);
    outer->addChild(after, 1);
    scene()->addChild(outer);
    drawFrame();
    // The point (75, 75) lies in both regions and (25, 25) in the outer one alone. Red at the
    // second shows that the inner region no longer applies. The dark areas after it show that the
    // outer region was put back, and that clipping was not just turned off.
    EXPECT_TRUE(colorNear(at(75, 75), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(colorNear(at(25, 25), Color4B(255, 0, 0, 255)));
    EXPECT_FLOAT_EQ(litShare(Rect(100, 0, 100, 200)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(0, 100, 200, 100)), 0.f);
}

TEST_F(GLClippingRectangleNodeTest, InnerRegionIsCutByTheOuterOne) {
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 100, 100));
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(50, 50, 100, 100));
    inner->addChild(fullGreen());
    outer->addChild(inner);
    scene()->addChild(outer);
    drawFrame();
    // The inner region runs from 50 to 150 and the outer one ends at 100, so a square of 50 units
    // remains. An inner region that replaced the outer one would light the area beyond 100.
    EXPECT_FLOAT_EQ(litShare(Rect(50, 50, 50, 50)), 1.f);
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 50, 100)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(100, 0, 100, 200)), 0.f);
}

// Twice the design units of the frame's pixels: the region still lands on its pixels.
class GLClippingRectangleNodeScaledTest : public GLFrameTest {
protected:
    // Half a pixel per design unit. A scissor given in design units would land at twice the
    // distance and size.
    Size frameSize() const override { return {200, 200}; }
    Size designSize() const override { return {400, 400}; }
};

TEST_F(GLClippingRectangleNodeScaledTest, RegionIsConvertedToFramePixels) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(100, 200, 200, 100));
    clip->addChild(fullGreen());
    scene()->addChild(clip);
    const FrameCapture& frame = drawFrame();
    // Design (100, 200)-(300, 300) is pixels x 50-150, rows 50-100 from the top.
    auto lit = [&frame](int x, int y) { return frame.pixelAt(x, y).g > 128; };
    // Two opposite corner pixels inside the region, then one pixel beyond each side. The right and
    // lower bounds are exclusive: 149 and 99 are lit, 150 and 100 are dark.
    EXPECT_TRUE(lit(50, 50));
    EXPECT_TRUE(lit(149, 99));
    EXPECT_FALSE(lit(49, 75));
    EXPECT_FALSE(lit(150, 75));
    EXPECT_FALSE(lit(100, 49));
    EXPECT_FALSE(lit(100, 100));
}

} // namespace
} // namespace kite::testing
