// The mission map through touches: which levels open and which veils lift at each clear
// count, taps on open and locked levels, dragging and paging up to both edges, centring
// on entry, the boss preview and the start.
#include "ui/MissionSceneNew.h"

#include "data/ConfigTables.h"
#include "data/GlobalSizes.h"
#include "ui/FrontEndFixture.h"
#include "ui/LoadScene.h"
#include "ui/MenuScene.h"
#include "ui/PlaneChosenScene.h"

#include "kite/RefPtr.h"

#include <cmath>

namespace {

// The map node holds the levels, locks and veils as named children, and scrolling is its x
// position: 0 at the left edge, leftmostX() at the right one. The helpers need a running map
// scene.
class MissionSceneNewTest : public FrontEndTest {
protected:
    explicit MissionSceneNewTest(float pixelsHigh = 800) : FrontEndTest(pixelsHigh) {}
    MissionSceneNew* map() const { return screen<MissionSceneNew>(); }
    float mapX() const { return map()->getMap()->getPositionX(); }
    // The x at which the map's right end meets the view's right end, cut to a whole number. A map
    // 2000 wide in a view 480 wide would give -1520.
    float leftmostX() const {
        return std::trunc(g_visibleSize.width - map()->getMap()->getContentSize().width);
    }
    kite::Node* level(int number) const {
        return map()->getMap()->getChildByName("t" + std::to_string(number));
    }
    // A level's place on the screen.
    kite::Vec2 onScreen(int number) const {
        // The result holds only for the current scroll position, so ask again after the map has
        // moved.
        kite::Node* node = level(number);
        return map()->getMap()->convertToWorldSpace(node->getPosition());
    }
    // The clear count goes into the profile before launch. A current level can be chosen only
    // afterwards, and since the map centres on entry, a second map scene is then built to pick it
    // up. Callers wrap this in ASSERT_NO_FATAL_FAILURE, as a failed assertion here leaves only
    // this function.
    void startAtMap(int clearCount, int currentLevel = 0) {
        saveProfile({{"clearCount", clearCount}});
        ASSERT_NO_FATAL_FAILURE(launch("map"));
        ASSERT_NE(map(), nullptr);
        if (currentLevel > 0) {
            DataManager::getInstance()->setTollgate(currentLevel);
            kite::Director::getInstance()->replaceScene(MissionSceneNew::createScene());
            m_harness.step(1);
        }
    }
    // Sets the position directly, without the edge limits that drags and arrows obey.
    void scrollTo(float x) { map()->getMap()->setPositionX(x); }
};

// veil1 and veil2 are true while the veil still covers the map.
struct UnlockCase {
    int clearCount;
    bool veil1, veil2;
};

class MissionUnlockTest : public MissionSceneNewTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MissionUnlockTest, LevelsUpToTheClearCountAreOpenAndTheVeilsLift) {
    const UnlockCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startAtMap(c.clearCount));
    EXPECT_EQ(DataManager::getInstance()->getSceneID(), kSceneMission);
    kite::Node* veils = map()->getMap();
    EXPECT_EQ(veils->getChildByName("mimu1")->isVisible(), c.veil1);
    EXPECT_EQ(veils->getChildByName("mimu2")->isVisible(), c.veil2);
    for (int number = 1; number <= static_cast<int>(g_tollgate.size()); ++number) {
        const std::string suffix = std::to_string(number);
        // Level numbers start at 1, so one level beyond the cleared ones is open: with 4 cleared,
        // levels 1 to 5 are open and 6 is locked.
        const bool open = number - 1 <= c.clearCount;
        EXPECT_EQ(veils->getChildByName("suo" + suffix)->isVisible(), !open) << "level " << number;
        EXPECT_EQ(veils->getChildByName("name" + suffix)->isVisible(), open) << "level " << number;
    }
}

// The counts sit on both sides of each change: the first veil lifts between 4 and 5, the second
// between 9 and 10.
INSTANTIATE_TEST_SUITE_P(ClearCounts, MissionUnlockTest,
                         ::testing::Values(UnlockCase{0, true, true}, UnlockCase{4, true, true},
                                           UnlockCase{5, false, true}, UnlockCase{9, false, true},
                                           UnlockCase{10, false, false}),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) {
                             return "Cleared" + std::to_string(info.param.clearCount);
                         });

TEST_F(MissionSceneNewTest, EntryCentresTheCurrentLevelWithinTheMapsEdges) {
    ASSERT_NO_FATAL_FAILURE(startAtMap(11, 6));
    kite::Node* anchor = map()->getMap()->getChildByName("xz6");
    // The x that puts the anchor in the middle of the view, then held between the two edges. In a
    // view 480 wide, an anchor at 1000 gives 240 - 1000 = -760, while one at 100 gives 140 and is
    // held at 0.
    float expected = std::min(0.0f, std::trunc(g_visibleSize.width / 2 - anchor->getPositionX()));
    expected = std::max(expected, leftmostX());
    EXPECT_EQ(mapX(), expected);
    EXPECT_EQ(map()->getMarker()->getPosition(), anchor->getPosition());
    // Selected positions count from 0, so level 6 is 5.
    EXPECT_EQ(map()->getSelectedPosition(), 5);
}

TEST_F(MissionSceneNewTest, ALockedLevelLetsTheFingerDragTheMapAndOpenLevelsSelect) {
    ASSERT_NO_FATAL_FAILURE(startAtMap(0));
    EXPECT_EQ(mapX(), 0) << "level 1 sits in the map's left part";
    // A locked level: nothing is selected and the finger drags the map.
    kite::Vec2 locked = onScreen(2);
    m_harness.touchDown(locked);
    m_harness.touchMove(locked + kite::Vec2(-60, 15));
    m_harness.touchUp(locked + kite::Vec2(-60, 15));
    m_harness.step(1);
    EXPECT_EQ(mapX(), -60) << "only the horizontal part moves it";
    EXPECT_EQ(DataManager::getInstance()->getTollgateIndex(), 1);
    EXPECT_EQ(map()->getSelectedPosition(), 0);

    // An open level is tapped, not dragged.
    m_harness.touchDown(onScreen(1));
    m_harness.touchMove(onScreen(1) + kite::Vec2(-40, 0));
    // The finger lifts where it went down, so the level takes this as a tap in spite of the move
    // between.
    m_harness.touchUp(onScreen(1));
    EXPECT_EQ(mapX(), -60);
    // 0.5 s is 30 frames: after 29 the map is still there, after 31 the loading scene runs.
    m_harness.step(29);
    EXPECT_NE(map(), nullptr) << "a tap on the selected level starts it 0.5 s later";
    m_harness.step(2);
    EXPECT_NE(screen<LoadScene>(), nullptr);
}

TEST_F(MissionSceneNewTest, SelectingAnotherOpenLevelMovesTheMarkerAndReplacesTheBoss) {
    ASSERT_NO_FATAL_FAILURE(startAtMap(3));
    // Keeping the first boss alive makes both later checks valid: a new node cannot reuse its
    // address, and its parent can still be read.
    kite::RefPtr<kite::Node> firstBoss(map()->getBossHolder()->getChildren().at(0));
    m_harness.tap(onScreen(2));
    m_harness.step(1);
    EXPECT_EQ(DataManager::getInstance()->getTollgateIndex(), 2);
    EXPECT_EQ(map()->getSelectedPosition(), 1);
    EXPECT_EQ(map()->getMarker()->getPosition(), map()->getMap()->getChildByName("xz2")->getPosition());
    ASSERT_EQ(map()->getBossHolder()->getChildrenCount(), 1u);
    EXPECT_NE(map()->getBossHolder()->getChildren().at(0), firstBoss.get());
    EXPECT_EQ(firstBoss->getParent(), nullptr) << "the first level's boss is gone";
    EXPECT_EQ(map()->getBossHolder()->getScale(), 0.65f);
    // Longer than the 30 frames after which a tap on an already selected level would start it.
    m_harness.step(40);
    EXPECT_NE(map(), nullptr) << "a first tap only selects";
    tapAndStep("Button_start");
    EXPECT_NE(screen<LoadScene>(), nullptr) << "the start button starts at once";
}

TEST_F(MissionSceneNewTest, ArrowsStopAtBothEdges) {
    ASSERT_NO_FATAL_FAILURE(startAtMap(12));
    scrollTo(-100);
    // An arrow moves the map by 240, so -100 would become 140 and is stopped at 0. The 31 frames
    // cover the tap and the half second after it.
    tapAndStep("Button_left", 31);
    EXPECT_EQ(mapX(), 0) << "not 140";
    tapAndStep("Button_right", 31);
    EXPECT_EQ(mapX(), -240);
    // Only 100 from the right edge, so a full step of 240 would overshoot by 140.
    scrollTo(leftmostX() + 100);
    tapAndStep("Button_right", 31);
    EXPECT_EQ(mapX(), leftmostX());
}

TEST_F(MissionSceneNewTest, DragsStopAtBothEdges) {
    ASSERT_NO_FATAL_FAILURE(startAtMap(0));
    // Level 3 is locked, so a finger on it drags the map.
    scrollTo(-30);
    // Read after the scroll, since the level's place on the screen moves with the map.
    kite::Vec2 from = onScreen(3);
    m_harness.drag(from, from + kite::Vec2(300, 0), 5);
    EXPECT_EQ(mapX(), 0);
    scrollTo(leftmostX() + 30);
    from = onScreen(3);
    // The finger travels 300 with only 30 left to the edge, so the map must stop 270 short of the
    // full drag.
    m_harness.drag(from, from + kite::Vec2(-300, 0), 5);
    EXPECT_EQ(mapX(), leftmostX());
}

TEST_F(MissionSceneNewTest, BackAndTheBackKeyLeaveForTheHeroSelection) {
    ASSERT_NO_FATAL_FAILURE(startAtMap(0));
    m_ui.pressBack();
    m_harness.step(1);
    EXPECT_NE(screen<PlaneChosenScene>(), nullptr);
    // The hero selection's start button leads back to the map, which lets the on-screen back
    // button be tried in the same run.
    tapAndStep("Button_start");
    ASSERT_NE(map(), nullptr);
    tapAndStep("Button_back");
    EXPECT_NE(screen<PlaneChosenScene>(), nullptr);
}

} // namespace
