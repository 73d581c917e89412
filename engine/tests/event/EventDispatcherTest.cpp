// Delivery order, touch claims, pausing and mutation during dispatch, driven through
// the real director with touches injected at design coordinates.
#include "kite/EventDispatcher.h"
#include "kite/Director.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/Scene.h"
#include "kite/Touch.h"
#include "kite/testing/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kite {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        harness.run(scene);
        harness.step();
    }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // A listener that records "name:phase" for every call and claims every touch
    // when `claim` is set.
    EventListenerTouchOneByOne* listenTouches(Node* node, const std::string& name, bool claim = true,
                                              bool swallow = true) {
        EventListenerTouchOneByOne* listener = makeRecorder(name, claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    EventListenerTouchOneByOne* makeRecorder(const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            calls.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { calls.push_back(name + ":cancelled"); };
        return listener;
    }

    void listenCustom(Node* node, const std::string& eventName, const std::string& name) {
        auto* listener =
            EventListenerCustom::create(eventName, [this, name](EventCustom*) { calls.push_back(name); });
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }

    void tap(const Vec2& at = Vec2(10, 10), int id = 0) { harness.tap(at, id); }

    testing::Harness harness;
    Scene* scene = nullptr;
    std::vector<std::string> calls;
};

TEST_F(EventDispatcherTest, FrontListenerDecidesWhetherTheBackOneSeesTheTouch) {
    struct Case {
        bool frontClaims;
        bool frontSwallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, true, {"front:began", "front:ended"}},
        {false, true, {"front:began", "back:began", "back:ended"}},
        {true, false, {"front:began", "back:began", "front:ended", "back:ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "claims " << c.frontClaims << " swallows " << c.frontSwallows);
        Node* back = addNode(scene);
        Node* front = addNode(scene);
        listenTouches(back, "back");
        listenTouches(front, "front", c.frontClaims, c.frontSwallows);
        calls.clear();
        tap();
        EXPECT_EQ(calls, c.expected);
        scene->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, ListenersAreAskedFrontToBackInDrawingOrder) {
    // Drawing order: below (z -1) with its child, then the scene, then middle, whose
    // child at z -1 is drawn before it and whose child at z 0 after it, then top.
    Node* below = addNode(scene, -1);
    Node* belowChild = addNode(below);
    Node* middle = addNode(scene, 0);
    Node* middleBehind = addNode(middle, -1);
    Node* middleFront = addNode(middle, 0);
    Node* top = addNode(scene, 0);
    for (auto [node, name] : {std::pair<Node*, const char*>{below, "below"},
                              {belowChild, "belowChild"},
                              {scene, "scene"},
                              {middle, "middle"},
                              {middleBehind, "middleBehind"},
                              {middleFront, "middleFront"},
                              {top, "top"}})
        listenTouches(node, name, false);
    dispatcher()->addEventListenerWithFixedPriority(makeRecorder("fixed1", false, true), 1);
    dispatcher()->addEventListenerWithFixedPriority(makeRecorder("fixed-1", false, true), -1);
    dispatcher()->addEventListenerWithFixedPriority(makeRecorder("fixed-2", false, true), -2);
    dispatcher()->addEventListenerWithFixedPriority(makeRecorder("fixed2", false, true), 2);

    tap();
    EXPECT_THAT(calls, ElementsAre("fixed-2:began", "fixed-1:began", "top:began", "middleFront:began",
                                   "middle:began", "middleBehind:began", "scene:began", "belowChild:began",
                                   "below:began", "fixed1:began", "fixed2:began"));
}

TEST_F(EventDispatcherTest, OrderFollowsTheSceneAsItIsAtEachTouch) {
    Node* first = addNode(scene);
    Node* second = addNode(scene);
    Node* raised = addNode(first);
    listenTouches(first, "first", false);
    listenTouches(second, "second", false);
    listenTouches(raised, "raised", false);

    tap();
    EXPECT_THAT(calls, ElementsAre("second:began", "raised:began", "first:began"));

    // A higher global z is in front whatever the tree says; a reorder counts at once.
    calls.clear();
    raised->setGlobalZOrder(1);
    scene->reorderChild(first, 1);
    tap();
    EXPECT_THAT(calls, ElementsAre("raised:began", "first:began", "second:began"));
}

// The asking order is kept between touches; each change that can move a listener node in the
// drawing order (or in or out of the running scene) must show at the next touch, while nodes
// without listeners coming and going must not disturb it.
TEST_F(EventDispatcherTest, KeptOrderFollowsEveryChangeOfTheScene) {
    struct Case {
        const char* name;
        std::function<void(Node* back, Node* front, Node* holder)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nothing", [](Node*, Node*, Node*) {}, {"front:began", "back:began"}},
        {"listener-free nodes come and go",
         [](Node*, Node*, Node* holder) {
             holder->addChild(Node::create());
             holder->addChild(Node::create(), -5);
             holder->removeAllChildren();
         },
         {"front:began", "back:began"}},
        {"back moved in front",
         [](Node* back, Node*, Node* holder) {
             back->retain();
             back->removeFromParentAndCleanup(false);
             holder->addChild(back);
             back->release();
         },
         {"back:began", "front:began"}},
        {"back taken out",
         [](Node* back, Node*, Node*) { back->removeFromParentAndCleanup(false); },
         {"front:began"}},
        {"front's parent lowered",
         [](Node*, Node* front, Node*) { front->getParent()->setLocalZOrder(-1); },
         {"back:began", "front:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* backParent = addNode(scene);
        Node* back = addNode(backParent);
        Node* frontParent = addNode(scene);
        Node* front = addNode(frontParent);
        Node* holder = addNode(scene); // In front of both.
        listenTouches(back, "back", false);
        listenTouches(front, "front", false);
        tap();
        calls.clear();
        c.change(back, front, holder);
        tap();
        EXPECT_EQ(calls, c.expected);
        calls.clear();
        scene->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, ClaimedTouchFollowsTheFingerOutsideTheNode) {
    Node* button = addNode(scene);
    button->setContentSize(Size(100, 100));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button](Touch* touch, Event*) {
        return button->getBoundingBox().containsPoint(touch->getLocation());
    };
    std::vector<Vec2> moves;
    Vec2 endedAt, startOfEnded;
    listener->onTouchMoved = [&](Touch* touch, Event*) { moves.push_back(touch->getLocation()); };
    listener->onTouchEnded = [&](Touch* touch, Event*) {
        endedAt = touch->getLocation();
        startOfEnded = touch->getStartLocation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, button);

    harness.touchDown(Vec2(50, 50));
    harness.touchMove(Vec2(300, 300));
    harness.touchUp(Vec2(400, 400));
    EXPECT_THAT(moves, ElementsAre(Vec2(300, 300)));
    EXPECT_EQ(endedAt, Vec2(400, 400));
    EXPECT_EQ(startOfEnded, Vec2(50, 50));

    // Begun outside, the touch is never claimed, even when it slides onto the node.
    moves.clear();
    endedAt = Vec2();
    harness.touchDown(Vec2(300, 300));
    harness.touchMove(Vec2(50, 50));
    harness.touchUp(Vec2(50, 50));
    EXPECT_THAT(moves, IsEmpty());
    EXPECT_EQ(endedAt, Vec2());
}

TEST_F(EventDispatcherTest, ClaimsArePerTouchId) {
    Node* left = addNode(scene);
    Node* right = addNode(scene);
    auto claimOnSide = [this](Node* node, const std::string& name, bool leftSide) {
        auto* listener = makeRecorder(name, true, true);
        listener->onTouchBegan = [this, name, leftSide](Touch* touch, Event*) {
            calls.push_back(name + ":began");
            return (touch->getLocation().x < 240) == leftSide;
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    claimOnSide(left, "left", true);
    claimOnSide(right, "right", false);

    harness.touchDown(Vec2(100, 10), 0);
    harness.touchDown(Vec2(300, 10), 1);
    calls.clear();
    harness.touchMove(Vec2(110, 10), 0);
    harness.touchUp(Vec2(310, 10), 1);
    harness.touchUp(Vec2(110, 10), 0);
    EXPECT_THAT(calls, ElementsAre("left:moved", "right:ended", "left:ended"));
}

TEST_F(EventDispatcherTest, TouchKeepsItsPreviousAndStartLocations) {
    Node* node = addNode(scene);
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&seen](Touch* touch, Event*) {
        seen.insert(seen.end(),
                    {touch->getPreviousLocation(), touch->getLocation(), touch->getStartLocation()});
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

    harness.touchDown(Vec2(1, 1));
    harness.touchMove(Vec2(2, 2));
    harness.touchMove(Vec2(4, 5));
    harness.touchUp(Vec2(4, 5));
    EXPECT_THAT(seen, ElementsAre(Vec2(1, 1), Vec2(2, 2), Vec2(1, 1), Vec2(2, 2), Vec2(4, 5), Vec2(1, 1)));
}

TEST_F(EventDispatcherTest, SecondBeganOnAnIdCancelsTheFirstTouch) {
    listenTouches(addNode(scene), "node");
    harness.logs().clear();
    harness.touchDown(Vec2(1, 1));
    harness.touchDown(Vec2(2, 2));
    harness.touchUp(Vec2(2, 2));
    EXPECT_THAT(calls, ElementsAre("node:began", "node:cancelled", "node:began", "node:ended"));
    EXPECT_TRUE(harness.logs().contains("touch 0 began while already down"));
}

// A recorder sees each entry once (not the cancel a second began makes inside), and the records
// played back through `dispatchInput` reach the listeners exactly as the originals did.
TEST_F(EventDispatcherTest, ObservedInputPlaysBackTheSame) {
    listenTouches(addNode(scene), "node");
    std::vector<InputRecord> seen;
    dispatcher()->setInputObserver([&seen](const InputRecord& input) { seen.push_back(input); });
    harness.touchDown(Vec2(1, 1));
    harness.touchDown(Vec2(2, 2));
    dispatcher()->dispatchTouchMoved(0, Vec2(3.25f, 4.5f));
    harness.touchUp(Vec2(3, 4));
    dispatcher()->dispatchKey(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher()->setInputObserver(nullptr);
    using Kind = InputRecord::Kind;
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], InputRecord::touch(Kind::TouchBegan, 0, Vec2(1, 1)));
    EXPECT_EQ(seen[1], InputRecord::touch(Kind::TouchBegan, 0, Vec2(2, 2)));
    EXPECT_EQ(seen[2], InputRecord::touch(Kind::TouchMoved, 0, Vec2(3.25f, 4.5f)));
    EXPECT_EQ(seen[3].kind, Kind::TouchEnded);
    EXPECT_EQ(seen[4], InputRecord::key(EventKeyboard::KeyCode::KEY_BACK, true));

    const std::vector<std::string> original = calls;
    calls.clear();
    for (const InputRecord& input : seen)
        dispatcher()->dispatchInput(input);
    EXPECT_EQ(calls, original);
}

TEST_F(EventDispatcherTest, ListenersOfANodeRemovedWithCleanupNeverFireAgain) {
    Node* node = addNode(scene);
    Node* child = addNode(node);
    listenTouches(node, "node", false);
    listenTouches(child, "child", false);
    listenCustom(child, "shake", "child:shake");
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode, Event*) { calls.push_back("key"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, child);

    RefPtr<Node> kept = node; // Alive after removal: only the cleanup may silence it.
    node->removeFromParentAndCleanup(true);
    scene->addChild(node);
    tap();
    dispatcher()->dispatchCustomEvent("shake");
    harness.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_THAT(calls, IsEmpty());
}

TEST_F(EventDispatcherTest, ListenersOfANodeDestroyedWithoutCleanupAreDropped) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    RefPtr<EventListener> held = listener;
    {
        Node* node = addNode(scene);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        node->removeFromParentAndCleanup(false);
        harness.step(); // Drains the pool: the node goes.
    }
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    tap();
}

TEST_F(EventDispatcherTest, NodesThatAreNotRunningGetNothing) {
    RefPtr<Node> offstage = Node::create();
    listenTouches(offstage, "offstage");
    listenCustom(offstage, "boss", "offstage:boss");
    Node* paused = addNode(scene);
    listenTouches(paused, "paused");
    paused->pause();
    Node* disabled = addNode(scene);
    listenTouches(disabled, "disabled")->setEnabled(false);

    tap();
    dispatcher()->dispatchCustomEvent("boss");
    EXPECT_THAT(calls, IsEmpty());

    paused->resume();
    tap();
    EXPECT_THAT(calls, ElementsAre("paused:began", "paused:ended"));
}

TEST_F(EventDispatcherTest, CoveredSceneIsDeafUntilUncovered) {
    listenTouches(addNode(scene), "below");
    Scene* cover = Scene::create();
    listenTouches(addNode(cover), "cover", false);
    Director::getInstance()->pushScene(cover);
    harness.step();
    tap();
    EXPECT_THAT(calls, ElementsAre("cover:began"));

    calls.clear();
    Director::getInstance()->popScene();
    harness.step();
    tap();
    EXPECT_THAT(calls, ElementsAre("below:began", "below:ended"));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchIsAskedFromTheNextEvent) {
    Node* front = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    auto* adder = makeRecorder("front", false, true);
    adder->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("front:began");
        if (back->getChildrenCount() == 0)
            listenTouches(addNode(back), "added", false);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, front);

    tap();
    EXPECT_THAT(calls, ElementsAre("front:began"));
    calls.clear();
    tap();
    EXPECT_THAT(calls, ElementsAre("front:began", "added:began"));
}

TEST_F(EventDispatcherTest, ListenerReaddedDuringDispatchWaitsForTheNextEvent) {
    Node* front = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    EventListener* backListener = listenTouches(back, "back", false);
    auto* readder = makeRecorder("front", false, true);
    readder->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("front:began");
        RefPtr<EventListener> keep = backListener;
        dispatcher()->removeEventListener(backListener);
        dispatcher()->addEventListenerWithSceneGraphPriority(backListener, back);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(readder, front);

    tap();
    EXPECT_THAT(calls, ElementsAre("front:began"));
}

TEST_F(EventDispatcherTest, RemovalDuringDispatchTakesEffectAtOnce) {
    Node* front = addNode(scene, 2);
    Node* middle = addNode(scene, 1);
    Node* back = addNode(scene, 0);
    EventListener* middleListener = listenTouches(middle, "middle", false);
    auto* remover = makeRecorder("front", false, true);
    remover->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("front:began");
        dispatcher()->removeEventListener(middleListener);
        back->removeFromParentAndCleanup(true); // The node goes with the pool; its listener at once.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, front);
    listenTouches(back, "back", false);

    tap();
    EXPECT_THAT(calls, ElementsAre("front:began"));
}

TEST_F(EventDispatcherTest, ListenerRemovingItselfIsFreedOnlyAfterItsCallback) {
    Node* node = addNode(scene);
    auto* listener = EventListenerTouchOneByOne::create();
    int calledAfterRemoval = 0;
    // The capture lives in the listener: reading it after the removal shows the
    // listener is still alive (the sanitizer build catches a free here).
    std::string label = "self";
    listener->onTouchBegan = [&, listener, label](Touch*, Event*) {
        dispatcher()->removeEventListener(listener);
        calls.push_back(label + ":began");
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { ++calledAfterRemoval; };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    harness.step(); // Only the dispatcher holds it now.

    tap();
    tap();
    EXPECT_THAT(calls, ElementsAre("self:began"));
    EXPECT_EQ(calledAfterRemoval, 0);
}

TEST_F(EventDispatcherTest, NodeRemovedWithCleanupInsideItsOwnTouchIsSafe) {
    Node* node = addNode(scene);
    auto* listener = makeRecorder("node", true, true);
    listener->onTouchBegan = [this, node](Touch*, Event*) {
        calls.push_back("node:began");
        node->removeFromParentAndCleanup(true);
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    listenTouches(addNode(scene, -1), "back");

    harness.touchDown(Vec2(1, 1));
    harness.step(); // The node is freed with the frame's pool.
    harness.touchMove(Vec2(2, 2));
    harness.touchUp(Vec2(2, 2));
    EXPECT_THAT(calls, ElementsAre("node:began"));
}

TEST_F(EventDispatcherTest, DispatcherRetainsUntilRemoval) {
    auto* listener = makeRecorder("fixed", true, true);
    RefPtr<EventListener> held = listener;
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    harness.step();
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    dispatcher()->removeEventListener(listener);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    EXPECT_FALSE(listener->isRegistered());
}

TEST_F(EventDispatcherTest, RegistrationMistakesAreRefusedWithAMessage) {
    testing::LogCapture& logs = harness.logs();
    auto* listener = makeRecorder("fixed", true, false);
    dispatcher()->addEventListenerWithFixedPriority(listener, 0);
    EXPECT_FALSE(listener->isRegistered());
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    dispatcher()->addEventListenerWithFixedPriority(listener, 2);
    EXPECT_TRUE(logs.contains("already registered"));
    EXPECT_TRUE(logs.contains("priority 0 is reserved"));
    EXPECT_EQ(EventListenerCustom::create("", [](EventCustom*) {}), nullptr);

    // A clone is the way to register the same behaviour twice.
    dispatcher()->addEventListenerWithFixedPriority(listener->clone(), 2);
    tap();
    EXPECT_THAT(calls, ElementsAre("fixed:began", "fixed:began", "fixed:ended", "fixed:ended"));
}

TEST_F(EventDispatcherTest, CustomEventsReachOnlyTheirNameAndDieWithTheirNode) {
    Node* hero = addNode(scene);
    listenCustom(hero, "power_up", "hero:power_up");
    listenCustom(hero, "bomb_up", "hero:bomb_up");
    EventListenerCustom* global = dispatcher()->addCustomEventListener(
        "power_up", [this](EventCustom* event) { calls.push_back("global:" + event->getEventName()); });
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->isRegistered());

    dispatcher()->dispatchCustomEvent("power_up");
    dispatcher()->dispatchCustomEvent("nobody");
    EXPECT_THAT(calls, ElementsAre("hero:power_up", "global:power_up"));

    calls.clear();
    hero->removeFromParentAndCleanup(true);
    dispatcher()->dispatchCustomEvent("power_up");
    dispatcher()->dispatchCustomEvent("bomb_up");
    dispatcher()->removeCustomEventListeners("power_up");
    dispatcher()->dispatchCustomEvent("power_up");
    EXPECT_THAT(calls, ElementsAre("global:power_up"));
}

TEST_F(EventDispatcherTest, BackKeyReachesEveryActiveKeyboardListener) {
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    EXPECT_EQ(EventKeyboard::KeyCode::KEY_ESCAPE, EventKeyboard::KeyCode::KEY_BACK);
    auto listenKeys = [this](Node* node, const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name](EventKeyboard::KeyCode code, Event*) {
            calls.push_back(name + ":pressed " + std::to_string(static_cast<int>(code)));
        };
        listener->onKeyReleased = [this, name](EventKeyboard::KeyCode code, Event*) {
            calls.push_back(name + ":released " + std::to_string(static_cast<int>(code)));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    };
    listenKeys(addNode(scene), "menu");
    listenKeys(addNode(scene), "dialog");
    listenKeys(addNode(scene), "disabled")->setEnabled(false);

    harness.pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_THAT(calls,
                ElementsAre("dialog:pressed 6", "menu:pressed 6", "dialog:released 6", "menu:released 6"));
}

TEST_F(EventDispatcherTest, StoppedEventGoesNoFurther) {
    Node* front = addNode(scene, 1);
    listenTouches(addNode(scene, 0), "back", false);
    auto* stopper = makeRecorder("front", false, true);
    stopper->onTouchBegan = [this](Touch*, Event* event) {
        calls.push_back("front:began");
        event->stopPropagation();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(stopper, front);

    tap();
    EXPECT_THAT(calls, ElementsAre("front:began"));
}

} // namespace
} // namespace kite
