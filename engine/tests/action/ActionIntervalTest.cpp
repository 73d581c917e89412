// Interval actions: arrival on exact frames, composite timing with leftover time,
// clones on two nodes, reverses, and Speed.
#include "ActionFixture.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/RefPtr.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kite::testing {
namespace {

using ActionIntervalTest = ActionFixture;

TEST_F(ActionIntervalTest, MovesArriveExactlyOnTheirLastFrame) {
    struct Case {
        float seconds;
        int frames;
    };
    // The frame count is seconds times 60, except that a zero duration still needs one frame to
    // act. Lengths such as 0.1 and 1/60 have no exact binary form, so these cases catch an action
    // that ends a frame early or late through rounding.
    for (Case c :
         {Case{1.0f / 60, 1}, Case{0.1f, 6}, Case{0.5f, 30}, Case{1, 60}, Case{2.5f, 150}, Case{0, 1}}) {
        SCOPED_TRACE(c.seconds);
        Node* by = addNode();
        Node* to = addNode();
        // Starting at 10 and going to 110 gives MoveTo the same 100 units to cover as MoveBy.
        to->setPosition(10, 10);
        by->runAction(MoveBy::create(c.seconds, Vec2(100, 0)));
        to->runAction(MoveTo::create(c.seconds, Vec2(110, 10)));
        // No step at all in the one-frame cases, which is why the checks for a move still under
        // way are skipped for them.
        step(c.frames - 1);
        if (c.frames > 1) {
            EXPECT_LT(by->getPositionX(), 100);
            EXPECT_LT(to->getPositionX(), 110);
            EXPECT_EQ(by->getNumberOfRunningActions(), 1u);
        }
        step();
        // Exact equality on purpose: the last frame must set the end value, not a sum of rounded
        // steps.
        EXPECT_EQ(by->getPosition(), Vec2(100, 0));
        EXPECT_EQ(to->getPosition(), Vec2(110, 10));
        EXPECT_EQ(by->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(to->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionIntervalTest, PropertyActionsEndExactlyOnTheirTargetValue) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(Node*)> atEnd;
    };
    // Two control points, then the end. The node starts at the origin, so the absolute and the
    // relative Bezier share the end (40, 0).
    const BezierConfig curve{Vec2(0, 40), Vec2(40, 40), Vec2(40, 0)};
    // The -450 case shows that RotateBy keeps full turns: the result is not wrapped to -90.
    const std::vector<Case> cases = {
        {"RotateTo", [] { return RotateTo::create(0.5f, 90); },
         [](Node* n) { return n->getRotation() == 90; }},
        {"RotateBy", [] { return RotateBy::create(0.5f, -450); },
         [](Node* n) { return n->getRotation() == -450; }},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 2, 0.5f); },
         [](Node* n) { return n->getScaleX() == 2 && n->getScaleY() == 0.5f; }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 3); }, [](Node* n) { return n->getScale() == 3; }},
        {"FadeTo", [] { return FadeTo::create(0.5f, 100); }, [](Node* n) { return n->getOpacity() == 100; }},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, [](Node* n) { return n->getOpacity() == 0; }},
        {"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); },
         [](Node* n) { return n->getColor() == Color3B(10, 20, 30); }},
        {"BezierTo", [curve] { return BezierTo::create(0.5f, curve); },
         [](Node* n) { return n->getPosition() == Vec2(40, 0); }},
        {"BezierBy", [curve] { return BezierBy::create(0.5f, curve); },
         [](Node* n) { return n->getPosition() == Vec2(40, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->runAction(c.make());
        // 0.5 s is 30 frames. After 29 the end must not be reached yet, and the next frame must
        // reach it exactly, so an error of one frame either way fails.
        step(29);
        EXPECT_FALSE(c.atEnd(node));
        step();
        EXPECT_TRUE(c.atEnd(node));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionIntervalTest, RotateToTurnsTheShortestWayAndEndsOnTheGivenAngle) {
    struct Case {
        float start, target, halfway;
    };
    // From 10 to 350 the short way is -20, so halfway is 0; from 720 to 90 it is +90, passing 765.
    // Halfway values may leave the range 0 to 360.
    for (Case c : {Case{10, 350, 0}, Case{350, 10, 360}, Case{0, 270, -45}, Case{-170, 170, -180},
                   Case{720, 90, 765}}) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target));
        Node* node = addNode();
        node->setRotation(c.start);
        node->runAction(RotateTo::create(0.5f, c.target));
        step(15);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3);
        step(15);
        // The turn from 10 to 350 arrives at -10, the same direction, yet the node must report the
        // angle that was asked for.
        EXPECT_EQ(node->getRotation(), c.target);
    }
}

TEST_F(ActionIntervalTest, MoveByStacksWithOtherMoves) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 30)));
    step(15);
    // At this point x is 15; the jump makes it 115, and the second half of the move adds 15 for
    // 130. A move that set positions from its remembered start would wipe out the jump and end at
    // 30.
    node->setPositionX(node->getPositionX() + 100); // Someone else moves it meanwhile.
    step(15);
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 30, 1e-3);
}

TEST_F(ActionIntervalTest, BezierFollowsTheCubicCurve) {
    Node* node = addNode();
    node->setPosition(100, 100);
    BezierConfig config{Vec2(100, 200), Vec2(300, 200), Vec2(300, 100)};
    node->runAction(BezierTo::create(0.5f, config));
    step(15);
    // At t = 1/2 the weights are 1/8, 3/8, 3/8, 1/8.
    EXPECT_NEAR(node->getPositionX(), 200, 1e-3);
    // (100 + 3*200 + 3*200 + 100) / 8 = 175, so the curve bends towards its control points without
    // touching their height of 200.
    EXPECT_NEAR(node->getPositionY(), 175, 1e-3);
}

TEST_F(ActionIntervalTest, SequenceRunsItsChildrenBackToBack) {
    Node* node = addNode();
    node->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(60, 0)), MoveBy::create(0.2f, Vec2(0, 60))}));
    step(6);
    // 0.1 s is six frames, so the first move is complete and the second has not begun.
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    step();
    // The second move covers 60 units in 12 frames, 5 in each. Its first step comes in the very
    // next frame, with no idle frame between the children.
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
    step(11);
    EXPECT_EQ(node->getPosition(), Vec2(60, 60));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, InstantActionsFireWhenTheSequenceReachesThem) {
    Node* node = addNode();
    std::vector<std::pair<char, int>> calls;
    auto mark = [&](char name) {
        // `name` is captured by value because the callback runs long after mark() has returned;
        // `calls` outlives the steps and can be a reference.
        return CallFunc::create([&calls, this, name] { calls.push_back({name, currentFrame()}); });
    };
    node->runAction(Sequence::create(
        {mark('a'), DelayTime::create(0.25f), mark('b'), DelayTime::create(0.25f), mark('c'), mark('d')}));
    step(40);
    // 'a' needs no time and fires in the first frame. Each 0.25 s delay is 15 frames, which puts
    // 'b' in frame 15 and 'c' in 30. 'd' has no delay before it, so it shares that frame and keeps
    // its place in the order.
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 15}, {'c', 30}, {'d', 30}}));
}

TEST_F(ActionIntervalTest, RepeatCarriesLeftoverTimeIntoTheNextRound) {
    Node* node = addNode();
    std::vector<int> frames;
    node->runAction(Repeat::create(Sequence::create({MoveBy::create(0.1f, Vec2(60, 0)), CallFunc::create([&] {
                                                         frames.push_back(currentFrame());
                                                     })}),
                                   3));
    // Three rounds of six frames end in frame 18, so after 17 the action must still be running.
    step(17);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(10);
    EXPECT_EQ(frames, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(node->getPosition(), Vec2(180, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, RepeatRunsInstantActionsExactlyItsCount) {
    struct Case {
        unsigned times;
        int callsPerRound;
    };
    // A count of zero makes no call, yet the action must still finish within the first frame.
    for (Case c : {Case{4, 1}, Case{3, 2}, Case{1, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.times);
        Node* node = addNode();
        int calls = 0;
        // Held by the base type because the two-call case wraps it in a Sequence below.
        FiniteTimeAction* inner = CallFunc::create([&] { ++calls; });
        if (c.callsPerRound == 2)
            inner = Sequence::createWithTwoActions(inner, CallFunc::create([&] { ++calls; }));
        node->runAction(Repeat::create(inner, c.times));
        step();
        EXPECT_EQ(calls, static_cast<int>(c.times) * c.callsPerRound);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // Further frames must add nothing: the finished action is gone and not merely idle.
        step(3);
        EXPECT_EQ(calls, static_cast<int>(c.times) * c.callsPerRound);
    }
}

TEST_F(ActionIntervalTest, RepeatForeverKeepsItsBeatWithoutDrift) {
    Node* node = addNode();
    std::vector<int> frames;
    node->runAction(RepeatForever::create(Sequence::createWithTwoActions(
        DelayTime::create(0.1f), CallFunc::create([&] { frames.push_back(currentFrame()); }))));
    step(600);
    // Stops the test here on a wrong count, so the loop below compares a full set of beats. 600
    // frames are 10 s, or 100 rounds of 0.1 s.
    ASSERT_EQ(frames.size(), 100u);
    // Round i ends in frame 6 * (i + 1), the last in 600. Dropping the leftover time at the end of
    // a round would add up over the hundred rounds and push later beats off their frames.
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], static_cast<int>(6 * (i + 1)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionIntervalTest, RepeatForeverOfAnInstantActionRunsOnceAFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    step(5);
    // The inner action has no length, so repeating it until the frame's time is used up would
    // never end. The rule checked here is one round a frame.
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionIntervalTest, SpawnRunsItsChildrenTogether) {
    Node* node = addNode();
    int calledAt = 0;
    auto* spawn =
        Spawn::create({MoveBy::create(0.5f, Vec2(30, 0)),
                       Sequence::createWithTwoActions(DelayTime::create(0.2f),
                                                      CallFunc::create([&] { calledAt = currentFrame(); })),
                       RotateBy::create(0.25f, 90)});
    // A spawn lasts as long as its longest child, here the 0.5 s move.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    // Frame 15 is 0.25 s: the rotation has just finished, while the move is halfway at 15.
    step(15);
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    step(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    // The delay of 0.2 s ends in frame 12. The nested sequence keeps its own time inside the
    // spawn.
    EXPECT_EQ(calledAt, 12);
    EXPECT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, ClonesOfOneSequenceRunIndependentlyOnTwoNodes) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::pair<Node*, int>> done;
    // Keeps the sequence alive for the clone() below, whatever the node does with its own hold on
    // it.
    RefPtr<Sequence> sequence(Sequence::create(
        {MoveBy::create(0.1f, Vec2(60, 0)), RotateBy::create(0.1f, 30), CallFuncN::create([&](Node* n) {
             done.push_back({n, currentFrame()});
         })}));
    sequence->setTag(4);
    a->runAction(sequence);
    step(3);
    // Cloned three frames into the run: the copy must take over the tag and the children but none
    // of the progress.
    Sequence* copy = sequence->clone();
    EXPECT_EQ(copy->getTag(), 4);
    b->runAction(copy);
    step(20);
    // Each run takes 12 frames. The first covers frames 1 to 12; the copy starts in frame 4 and
    // ends in 15. The callback receives the node it ran on, which shows that the copies do not
    // share a target.
    EXPECT_EQ(done, (std::vector<std::pair<Node*, int>>{{a, 12}, {b, 15}}));
    for (Node* node : {a, b}) {
        EXPECT_EQ(node->getPosition(), Vec2(60, 0));
        EXPECT_EQ(node->getRotation(), 30);
    }
}

TEST_F(ActionIntervalTest, ReversedSequencePlaysItsChildrenBackwards) {
    Node* node = addNode();
    auto* forward = Sequence::create({MoveBy::create(0.2f, Vec2(100, 0)), MoveBy::create(0.3f, Vec2(0, 50))});
    // The reverse is built before the forward action has run, so it can depend only on the
    // children's settings, not on a node's state.
    Sequence* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_FLOAT_EQ(backward->getDuration(), 0.5f);
    node->runAction(Sequence::createWithTwoActions(forward, backward));
    // 0.2 s and 0.3 s make 30 frames forward. The way back starts with the vertical move for 18
    // frames, then undoes the horizontal one in 12.
    step(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    step(18); // The vertical move, last forward, is undone first.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
    step(12);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
}

TEST_F(ActionIntervalTest, ReversedSpawnRunsItsShorterChildrenAtTheEnd) {
    Node* node = addNode();
    auto* spawn = Spawn::create({MoveBy::create(0.5f, Vec2(30, 0)), MoveBy::create(0.2f, Vec2(0, 12))});
    node->runAction(Sequence::createWithTwoActions(spawn, spawn->reverse()));
    step(30);
    // Two moves on one node stack, through a little float rounding.
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 12, 1e-4);
    // Forward, the vertical move filled the first 0.2 s of 0.5. Played backwards it must fill the
    // last 0.2 s, so y waits at 12 for 0.3 s, which is 18 frames, and falls during the final 12.
    step(18);
    EXPECT_NEAR(node->getPositionY(), 12, 1e-3);
    step(12);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

TEST_F(ActionIntervalTest, ActionThenItsReverseRestoresTheNode) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    };
    const std::vector<Case> cases = {
        {"MoveBy", [] { return MoveBy::create(0.2f, Vec2(30, -20)); }},
        {"BezierBy",
         [] {
             return BezierBy::create(0.2f, {Vec2(0, 40), Vec2(40, 40), Vec2(40, 10)});
         }},
        {"RotateBy", [] { return RotateBy::create(0.2f, 75); }},
        {"ScaleBy", [] { return ScaleBy::create(0.2f, 2, 4); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }},
        {"DelayTime", [] { return DelayTime::create(0.2f); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(5, 5)), 3); }},
        {"Spawn",
         [] {
             return Spawn::create({RotateBy::create(0.1f, 30), MoveBy::create(0.2f, Vec2(8, 0))});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(50, 50);
        FiniteTimeAction* action = c.make();
        // Taken before the action runs and checked for null, because the sequence below needs both
        // children.
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        node->runAction(Sequence::createWithTwoActions(action, back));
        // The longest case is the repeat, 0.3 s each way or 36 frames, so 60 frames finish them
        // all.
        step(60);
        // Every property is checked in every case, so an action that disturbs one it has no
        // business with fails too. ScaleBy, for example, goes to (2, 4) and must come back to (1,
        // 1).
        EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
        EXPECT_NEAR(node->getRotation(), 0, 1e-3);
        EXPECT_NEAR(node->getScaleX(), 1, 1e-5);
        EXPECT_NEAR(node->getScaleY(), 1, 1e-5);
        EXPECT_EQ(node->getOpacity(), 255);
    }
}

TEST_F(ActionIntervalTest, ActionsWithoutAnOppositeHaveNoReverse) {
    LogCapture logs(true);
    // An action given only a target does not know where it will start, so there is nothing to turn
    // back to.
    EXPECT_EQ(MoveTo::create(1, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 90)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 10)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1, Color3B::RED)->reverse(), nullptr);
    EXPECT_EQ(BezierTo::create(1, {})->reverse(), nullptr);
    // A relative scale is undone by dividing by its factor, and zero has no inverse.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    // One child without a reverse makes the whole sequence irreversible, rather than giving one
    // with a gap. The log names the child by its index from 0, here the MoveTo.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Vec2(1, 0)), MoveTo::create(1, Vec2())})->reverse(),
              nullptr);
    EXPECT_TRUE(logs.contains("Sequence::reverse: action 1"));
}

TEST_F(ActionIntervalTest, CompositesRefuseEmptyOrNullChildren) {
    LogCapture logs(true);
    EXPECT_EQ(Sequence::create({}), nullptr);
    // A null anywhere refuses the whole list instead of shortening it, and the message gives its
    // position, counted from 0.
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 1), nullptr);
    EXPECT_TRUE(logs.contains("Sequence::create: action 1 of the list is null"));
}

TEST_F(ActionIntervalTest, SpeedScalesTheTimeOfItsAction) {
    Node* fast = addNode();
    Node* slow = addNode();
    // Twice the speed turns 1 s into 0.5 s, and half speed stretches 0.25 s to the same 0.5 s, so
    // both moves finish in frame 30.
    fast->runAction(Speed::create(MoveBy::create(1, Vec2(60, 0)), 2));
    auto* slowSpeed = Speed::create(MoveBy::create(0.25f, Vec2(60, 0)), 0.5f);
    slow->runAction(slowSpeed);
    step(29);
    EXPECT_EQ(fast->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(fast->getPositionX(), 60);
    EXPECT_EQ(fast->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(slow->getPositionX(), 60, 1e-3);
    EXPECT_EQ(slow->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionIntervalTest, SpeedZeroHoldsAndChangingItResumes) {
    Node* node = addNode();
    auto* speed = Speed::create(RepeatForever::create(MoveBy::create(0.1f, Vec2(6, 0))), 1);
    // The inner move covers 6 units in 0.1 s, one unit a frame at speed 1.
    node->runAction(speed);
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    // At speed 0 the action gets no time but stays on the node, so a later speed carries on from
    // where it stopped.
    speed->setSpeed(0);
    step(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    speed->setSpeed(3);
    step(10);
    // Ten frames at triple speed add 30 to the 10 already covered. That is five rounds of the
    // inner move, so the leftover time must also carry over at this speed.
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
}

} // namespace
} // namespace kite::testing
