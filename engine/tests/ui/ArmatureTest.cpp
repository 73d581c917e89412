// Armatures from registered files: bones built in their rest pose, the first animation
// played with its own loop setting, and the errors of unknown names and broken files.
#include "kite/Armature.h"

#include "UiTestFiles.h"

#include "kite/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite {
namespace {

using ::testing::ElementsAre;

// The tests lean on these numbers: "arm" hangs under "body", "spark" has no picture and starts at
// opacity 0, and of the two animations just "idle" carries a loop flag. With lengths of 4 and 2
// frames, a few steps run past the end of either one.
const char* kFigure = R"({"format": "kite-armature", "version": 1, "armatures": [{
  "name": "NewAnimation",
  "bones": [
    {"name": "body", "picture": {"file": "intro/body.png"}, "position": [0, 10]},
    {"name": "arm", "parent": "body", "picture": {"file": "intro/arm.png"}, "position": [20, 5],
     "anchor": [0, 0.5], "rotation": 10, "z": 2},
    {"name": "spark", "position": [0, 0], "opacity": 0}],
  "animations": [
    {"name": "wave", "duration": 4, "tracks": [
      {"bone": "arm", "property": "rotation",
       "frames": [{"frame": 0, "value": 0}, {"frame": 4, "value": 40}]},
      {"bone": "spark", "property": "opacity", "frames": [{"frame": 2, "value": 255, "tween": false}]}]},
    {"name": "idle", "duration": 2, "loop": true, "tracks": [
      {"bone": "body", "property": "position",
       "frames": [{"frame": 0, "value": [0, 10]}, {"frame": 2, "value": [0, 14]}]}]}]
}]})";

class ArmatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.picture("intro/body.png", 30, 40);
        files.picture("intro/arm.png", 20, 6);
        files.write("NewAnimation.ExportJson", kFigure);
        scene = Scene::create();
        harness.run(scene);
        harness.step();
    }

    // Registering the file and building the armature are separate steps, and the second needs the
    // first. EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // with a result can't do. A failed build therefore comes back as null, and callers assert on
    // it before going on.
    Armature* addFigure() {
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("NewAnimation.ExportJson"));
        // The name looked up is the "name" inside the file, not the file's own name; here the two
        // happen to match.
        Armature* armature = Armature::create("NewAnimation");
        if (armature)
            scene->addChild(armature, 1, 1);
        return armature;
    }

    testing::Harness harness;
    // Built from the harness's data directory, so `harness` has to stay declared above it: members
    // are initialised in order of declaration.
    testing::UiFiles files{harness.dataDir()};
    Scene* scene = nullptr;
};

TEST_F(ArmatureTest, BonesStandInTheirRestPose) {
    Armature* armature = addFigure();
    ASSERT_NE(armature, nullptr);
    Node* body = armature->getBone("body");
    Node* arm = armature->getBone("arm");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(arm, nullptr);
    // Bones nest as nodes do, so the arm's (20, 5) below is an offset within the body, not within
    // the armature.
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(body->getParent(), armature);
    // The file gives no size for this bone; 30 x 40 is the size of its picture, written in SetUp.
    EXPECT_EQ(body->getContentSize(), Size(30, 40));
    EXPECT_EQ(arm->getPosition(), Vec2(20, 5));
    EXPECT_EQ(arm->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(arm->getRotation(), 10);
    EXPECT_EQ(arm->getLocalZOrder(), 2);
    EXPECT_EQ(armature->getBone("spark")->getOpacity(), 0);
    EXPECT_EQ(armature->getAnimation()->getMovementCount(), 2);
}

TEST_F(ArmatureTest, FirstAnimationPlaysOnceAndCanBeHidden) {
    Armature* armature = addFigure();
    ASSERT_NE(armature, nullptr);
    std::vector<std::string> events;
    // Installed before playing, or the "start" event would be missed. The events land in a local
    // vector captured by reference.
    armature->getAnimation()->setMovementEventCallFunc(
        [&](Armature*, ArmatureAnimation::MovementEventType type, const std::string& id) {
            // Indexed by the enum's value, so the order here must match the enum: start 0,
            // complete 1, loop 2.
            const char* names[] = {"start", "complete", "loop"};
            events.push_back(std::string(names[static_cast<int>(type)]) + ":" + id);
        });
    // Index 0 is the first animation listed in the file, "wave".
    armature->getAnimation()->playWithIndex(0);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "wave");
    Node* arm = armature->getBone("arm");
    // The arm rests at 10 degrees; the track's first key replaces that with 0 before a single step
    // has run.
    EXPECT_FLOAT_EQ(arm->getRotation(), 0) << "frame 0 shows at once";
    // Halfway through the 4 frames the tweened rotation is 40 * 2 / 4 = 20. The spark's key at
    // frame 2 has "tween" off, so its opacity jumps from 0 to 255 there.
    harness.step(2);
    EXPECT_FLOAT_EQ(arm->getRotation(), 20);
    EXPECT_EQ(armature->getBone("spark")->getOpacity(), 255);
    // Six frames in all, past the length of 4. "wave" has no loop flag, so it stops and holds its
    // last key, 40.
    harness.step(4);
    EXPECT_FLOAT_EQ(arm->getRotation(), 40);
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_THAT(events, ElementsAre("start:wave", "complete:wave"));

    armature->setVisible(false);
    harness.step();
    EXPECT_FALSE(armature->isVisible());
}

TEST_F(ArmatureTest, LoopSettingComesFromTheFileUnlessGiven) {
    Armature* armature = addFigure();
    ASSERT_NE(armature, nullptr);
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play("idle");
    // Six frames are three times the length of "idle", so a single pass would have ended by now.
    harness.step(6);
    EXPECT_TRUE(animation->isPlaying()) << "idle loops by its own setting";
    // A third argument of 0 overrides the file's "loop": true, and 1 further down forces looping
    // on "wave", which has no such flag.
    animation->play("idle", -1, 0);
    harness.step(6);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_EQ(armature->getBone("body")->getPosition(), Vec2(0, 14));
    // "wave" has no track for the body. Its return from (0, 14) to (0, 10) can thus come just from
    // the reset to the rest pose that a new play makes.
    animation->play("wave", -1, 1);
    EXPECT_EQ(armature->getBone("body")->getPosition(), Vec2(0, 10))
        << "a new play starts from the rest pose";
    harness.step(10);
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(ArmatureTest, UnknownNamesAreLogged) {
    Armature* armature = addFigure();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(Armature::create("Nobody"), nullptr);
    EXPECT_TRUE(harness.logs().contains("no armature 'Nobody'"));
    // Neither an unknown name nor an index past the two animations starts anything; both calls
    // just log.
    armature->getAnimation()->play("dance");
    armature->getAnimation()->playWithIndex(5);
    EXPECT_TRUE(harness.logs().contains("no animation 'dance'"));
    EXPECT_TRUE(harness.logs().contains("no index 5"));
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, BrokenFilesAreReportedWithFileAndPlace) {
    struct Case {
        const char* name;
        std::string text;
        std::string fragment;
    };
    // Leaves the bones array, the armature, the list and the outer object open. Each case that
    // uses it has to close them, in the shortest form with "]}]}".
    const std::string head =
        R"({"format": "kite-armature", "version": 1, "armatures": [{"name": "A", "bones": [)";
    const Case cases[] = {
        {"missing file", "", "cannot open"},
        {"parent after child", head + R"({"name": "b", "parent": "c"}, {"name": "c"}]}]})",
         "armature 'A': bones[0]: 'parent' 'c' is not a bone listed before this one"},
        {"track on no bone", head + R"({"name": "b"}], "animations": [{"name": "x", "duration": 1, "tracks": [
           {"bone": "z", "property": "rotation", "frames": [{"frame": 0, "value": 1}]}]}]}]})",
         "animations[0]: tracks[0]: no bone named 'z'"},
        {"property armatures lack",
         head + R"({"name": "b"}], "animations": [{"name": "x", "duration": 1, "tracks": [
           {"bone": "b", "property": "color", "frames": [{"frame": 0, "value": [1, 2, 3]}]}]}]}]})",
         "'color' is not one of position, rotation, scale, opacity"},
        {"missing picture", head + R"({"name": "b", "picture": {"file": "intro/none.png"}}]}]})",
         "intro/none.png"},
    };
    for (const Case& c : cases) {
        // All cases share one file name, so the last case's file goes first; an empty text then
        // really means a missing file.
        std::remove((files.root() + "bad.ExportJson").c_str());
        if (!c.text.empty())
            files.write("bad.ExportJson", c.text);
        // Drops what earlier cases registered. Otherwise an armature "A" from one of them could be
        // found and built in place of the broken one.
        ArmatureDataManager::destroyInstance();
        std::vector<std::string> problems = ArmatureDataManager::check("bad.ExportJson", true);
        std::string joined;
        for (const std::string& problem : problems)
            joined += problem + "\n";
        EXPECT_NE(joined.find("bad.ExportJson"), std::string::npos) << c.name << "\n" << joined;
        EXPECT_NE(joined.find(c.fragment), std::string::npos) << c.name << "\n" << joined;
        // Cleared so that the log check below sees what loading writes, not what an earlier case
        // left.
        harness.logs().clear();
        // A fault may show when the file is registered or not until the armature is built. Either
        // will do, as long as no armature results and the log names the fault.
        bool registered = ArmatureDataManager::getInstance()->addArmatureFileInfo("bad.ExportJson");
        bool built = registered && Armature::create("A") != nullptr;
        EXPECT_FALSE(built) << c.name;
        EXPECT_TRUE(harness.logs().contains(c.fragment)) << c.name;
    }
}

} // namespace
} // namespace kite
