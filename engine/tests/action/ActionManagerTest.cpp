// The action manager: when added actions first advance, the order targets and actions
// run in, removal by tag, removal and deletion while updating, and pausing.
#include "ActionFixture.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/ActionManager.h"
#include "kite/Director.h"
#include "kite/RefPtr.h"

#include <string>
#include <vector>

namespace kite::testing {
namespace {

using ActionManagerTest = ActionFixture;

// A node that reports its destruction.
class WatchedNode : public Node {
public:
    // The flag is handed over only after construction, and the destructor writes through it
    // without a null check. Nodes of this type must therefore be made here, and the bool must
    // outlive them.
    static WatchedNode* create(bool* deleted) {
        auto* node = createAutoreleased<WatchedNode>();
        node->m_deleted = deleted;
        return node;
    }
    ~WatchedNode() override { *m_deleted = true; }

private:
    bool* m_deleted = nullptr;
};

TEST_F(ActionManagerTest, ActionAddedBetweenFramesAdvancesAWholeFrameInTheNextOne) {
    Node* node = addNode();
    // Half a second is 30 frames, so each step covers 1 unit: x is 1 after the first frame, 29
    // after 1 + 28 and 30 after one more.
    node->runAction(MoveTo::create(0.5f, Vec2(30, 0)));
    step();
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4) << "no step at time 0: frame 1 already moves";
    step(28);
    EXPECT_NEAR(node->getPositionX(), 29, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    // The comparison is exact, unlike those above: the last step has to land on the target value
    // itself, without rounding left over from the steps. The action is dropped in that same frame.
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionAddedFromACallbackWaitsForTheNextFrame) {
    Node* first = addNode();
    Node* later = addNode();
    later->runAction(DelayTime::create(10));
    // `later` is stepped after `first` in the same frame; its new action must still wait,
    // as must the one added to `first` itself.
    first->runAction(CallFunc::create([&] {
        first->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
        later->runAction(MoveBy::create(0.1f, Vec2(0, 60)));
    }));
    step();
    EXPECT_EQ(first->getPosition(), Vec2::ZERO);
    EXPECT_EQ(later->getPosition(), Vec2::ZERO);
    step();
    // 60 units in 0.1 s is 10 units a frame for 6 frames. Frame 1 goes to the callback, so the
    // moves fill frames 2 to 7, which is where the five steps below end.
    EXPECT_NEAR(first->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(later->getPositionY(), 10, 1e-4);
    step(5);
    EXPECT_EQ(first->getPosition(), Vec2(60, 0));
    EXPECT_EQ(later->getPosition(), Vec2(0, 60));
}

TEST_F(ActionManagerTest, ActionAddedFromAScheduledUpdateAdvancesInTheNextFrame) {
    Node* node = addNode();
    // Zero means "not run yet". The scheduled function keeps being called, so this value also
    // makes it add the move only once.
    int ranAt = 0;
    node->schedule(
        [&](float) {
            if (ranAt)
                return;
            ranAt = currentFrame();
            node->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
        },
        0, "start");
    // The frame limit turns a callback that never fires into a failed assertion below instead of
    // an endless loop.
    while (!ranAt && currentFrame() < 10)
        step();
    ASSERT_NE(ranAt, 0);
    EXPECT_EQ(node->getPositionX(), 0) << "actions ran before the update that added the move";
    step();
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
}

TEST_F(ActionManagerTest, TargetsRunInTheOrderTheyFirstGotAnActionAndActionsInTheOrderAdded) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    std::vector<std::string> order;
    auto record = [&](const char* name) {
        // The name is captured by value because the callback runs in step(), long after this
        // lambda has returned. The list is captured by reference and has to live until then.
        return CallFunc::create([&order, name] { order.push_back(name); });
    };
    // b is the first target to get an action, so both of its callbacks run before a1, although a1
    // was added between them. a comes second with a1 and a2, and c last.
    b->runAction(record("b1"));
    a->runAction(record("a1"));
    b->runAction(record("b2"));
    c->runAction(record("c1"));
    a->runAction(record("a2"));
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "b2", "a1", "a2", "c1"}));
}

TEST_F(ActionManagerTest, TagsFindAndStopTheFirstOrEveryMatchingAction) {
    Node* node = addNode();
    std::vector<Action*> actions;
    // The first stop takes only index 0 and leaves three actions. Stopping all with tag 7 then
    // takes indexes 1 and 3, so index 2 with tag 9 is the one that remains.
    for (int tag : {7, 7, 9, 7}) {
        Action* action = DelayTime::create(1);
        action->setTag(tag);
        // These are raw pointers. The manager's reference keeps a running action alive, and each
        // entry is used only while its action still runs.
        actions.push_back(node->runAction(action));
    }
    EXPECT_EQ(node->getActionByTag(7), actions[0]);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(7), actions[1]);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(9), actions[2]);
    node->stopAction(actions[2]);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->stopActionByTag(9); // Nothing left: no effect.
    // The target's last action was removed outside an update, so this frame checks that the
    // manager copes with a target that has nothing left to step.
    step();
}

TEST_F(ActionManagerTest, ActionStoppedByTagDuringTheFrameDoesNotStepAgain) {
    Node* node = addNode();
    // Actions of one node step in the order added, so this callback runs before the move's first
    // step. That is why x stays exactly 0 rather than reaching 1.
    node->runAction(CallFunc::create([node] { node->stopActionByTag(5); }));
    Action* move = MoveBy::create(0.5f, Vec2(30, 0));
    move->setTag(5);
    node->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    step(3);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The callback stops the very sequence that is calling it. Control then returns into that
// sequence, which must still exist and must not start its next child; the second callback takes no
// time and would otherwise run in the same frame.
TEST_F(ActionManagerTest, SequenceStoppedByItsOwnCallbackRunsNothingMore) {
    Node* node = addNode();
    int later = 0;
    node->runAction(
        Sequence::create({CallFunc::create([node] { node->stopAllActions(); }),
                          CallFunc::create([&later] { ++later; }), MoveBy::create(0.5f, Vec2(30, 0))}));
    // The move needs 30 frames, so 40 are enough to show it had it still been running.
    step(40);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfInASequenceDeletesTheNodeSafely) {
    bool deleted = false;
    int afterRemoval = 0;
    WatchedNode* node = add(WatchedNode::create(&deleted));
    Node* bystander = addNode();
    // The move takes 6 frames. The node is therefore alive after five; in the sixth the move ends
    // and the removal follows within the same step, while the manager is still going through this
    // node's actions.
    node->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(60, 0)), RemoveSelf::create(),
                                      CallFunc::create([&afterRemoval] { ++afterRemoval; })}));
    // A second action of the same node, stepped after the sequence in the same frame.
    node->runAction(RotateBy::create(1, 360));
    bystander->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(5);
    EXPECT_FALSE(deleted);
    step();
    EXPECT_TRUE(deleted);
    // Only the bystander is left in the scene.
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
    EXPECT_EQ(afterRemoval, 0) << "cleanup stops the rest of the sequence";
    // 6 + 24 frames make up the bystander's 0.5 s, so losing another target in the middle of an
    // update did not cost it a step.
    step(24);
    EXPECT_EQ(bystander->getPositionX(), 30);
}

TEST_F(ActionManagerTest, NodeStaysAliveUntilItsStepEnds) {
    bool deleted = false;
    bool aliveInCallback = false;
    WatchedNode* node = add(WatchedNode::create(&deleted));
    step(); // Drains the autorelease pool: the parent holds the only reference.
    // Without cleanup the sequence goes on in the same frame, after the parent let go.
    node->runAction(Sequence::create({RemoveSelf::create(false), CallFuncN::create([&](Node* n) {
                                          // The flag is tested first, so the node is not touched
                                          // if it has already been destroyed.
                                          aliveInCallback = !deleted && n->getParent() == nullptr;
                                      })}));
    step();
    EXPECT_TRUE(aliveInCallback);
    // With the parent's reference gone, the node lives through the callback only because something
    // holds it during its step. That hold must end with the frame, or the node would leak.
    EXPECT_TRUE(deleted);
}

TEST_F(ActionManagerTest, CallbackThatDeletesOtherTargetsLeavesThemUntouched) {
    bool earlierDeleted = false, laterDeleted = false;
    WatchedNode* earlier = add(WatchedNode::create(&earlierDeleted));
    Node* killer = addNode();
    WatchedNode* later = add(WatchedNode::create(&laterDeleted));
    // One victim is stepped before the killer in the frame it dies, one after it: the
    // manager must not touch either again.
    earlier->runAction(MoveBy::create(1, Vec2(60, 0)));
    // 0.05 s is 3 frames, so the callback fires in the last of the three steps below. In that
    // frame `earlier` has already been stepped and `later` is still waiting for its turn.
    killer->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([earlier, later] {
                                            earlier->removeFromParentAndCleanup(true);
                                            later->removeFromParentAndCleanup(true);
                                        })}));
    later->runAction(MoveBy::create(1, Vec2(60, 0)));
    step(3);
    EXPECT_TRUE(earlierDeleted);
    EXPECT_TRUE(laterDeleted);
    // These frames run after both deletions; an entry left in the manager for either node would
    // now lead to freed memory.
    step(5);
    EXPECT_EQ(killer->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, NodeDeletedWithoutCleanupDropsItsActions) {
    bool deleted = false;
    WatchedNode* node = add(WatchedNode::create(&deleted));
    // This action never finishes by itself, so only the end of the node can take it out of the
    // manager.
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    step();
    node->removeFromParentAndCleanup(false);
    step(); // The autorelease pool has no hold on it; the parent's reference was the last.
    EXPECT_TRUE(deleted);
    // The manager does not retain its targets, so an entry that outlived the node would make it
    // step a destroyed object in these frames.
    step(10);
}

TEST_F(ActionManagerTest, PausedTargetNeitherMovesNorAges) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(10);
    node->pause();
    // 100 frames are far more than the 20 the move still needs. If paused time counted, the move
    // would be over before the resume; instead it takes 19 + 1 more frames.
    step(100);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    node->resume();
    step(19);
    EXPECT_NEAR(node->getPositionX(), 29, 1e-4);
    step();
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionManagerTest, NodeOutsideTheSceneWaitsUntilItEnters) {
    // The node has no parent while the first ten frames pass, so this reference is what keeps it
    // alive.
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    step(10);
    EXPECT_EQ(node->getPositionX(), 0);
    // The action was added before the node had a scene and has made no progress yet, so the whole
    // 30 frames are still to come.
    m_scene->addChild(node);
    step(30);
    EXPECT_EQ(node->getPositionX(), 30);
    m_scene->removeChild(node, true);
}

TEST_F(ActionManagerTest, ManagerRetainsActionsButNotTargets) {
    Node* node = addNode();
    // Counts are compared with the values read just before runAction(), so the test does not
    // depend on how many references creation leaves. A retained target could not be destroyed
    // while an endless action ran on it.
    unsigned nodeRefs = node->getReferenceCount();
    Action* action = MoveBy::create(1, Vec2(1, 0));
    unsigned actionRefs = action->getReferenceCount();
    node->runAction(action);
    EXPECT_EQ(node->getReferenceCount(), nodeRefs);
    EXPECT_EQ(action->getReferenceCount(), actionRefs + 1);
}

TEST_F(ActionManagerTest, RunningAnActionThatAlreadyRunsIsRefused) {
    Node* a = addNode();
    Node* b = addNode();
    // The manager lets go of the action when it finishes, so this reference is needed to run the
    // same object a second time.
    RefPtr<Action> move(MoveBy::create(0.5f, Vec2(30, 0)));
    a->runAction(move);
    {
        LogCapture logs(true);
        b->runAction(move);
        EXPECT_TRUE(logs.contains("already running"));
    }
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    // The refused call must leave the first run alone: a still gets there in its 30 frames.
    step(30);
    EXPECT_EQ(a->getPositionX(), 30);
    // Finished, it may run again.
    b->runAction(move);
    step(30);
    EXPECT_EQ(b->getPositionX(), 30);
}

TEST_F(ActionManagerTest, StandaloneManagerStepsOnlyWhatItHolds) {
    ActionManager manager;
    Node* node = addNode();
    manager.addAction(MoveBy::create(0.1f, Vec2(60, 0)), node, false);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "the director's manager is another one";
    // No game frame is stepped here, so the movement comes from these direct updates alone. Six of
    // them add up to the 0.1 s of the move.
    for (int i = 0; i < 6; ++i)
        manager.update(kFrame);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(node), 0u);
}

} // namespace
} // namespace kite::testing
