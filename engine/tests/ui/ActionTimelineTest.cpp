// Timelines of scene files stepped by the real director: whole frames per tick, single
// plays and loops with their last-frame callback, speed, named animations, and how
// key frames tween or step.
#include "kite/Timeline.h"

#include "UiTestFiles.h"

#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite {
namespace {

using ::testing::ElementsAre;

// Plays a JSON timeline on a small node tree and reads back the frame number, the node properties
// and the callback count. The fixture writes the scene files, builds the nodes, puts them in a
// running scene and attaches the timeline to their root; a test then starts or pauses the timeline
// and moves time on with harness steps. Going to a frame applies it at once, while later frames
// need ticks. Expected numbers come from the key frames in this text, so changing a key changes
// the tests that read its track.
const char* kScene = R"({"format": "kite-scene", "version": 1,
  "root": {"kind": "Node", "name": "Scene", "children": [
    {"kind": "Sprite", "name": "hero", "picture": {"file": "pics/a.png"}},
    {"kind": "Sprite", "name": "flag", "picture": {"file": "pics/a.png"}},
    {"kind": "ProjectNode", "name": "inner", "file": "parts/inner.csb"}]},
  "timeline": {"duration": 10,
    "animations": [{"name": "intro", "start": 0, "end": 4}, {"name": "outro", "start": 5, "end": 10}],
    "events": [{"frame": 5, "name": "halfway"}],
    "tracks": [
      {"node": "hero", "property": "position",
       "frames": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 0]}]},
      {"node": "hero", "property": "rotation",
       "frames": [{"frame": 0, "value": 0, "tween": false}, {"frame": 5, "value": 90}]},
      {"node": "hero", "property": "opacity",
       "frames": [{"frame": 2, "value": 255}, {"frame": 4, "value": 55}]},
      {"node": "hero", "property": "spriteFrame",
       "frames": [{"frame": 0, "value": {"file": "pics/a.png"}},
                  {"frame": 8, "value": {"file": "pics/b.png"}}]},
      {"node": "flag", "property": "visible",
       "frames": [{"frame": 0, "value": true}, {"frame": 3, "value": false}, {"frame": 6, "value": true}]},
      {"node": "flag", "property": "color",
       "frames": [{"frame": 0, "value": [0, 0, 0]}, {"frame": 10, "value": [250, 100, 50]}]},
      {"node": "flag", "property": "scale",
       "frames": [{"frame": 0, "value": 1}, {"frame": 10, "value": [3, 5]}]}]}})";

// A file of its own with a node named like one of the outer file's.
const char* kInner = R"({"format": "kite-scene", "version": 1,
  "root": {"kind": "Node", "name": "inner", "children": [
    {"kind": "Sprite", "name": "hero", "picture": {"file": "pics/a.png"}}]}})";

class ActionTimelineTest : public ::testing::Test {
protected:
    // Order matters: the files must exist before the reader opens them, and the root joins the
    // scene before the timeline runs on it. A failed ASSERT here makes gtest skip the test body,
    // so tests can use root and timeline without checking them.
    void SetUp() override {
        files.picture("pics/a.png", 40, 20);
        files.picture("pics/b.png", 30, 30);
        files.write("scene.csb", kScene);
        files.write("parts/inner.csb", kInner);
        Scene* scene = Scene::create();
        root = SceneReader::createNode("scene.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        hero = root->getChildByName<Sprite*>("hero");
        flag = root->getChildByName("flag");
        harness.run(scene);
        // Runs one tick before the timeline exists, so tests start at its first frame, but the
        // harness frame count is already 1.
        harness.step();
        timeline = SceneReader::createTimeline("scene.csb");
        ASSERT_NE(timeline, nullptr);
        // Tests that need another reaction replace this callback, and lastFrameCalls then stops
        // counting.
        timeline->setLastFrameCallFunc([this] { ++lastFrameCalls; });
        root->runAction(timeline);
    }

    // The current frame after each of `ticks` ticks.
    std::vector<int> framesOver(int ticks) {
        std::vector<int> frames;
        for (int i = 0; i < ticks; ++i) {
            harness.step();
            frames.push_back(timeline->getCurrentFrame());
        }
        return frames;
    }

    // Has to be declared before files, whose initializer calls dataDir() on it; members are built
    // in declaration order.
    testing::Harness harness;
    testing::UiFiles files{harness.dataDir()};
    Node* root = nullptr;
    Sprite* hero = nullptr;
    Node* flag = nullptr;
    ActionTimeline* timeline = nullptr;
    int lastFrameCalls = 0;
};

TEST_F(ActionTimelineTest, SinglePlayStopsOnItsEndFrameAndCallsBackOnce) {
    timeline->gotoFrameAndPlay(0, false);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(hero->getPosition(), Vec2(0, 0));
    // Frame 0 was shown by the call itself, so the first tick already gives 1 and nine ticks end
    // one short of the last frame.
    EXPECT_THAT(framesOver(9), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(lastFrameCalls, 0);
    EXPECT_TRUE(timeline->isPlaying());
    // The first of these ticks reaches 10 and calls back; the other two leave both frame and count
    // alone.
    EXPECT_THAT(framesOver(3), ElementsAre(10, 10, 10));
    EXPECT_EQ(lastFrameCalls, 1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(hero->getPosition(), Vec2(100, 0));
}

TEST_F(ActionTimelineTest, LoopWrapsFromEndToStartAndCallsBackEachRound) {
    timeline->gotoFrameAndPlay(2, 4, true);
    // Start and end frame get a tick each, so a round from 2 to 4 takes three ticks. Frame 4 comes
    // up on ticks 2 and 5, hence two callbacks.
    EXPECT_THAT(framesOver(7), ElementsAre(3, 4, 2, 3, 4, 2, 3));
    EXPECT_EQ(lastFrameCalls, 2);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
}

TEST_F(ActionTimelineTest, StartFrameAloneLoopsToTheEnd) {
    // With no end and no loop flag given, the stretch runs to the duration, 10, and repeats from
    // 8, not from 0.
    timeline->gotoFrameAndPlay(8);
    EXPECT_THAT(framesOver(4), ElementsAre(9, 10, 8, 9));
}

TEST_F(ActionTimelineTest, SpeedSetsFramesPerTick) {
    struct Case {
        float speed;
        int ticks;
        int frame;
        int calls;
    };
    // Fractions add up but the frame shown is whole: three ticks at 0.5 make 1.5, shown as 1.
    // Overshoot stops on the end frame: four ticks at 3 would make 12, but give 10 and one
    // callback. Speed 0 stays on the start frame.
    const Case cases[] = {
        {2, 3, 6, 0},      {2, 5, 10, 1}, {2, 8, 10, 1}, {0.5f, 3, 1, 0},
        {0.5f, 20, 10, 1}, {0, 5, 0, 0},  {3, 4, 10, 1},
    };
    for (const Case& c : cases) {
        // The timeline and its counter are shared by the rows, so both are set back before the
        // next one.
        lastFrameCalls = 0;
        timeline->setTimeSpeed(c.speed);
        timeline->gotoFrameAndPlay(0, false);
        harness.step(c.ticks);
        EXPECT_EQ(timeline->getCurrentFrame(), c.frame) << "speed " << c.speed << ", " << c.ticks << " ticks";
        EXPECT_EQ(lastFrameCalls, c.calls) << "speed " << c.speed << ", " << c.ticks << " ticks";
    }
}

TEST_F(ActionTimelineTest, KeyFramesTweenOrStep) {
    // The first opacity key is at frame 2, so frames 0 and 1 must keep this value set by code.
    // Those rows come first, before a key has replaced it.
    hero->setOpacity(200);
    struct Case {
        int frame;
        float x;
        float rotation;
        bool flagVisible;
        int opacity;
        Color3B color;
        Vec2 scale;
    };
    // Frame 3 lies 3/10 along the color keys, so red is 0.3 * 250 = 75, and halfway between the
    // opacity keys 2 and 4, giving 155. Rotation has tweening off on its first key and stays 0
    // until frame 5. Past the last key a value holds, as opacity 55 does at frame 10.
    const Case cases[] = {
        {0, 0, 0, true, 200, {0, 0, 0}, {1, 1}},
        {1, 10, 0, true, 200, {25, 10, 5}, {1.2f, 1.4f}},
        {3, 30, 0, false, 155, {75, 30, 15}, {1.6f, 2.2f}},
        {5, 50, 90, false, 55, {125, 50, 25}, {2, 3}},
        {6, 60, 90, true, 55, {150, 60, 30}, {2.2f, 3.4f}},
        {10, 100, 90, true, 55, {250, 100, 50}, {3, 5}},
    };
    for (const Case& c : cases) {
        timeline->gotoFrameAndPause(c.frame);
        EXPECT_FALSE(timeline->isPlaying());
        EXPECT_FLOAT_EQ(hero->getPositionX(), c.x) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(hero->getRotation(), c.rotation) << "frame " << c.frame;
        EXPECT_EQ(flag->isVisible(), c.flagVisible) << "frame " << c.frame;
        EXPECT_EQ(hero->getOpacity(), c.opacity) << "frame " << c.frame;
        EXPECT_EQ(flag->getColor(), c.color) << "frame " << c.frame;
        // Tweened scales such as 1.2 have no exact float form, so a small tolerance is allowed.
        EXPECT_NEAR(flag->getScaleX(), c.scale.x, 1e-5) << "frame " << c.frame;
        EXPECT_NEAR(flag->getScaleY(), c.scale.y, 1e-5) << "frame " << c.frame;
    }
    harness.step(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 10) << "a paused timeline stays";
}

TEST_F(ActionTimelineTest, SpriteFrameKeysSwitchThePicture) {
    // Last frame before the key at 8. The two pictures differ in size, so the content size shows
    // which one is in use.
    timeline->gotoFrameAndPause(7);
    EXPECT_EQ(hero->getContentSize(), Size(40, 20));
    timeline->gotoFrameAndPause(8);
    EXPECT_EQ(hero->getContentSize(), Size(30, 30));
    EXPECT_EQ(hero->getTexture(), TextureCache::getInstance()->getTextureForKey("pics/b.png"));
}

TEST_F(ActionTimelineTest, StepValuesLeaveCodeChangesBetweenKeyFramesAlone) {
    timeline->gotoFrameAndPlay(0, false);
    harness.step();
    // Set at frame 1, between the visibility keys at 0 and 3, so the next tick has no key that
    // could undo it.
    flag->setVisible(false);
    // The position track writes both coordinates, so y returns to 0 although its keys differ in x
    // alone.
    hero->setPositionY(33);
    harness.step();
    EXPECT_FALSE(flag->isVisible()) << "frame 2 has no visibility key";
    EXPECT_FLOAT_EQ(hero->getPositionY(), 0) << "a tweened value is set on every frame";
    // Passes frame 3, whose key hides the flag as well, and ends on frame 6.
    harness.step(4);
    EXPECT_TRUE(flag->isVisible()) << "the key of frame 6 applies";
}

TEST_F(ActionTimelineTest, NamedAnimationPlaysItsStretch) {
    ASSERT_TRUE(timeline->isAnimationInfoExists("outro"));
    EXPECT_EQ(timeline->getAnimationInfo("intro").endIndex, 4);
    timeline->play("outro", false);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    EXPECT_THAT(framesOver(6), ElementsAre(6, 7, 8, 9, 10, 10));
    // Checked before the looping play below, which reaches its own end frame and would add to the
    // count.
    EXPECT_EQ(lastFrameCalls, 1);

    timeline->play("intro", true);
    EXPECT_THAT(framesOver(6), ElementsAre(1, 2, 3, 4, 0, 1));

    // An unknown name is logged and otherwise ignored: the intro loop keeps its frame and goes on
    // playing.
    timeline->play("credits", false);
    EXPECT_TRUE(harness.logs().contains("no animation named 'credits'"));
    EXPECT_EQ(timeline->getCurrentFrame(), 1);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(ActionTimelineTest, LastFrameCallbackMayPlayAgain) {
    int rounds = 0;
    // Restarts on the first two calls and lets the third round end. Ticks 2 and 4 reach frame 2
    // but read 0, because the callback has already gone back to the start; tick 6 stays on 2.
    timeline->setLastFrameCallFunc([&] {
        if (++rounds < 3)
            timeline->gotoFrameAndPlay(0, 2, false);
    });
    timeline->gotoFrameAndPlay(0, 2, false);
    // A restart shows its start frame at once, within the tick that reached the end.
    EXPECT_THAT(framesOver(7), ElementsAre(1, 0, 1, 0, 1, 2, 2));
    EXPECT_EQ(rounds, 3);
}

TEST_F(ActionTimelineTest, LastFrameCallbackMayRemoveTheNode) {
    // Takes away the node that the timeline is running on, from inside the timeline's own step.
    // Nothing after the steps touches root or timeline.
    timeline->setLastFrameCallFunc([this] { root->removeFromParent(); });
    timeline->gotoFrameAndPlay(0, 1, false);
    harness.step(3);
    // One step from SetUp plus three here: the loop survived the removal in the first of them.
    EXPECT_EQ(harness.frame(), 4u);
}

TEST_F(ActionTimelineTest, FrameEventsFireWhenPlayingReachesThem) {
    std::vector<std::string> events;
    timeline->setFrameEventCallFunc(
        [&](const std::string& name, int frame) { events.push_back(name + "@" + std::to_string(frame)); });
    // Starts on the event's own frame. The ticks show 6, 5, 6, 5, so the event fires on the second
    // and fourth.
    timeline->gotoFrameAndPlay(5, 6, true);
    harness.step(4);
    EXPECT_THAT(events, ElementsAre("halfway@5", "halfway@5")) << "not at the start, once per round after";
}

TEST_F(ActionTimelineTest, PlayAskedBeforeRunningShowsWhenRun) {
    ActionTimeline* second = SceneReader::createTimeline("scene.csb");
    // No node is attached yet, so the request is kept and applied by runAction, which needs no
    // tick to show x = 30.
    second->gotoFrameAndPause(3);
    EXPECT_EQ(hero->getPosition(), Vec2(0, 0));
    root->runAction(second);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 30);
}

TEST_F(ActionTimelineTest, DoesNotReachIntoNestedFiles) {
    Node* innerHero = root->getChildByName("inner")->getChildByName("hero");
    ASSERT_NE(innerHero, nullptr);
    // Off the path of the hero track, which stays on y = 0, so a wrongly matched name would show
    // in the position.
    innerHero->setPosition(-5, -5);
    timeline->gotoFrameAndPause(10);
    EXPECT_EQ(hero->getPosition(), Vec2(100, 0));
    EXPECT_EQ(innerHero->getPosition(), Vec2(-5, -5));
}

TEST_F(ActionTimelineTest, MissingNodesAndBadFramesAreLogged) {
    // Renamed before the second timeline runs, because names are looked up under the node when
    // runAction binds the tracks.
    hero->setName("renamed");
    ActionTimeline* second = SceneReader::createTimeline("scene.csb");
    root->runAction(second);
    EXPECT_TRUE(harness.logs().contains("no node named 'hero' under 'Scene'"));
    second->gotoFrameAndPause(3);
    EXPECT_FALSE(flag->isVisible()) << "the other tracks still play";

    // An end frame past the duration is logged and replaced by the last frame, 10.
    second->gotoFrameAndPlay(4, 99, false);
    EXPECT_TRUE(harness.logs().contains("end frame 99 is outside 0 to 10"));
    EXPECT_EQ(second->getEndFrame(), 10);
}

TEST_F(ActionTimelineTest, CloneRunsOnAnotherNode) {
    Node* copy = SceneReader::createNode("scene.csb");
    root->getParent()->addChild(copy);
    // Cloned from a timeline already attached to root, yet the twin finds its nodes by name under
    // the node it is run on. At frame 5 its hero is at x = 50 while the first hero has not moved.
    ActionTimeline* twin = timeline->clone();
    copy->runAction(twin);
    twin->gotoFrameAndPause(5);
    EXPECT_EQ(copy->getChildByName("hero")->getPosition(), Vec2(50, 0));
    EXPECT_EQ(hero->getPosition(), Vec2(0, 0));
}

} // namespace
} // namespace kite
