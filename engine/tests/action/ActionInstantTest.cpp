// Instant actions: they fire in the next frame, reverse where they have an opposite,
// and flips refuse nodes that are not sprites.
#include "ActionFixture.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"

#include <functional>
#include <vector>

namespace kite::testing {
namespace {

using ActionInstantTest = ActionFixture;

TEST_F(ActionInstantTest, EachFiresInTheNextFrameNotWhenRun) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(Sprite*)> done;
        // True except for the reversed Hide. A sprite that began visible would already meet that
        // case's `done`, and the check before the first frame would fail.
        bool visibleAtStart = true;
    };
    // Each `done` must be false on the starting sprite for the test to prove anything. That is why
    // the reversed flips are made from `false`: their opposite sets the flip, which shows on an
    // unflipped sprite.
    const std::vector<Case> cases = {
        {"Hide", [] { return Hide::create(); }, [](Sprite* s) { return !s->isVisible(); }},
        {"Place", [] { return Place::create(Vec2(5, 6)); },
         [](Sprite* s) { return s->getPosition() == Vec2(5, 6); }},
        {"FlipX", [] { return FlipX::create(true); }, [](Sprite* s) { return s->isFlippedX(); }},
        {"FlipY", [] { return FlipY::create(true); }, [](Sprite* s) { return s->isFlippedY(); }},
        {"Hide reversed", [] { return Hide::create()->reverse(); }, [](Sprite* s) { return s->isVisible(); },
         false},
        {"FlipX reversed", [] { return FlipX::create(false)->reverse(); },
         [](Sprite* s) { return s->isFlippedX(); }},
        {"FlipY reversed", [] { return FlipY::create(false)->reverse(); },
         [](Sprite* s) { return s->isFlippedY(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = add(Sprite::create());
        sprite->setVisible(c.visibleAtStart);
        sprite->runAction(c.make());
        // runAction only registers the action; the effect waits for the next director tick.
        EXPECT_FALSE(c.done(sprite));
        step();
        EXPECT_TRUE(c.done(sprite));
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionInstantTest, FlipOnANodeThatIsNotASpriteLogsAndDoesNothing) {
    LogCapture logs(true);
    Node* node = addNode();
    // Both flips share one sequence, so the second message also shows that a refused flip does not
    // stop what follows it.
    node->runAction(Sequence::create({FlipX::create(true), FlipY::create(true)}));
    step();
    EXPECT_TRUE(logs.contains("FlipX: the target is not a Sprite"));
    EXPECT_TRUE(logs.contains("FlipY: the target is not a Sprite"));
}

TEST_F(ActionInstantTest, CallFuncNPassesItsNodeAndClonesCallTheSameFunction) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<Node*> calls;
    auto* call = CallFuncN::create([&calls](Node* n) { calls.push_back(n); });
    a->runAction(call);
    // The clone keeps the function but not a target: each copy passes the node it runs on, so the
    // one vector receives both a and b.
    b->runAction(call->clone());
    step();
    EXPECT_EQ(calls, (std::vector<Node*>{a, b}));
}

TEST_F(ActionInstantTest, RemoveSelfWithoutCleanupPausesTheRestUntilTheNodeIsBack) {
    // Holds a reference of its own, because the node leaves its parent during the test and is
    // added again later.
    RefPtr<Node> node(addNode());
    int calls = 0;
    node->runAction(Sequence::create(
        {RemoveSelf::create(false), CallFunc::create([&] { ++calls; }), MoveBy::create(0.1f, Vec2(60, 0))}));
    step();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(calls, 1) << "what falls in the same frame still runs";
    // The removal and the call take no time, so the move gets the whole first frame: 60 units over
    // 6 frames is 10.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3) << "off the scene, the node is paused";
    m_scene->addChild(node);
    // One of the move's six frames was used before the pause, so five more finish it. Time spent
    // off the scene does not count.
    step(5);
    EXPECT_EQ(node->getPositionX(), 60);
}

} // namespace
} // namespace kite::testing
