// Stencil clipping on a headless frame: children show only inside the stencil's shape
// (outside it when inverted), the alpha threshold cuts the shape, clips nest, and the
// stencil node lives with the clipping node.
#include "GLFrame.h"

#include "kite/ActionInterval.h"
#include "kite/ClippingNode.h"
#include "kite/LayerColor.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"

namespace kite::testing {
namespace {

constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

LayerColor* layer(const Color4B& color, const Rect& rect) {
    LayerColor* l = LayerColor::create(color, rect.size.width, rect.size.height);
    l->setPosition(rect.origin);
    return l;
}

// A clipping node over the whole frame showing a full green layer through `stencil`.
ClippingNode* clipGreen(Node* parent, Node* stencil) {
    // The stencil is handed over at creation and is not a child, so its position counts in the
    // clip's own space.
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(layer(kGreen, Rect(0, 0, 200, 200)));
    parent->addChild(clip);
    return clip;
}

class GLClippingNodeTest : public GLFrameTest {};

TEST_F(GLClippingNodeTest, ChildrenShowOnlyInsideTheStencilOrOnlyOutsideWhenInverted) {
    // Both modes run on the same shapes. The scene is emptied first because the fixture's scene
    // lasts through the loop, and the previous round's clip would still draw.
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "normal");
        scene()->removeAllChildren();
        // The shape is red and the content green, so a stencil that drew itself would show as a
        // wrong colour and not pass for content.
        ClippingNode* clip = clipGreen(scene(), layer(kRed, Rect(50, 50, 100, 100)));
        clip->setInverted(inverted);
        drawFrame();
        const Rect inside(50, 50, 100, 100);
        EXPECT_FLOAT_EQ(litShare(inside), inverted ? 0.f : 1.f);
        // The bands under and over the shape, full width. They are dark in normal mode and filled
        // in inverted mode.
        EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 200, 50)), inverted ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(litShare(Rect(0, 150, 200, 50)), inverted ? 1.f : 0.f);
        // The stencil itself never shows.
        EXPECT_TRUE(colorNear(at(100, 100), inverted ? kBlack : kGreen));
    }
}

TEST_F(GLClippingNodeTest, StencilMovesWithTheClippingNode) {
    ClippingNode* clip = clipGreen(scene(), layer(kRed, Rect(0, 0, 20, 20)));
    clip->setPosition(100, 30);
    drawFrame();
    // The shape sits at (0, 0) in the clip's space, so moving the clip by (100, 30) carries it
    // there. The second check takes in the place where an unmoved shape would have let green
    // through.
    EXPECT_FLOAT_EQ(litShare(Rect(100, 30, 20, 20)), 1.f);
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 100, 200)), 0.f);
}

// Pixels of the stencil whose alpha is not above the threshold leave the shape. Alpha 64 of 255 is
// about 0.25, so 0.5 cuts the left half and 0.1 keeps it. A threshold of 1 cuts nothing, although
// 0.25 lies below it: it stands for no alpha test.
TEST_F(GLClippingNodeTest, AlphaThresholdCutsTheTransparentPartOfTheStencil) {
    struct Case {
        float threshold;
        float leftShare;
    } cases[] = {{1, 1}, {0.5f, 0}, {0.1f, 1}};
    // Left half at alpha 64 (0.25), right half opaque.
    RefPtr<Texture2D> texture =
        makeTexture(100, 100, [](int x, int) { return Color4B(255, 255, 255, x < 50 ? 64 : 255); });
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "threshold " << c.threshold);
        scene()->removeAllChildren();
        Sprite* stencil = Sprite::createWithTexture(texture.get());
        // A sprite is placed by its centre: 100 units wide at 100, it covers 50 to 150, and its
        // two halves meet at 100.
        stencil->setPosition(100, 100);
        clipGreen(scene(), stencil)->setAlphaThreshold(c.threshold);
        drawFrame();
        // The areas stay two units inside the edges of each half, so pixels on the borders do not
        // decide the result.
        EXPECT_FLOAT_EQ(litShare(Rect(52, 52, 46, 96)), c.leftShare);
        EXPECT_FLOAT_EQ(litShare(Rect(102, 52, 46, 96)), 1.f);
        EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 48, 200)), 0.f);
    }
}

TEST_F(GLClippingNodeTest, NestedClipsShowTheirIntersection) {
    // The outer shape covers x 0 to 120 and the inner one 80 to 200, so 80 to 120 is what they
    // share. The content spans 0 to 200, which leaves the cutting to the clips.
    ClippingNode* outer = ClippingNode::create(layer(kRed, Rect(0, 0, 120, 200)));
    scene()->addChild(outer);
    ClippingNode* inner = ClippingNode::create(layer(kRed, Rect(80, 0, 120, 200)));
    inner->addChild(layer(kGreen, Rect(0, 0, 200, 200)));
    outer->addChild(inner);
    drawFrame();
    EXPECT_FLOAT_EQ(litShare(Rect(80, 0, 40, 200)), 1.f);
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 80, 200)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(120, 0, 80, 200)), 0.f);
}

TEST_F(GLClippingNodeTest, InvertedClipInsideAClipCutsAHole) {
    ClippingNode* outer = ClippingNode::create(layer(kRed, Rect(20, 20, 160, 160)));
    scene()->addChild(outer);
    ClippingNode* hole = ClippingNode::create(layer(kRed, Rect(80, 80, 40, 40)));
    hole->setInverted(true);
    hole->addChild(layer(kGreen, Rect(0, 0, 200, 200)));
    outer->addChild(hole);
    drawFrame();
    // The strip under the hole is filled, then the hole itself is dark. The last check lies
    // outside the outer shape, where the inverted clip alone would let green through.
    EXPECT_FLOAT_EQ(litShare(Rect(20, 20, 160, 60)), 1.f);
    EXPECT_FLOAT_EQ(litShare(Rect(80, 80, 40, 40)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 200, 20)), 0.f);
}

// A clipping node whose shape is itself clipped: the shape counts only where its own
// clip lets it through.
TEST_F(GLClippingNodeTest, ClippedStencilShapeCountsOnlyWhereItShows) {
    // The shape's own clip passes x 0 to 100 and its child fills y 100 to 200, so the upper left
    // quarter is what counts as stencil for the green layer.
    ClippingNode* shape = ClippingNode::create(layer(kRed, Rect(0, 0, 100, 200)));
    shape->addChild(layer(kRed, Rect(0, 100, 200, 100)));
    clipGreen(scene(), shape);
    drawFrame();
    EXPECT_FLOAT_EQ(litShare(Rect(0, 100, 100, 100)), 1.f);
    // The child of the shape reaches into the right half but is cut there. The lower left quarter
    // lies inside the shape's own stencil, yet no child draws in it, so that inner stencil must
    // not count as shape by itself.
    EXPECT_FLOAT_EQ(litShare(Rect(100, 0, 100, 200)), 0.f);
    EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 100, 100)), 0.f);
}

TEST_F(GLClippingNodeTest, ContentOfHighGlobalZStaysClipped) {
    ClippingNode* clip = clipGreen(scene(), layer(kRed, Rect(0, 0, 100, 200)));
    LayerColor* high = layer(kRed, Rect(0, 0, 200, 200));
    // Global z takes a node out of tree order when drawing. The layer must come out on top of the
    // green one and still be cut by the clip it belongs to.
    high->setGlobalZOrder(50);
    clip->addChild(high);
    drawFrame();
    EXPECT_TRUE(colorNear(at(50, 100), kRed));
    EXPECT_TRUE(colorNear(at(150, 100), kBlack));
}

TEST_F(GLClippingNodeTest, WithoutAStencilNothingShowsOrEverythingWhenInverted) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "normal");
        scene()->removeAllChildren();
        // A missing stencil acts as an empty shape: nothing lies inside it, and everything lies
        // outside.
        clipGreen(scene(), nullptr)->setInverted(inverted);
        drawFrame();
        EXPECT_FLOAT_EQ(litShare(Rect(0, 0, 200, 200)), inverted ? 1.f : 0.f);
    }
}

TEST(ClippingNodeTest, StencilRunsItsActionsWhileTheClipIsOnScreen) {
    Harness harness;
    Scene* scene = Scene::create();
    harness.run(scene);
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    // The stencil is not added to the scene as a child, so its action advances just if the
    // clipping node passes on being on screen.
    stencil->runAction(MoveBy::create(1, Vec2(60, 0)));
    // One step more than the sixty that make up the action's second, so the move has ended.
    harness.step(61);
    EXPECT_FLOAT_EQ(stencil->getPositionX(), 60);

    // Kept beyond the clip's life, to see that it stopped.
    RefPtr<Node> next = Node::create();
    // The clip is already running here, so a stencil set now has to start running at once. 31
    // steps are about half of its one-second move of 30, hence a height near 15.
    clip->setStencil(next.get());
    next->runAction(MoveBy::create(1, Vec2(0, 30)));
    harness.step(31);
    EXPECT_NEAR(next->getPositionY(), 15, 1);
    clip->removeFromParent();
    // Were the action still running, 40 more steps would finish the move at 30. Staying below 20
    // shows that the stencil stopped together with its clip.
    harness.step(40);
    EXPECT_LT(next->getPositionY(), 20);
}

} // namespace
} // namespace kite::testing
