// The scene graph: child order, lookup, transforms, cascading and running state.
#include "kite/Node.h"
#include "kite/Director.h"
#include "kite/LayerColor.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using kite::Node;
using kite::Vec2;

// Builds small node trees and checks what the nodes report: child order, lookup results,
// transforms, displayed colour and running state. The ordering test reads the children through
// childNames, which lists them in the order getChildren gives. Each test runs inside a Harness,
// and those about running state and timers hand it a scene and step it, since a scene only starts
// at a step. The other tests query the nodes directly and need no frame.
std::vector<std::string> childNames(const Node* node) {
    std::vector<std::string> names;
    for (Node* child : node->getChildren())
        names.push_back(child->getName());
    return names;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// Builds a new Harness for each test before its body runs, so the nodes are created and used while
// it exists.
struct NodeFixture : ::testing::Test {
    kite::testing::Harness harness;
};

TEST_F(NodeFixture, ChildrenSortByLocalZThenArrivalAndReorderMovesToTheBack) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    // Sorted by z: b at -1, d at 0, then a and c, both at 1, in the order they were added.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
    parent->reorderChild(parent->getChildByName("a"), 1); // Same z: now arrives last.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "d", "c", "a"}));
    parent->getChildByName("d")->setLocalZOrder(5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "c", "a", "d"}));
}

TEST_F(NodeFixture, LookupByTagNameAndRecursively) {
    Node* root = Node::create();
    Node* panel = named("panel");
    Node* button = named("Button_back");
    // The second argument is the local z and the third the tag.
    panel->addChild(button, 0, 42);
    root->addChild(panel);
    EXPECT_EQ(root->getChildByName("Button_back"), nullptr); // Direct children only.
    EXPECT_EQ(root->findChildRecursive("Button_back"), button);
    EXPECT_EQ(panel->getChildByTag(42), button);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
    // Takes the button out of the tree along with its panel.
    root->removeChildByName("panel");
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeFixture, TransformsBoundingBoxAndSpaceConversion) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    parent->addChild(child);
    // The box is in the parent's space, so the parent's (100, 200) plays no part. The anchor is
    // the middle, (20, 10) into the node, and sits at (10, 10), which puts the corner at (-10, 0).
    EXPECT_EQ(child->getBoundingBox(), kite::Rect(-10, 0, 40, 20));

    child->setScale(2);
    // Scaling works around the anchor: the size doubles to 80 by 40 and the corner moves to (10 -
    // 40, 10 - 20).
    EXPECT_EQ(child->getBoundingBox(), kite::Rect(-30, -10, 80, 40));

    child->setScale(1);
    child->setRotation(90); // Clockwise: the width now runs down the y axis.
    kite::Rect turned = child->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 20, 1e-4);
    EXPECT_NEAR(turned.size.height, 40, 1e-4);
    // The node's right edge (x = 40) points down after a clockwise quarter turn.
    Vec2 right = child->convertToWorldSpace({40, 10});
    // The anchor is at (110, 210) in the world. The point lies 20 to the right of it in the node,
    // and the turn makes that 20 downwards, giving (110, 190).
    EXPECT_NEAR(right.x, 110, 1e-4);
    EXPECT_NEAR(right.y, 190, 1e-4);
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // The AR variant measures from the anchor instead of the bottom-left corner, so zero gives the
    // anchor's own place.
    EXPECT_NEAR(child->convertToWorldSpaceAR(Vec2::ZERO).x, 110, 1e-4);
}

TEST_F(NodeFixture, CachedTransformFollowsEveryChangeInAnyOrder) {
    // A move only shifts the cached transform; each other change must rebuild it. Every sequence
    // ends in the same state, so each must give the transform of a node set up fresh.
    const std::vector<std::function<void(Node*)>> changes = {
        [](Node* n) { n->setPosition(30, -12); },
        [](Node* n) { n->setRotation(35); },
        [](Node* n) { n->setScale(1.5f, 0.5f); },
        [](Node* n) { n->setAnchorPoint(Vec2(0.25f, 1)); },
        [](Node* n) { n->setContentSize(kite::Size(40, 10)); },
    };
    Node* fresh = Node::create();
    for (const auto& change : changes)
        change(fresh);
    const kite::AffineTransform expected = fresh->getNodeToParentTransform();
    // Must start sorted, because next_permutation stops after the last order in sequence; from
    // here it visits all 5 * 4 * 3 * 2 = 120.
    std::vector<size_t> order = {0, 1, 2, 3, 4};
    do {
        Node* node = Node::create();
        // Starts from a position and rotation unlike the final ones, so a part of the cached
        // transform that was not refreshed would show in the comparison.
        node->setPosition(5, 5);
        node->setRotation(-80);
        for (size_t index : order) {
            node->getNodeToParentTransform(); // Caches what it has so far.
            changes[index](node);
        }
        const kite::AffineTransform t = node->getNodeToParentTransform();
        EXPECT_FLOAT_EQ(t.a, expected.a);
        EXPECT_FLOAT_EQ(t.b, expected.b);
        EXPECT_FLOAT_EQ(t.c, expected.c);
        EXPECT_FLOAT_EQ(t.d, expected.d);
        EXPECT_FLOAT_EQ(t.tx, expected.tx);
        EXPECT_FLOAT_EQ(t.ty, expected.ty);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(NodeFixture, LayersIgnoreTheirAnchorAndSpritesTakeTheTextureSize) {
    kite::LayerColor* layer = kite::LayerColor::create(kite::Color4B(20, 20, 20, 230), 100, 50);
    layer->setPosition(5, 5);
    // The corner equals the position. An anchor that counted, such as the middle, would have moved
    // the box left and down.
    EXPECT_EQ(layer->getBoundingBox(), kite::Rect(5, 5, 100, 50));
    // The alpha of the colour given to create becomes the layer's opacity.
    EXPECT_EQ(layer->getOpacity(), 230);

    kite::Texture2D* texture = kite::Texture2D::create();
    texture->initWithSize(64, 32); // Size-only, as in headless runs.
    kite::Sprite* sprite = kite::Sprite::createWithTexture(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), kite::Size(64, 32));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(kite::Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(NodeFixture, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    // The parent's opacity does not reach the child until the parent turns cascading on.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, kept as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // Colour has its own switch, apart from the one for opacity.
    parent->setCascadeColorEnabled(true);
    parent->setColor(kite::Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), kite::Color3B(255, 0, 128));
}

TEST_F(NodeFixture, RunningStateFollowsTheRunningScene) {
    kite::Scene* scene = kite::Scene::create();
    Node* early = Node::create();
    scene->addChild(early);
    harness.run(scene);
    EXPECT_FALSE(early->isRunning()); // The switch happens at the next frame.
    harness.step();
    EXPECT_TRUE(early->isRunning());
    Node* late = Node::create();
    early->addChild(late);
    // No step is needed here: a node added under a running parent starts at once.
    EXPECT_TRUE(late->isRunning());
    // Holds a reference of the test's own, so late can still be queried after its parent leaves
    // the tree. The release at the end gives it back.
    late->retain();
    early->removeFromParentAndCleanup(true);
    EXPECT_FALSE(late->isRunning());
    // Only early was removed, but late went with it, so it no longer reaches a scene either.
    EXPECT_EQ(late->getScene(), nullptr);
    late->release();
}

TEST_F(NodeFixture, RemovalWithCleanupInsideCallbacksIsSafe) {
    kite::Scene* scene = kite::Scene::create();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    int aCalls = 0, bCalls = 0;
    // a removes itself and b in its first timer call; neither may be called again.
    a->schedule(
        [&, a, b](float) {
            ++aCalls;
            // Removes b before its timer has had a turn. The count of 0 for b relies on a's timer
            // running first, so a is scheduled before b.
            b->removeFromParentAndCleanup(true);
            // Comes last because cleaning up a drops the timer whose callback is running; nothing
            // after it uses the captured values.
            a->removeFromParentAndCleanup(true);
        },
        0, "kill");
    b->schedule([&](float) { ++bCalls; }, 0, "tick");
    // Gives b a second kind of scheduled call, so the cleanup has both a timer and an update to
    // drop.
    b->scheduleUpdate();
    harness.run(scene);
    // Steps well past the first timer call, so a callback that survived the removal would raise
    // one of the counts.
    harness.step(5);
    EXPECT_EQ(aCalls, 1);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
