// The hero selection through touches: the carousel and its wrap-around, the swipe band and
// its threshold, the preview firing at raised power, and the ways out.
#include "ui/PlaneChosenScene.h"

#include "ui/FrontEndFixture.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/StrongScene.h"

#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"

namespace {

// Drives the hero carousel by taps, drags and frame steps, and reads the result from the scene,
// from DataManager and from the store. The tests start in enterWithHero, which stores a hero
// before launching, so the scene opens on that plane. Heroes count from 1 in the profile and
// planes from 0 in the scene, so hero 3 is plane 2. hero() looks the screen up anew at each call,
// which lets a test leave the scene and come back without holding an old pointer. Frame counts
// carry the timing: 60 steps are one second.
class PlaneChosenSceneTest : public FrontEndTest {
protected:
    PlaneChosenScene* hero() const { return screen<PlaneChosenScene>(); }
    // The ASSERT in here ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void enterWithHero(int heroIndex) {
        saveProfile({{"heroIndex", heroIndex}});
        launch("hero");
        ASSERT_NE(hero(), nullptr);
    }
    int powerUps() const { return m_powerUps; }
    // Counts from the call onwards, so it is called straight after entry, before the frames in
    // which the raises fall.
    void countPowerUps() {
        kite::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "power_up", [this](kite::EventCustom*) { ++m_powerUps; });
    }
    int m_powerUps = 0;
};

TEST_F(PlaneChosenSceneTest, EntryCentresTheChosenPlaneBetweenTheOtherTwo) {
    ASSERT_NO_FATAL_FAILURE(enterWithHero(3));
    EXPECT_EQ(DataManager::getInstance()->getSceneID(), kScenePlaneChosen);
    EXPECT_EQ(hero()->getCurrentPlane(), 2);
    EXPECT_EQ(hero()->getPicture(2)->getPosition(), kite::Vec2(0, 0));
    // Neighbours wrap as well: after plane 2 comes (2 + 1) % 3 = 0, on the right, which leaves
    // plane 1 on the left.
    EXPECT_EQ(hero()->getPicture(0)->getPositionX(), 100) << "the next plane to the right";
    EXPECT_EQ(hero()->getPicture(1)->getPositionX(), -100) << "the previous one to the left";
    EXPECT_EQ(hero()->getPicture(2)->getOpacity(), 255);
    EXPECT_EQ(hero()->getPicture(0)->getOpacity(), 50);
    EXPECT_TRUE(m_ui.isShown("name3"));
    EXPECT_FALSE(m_ui.isShown("name1"));
    EXPECT_TRUE(m_ui.isShown("gongji3"));
    EXPECT_FALSE(m_ui.isShown("gongji2"));
}

TEST_F(PlaneChosenSceneTest, TheArrowsWrapAroundAndChooseAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enterWithHero(3));
    tapAndStep("Button_right", 15);
    EXPECT_EQ(hero()->getCurrentPlane(), 0) << "right on the third plane wraps to the first";
    EXPECT_EQ(DataManager::getInstance()->getHeroIndex(), 1);
    EXPECT_EQ(hero()->getPicture(0)->getPositionX(), 0);
    // Two steps left from plane 0 go through 2 to 1; the next two go through 0 and wrap to 2
    // again.
    tapAndStep("Button_left", 15);
    tapAndStep("Button_left", 15);
    EXPECT_EQ(hero()->getCurrentPlane(), 1);
    EXPECT_EQ(DataManager::getInstance()->getHeroIndex(), 2);
    tapAndStep("Button_left", 15);
    tapAndStep("Button_left", 15);
    EXPECT_EQ(hero()->getCurrentPlane(), 2) << "left on the first plane wraps to the third";
    EXPECT_EQ(hero()->getPicture(2)->getOpacity(), 255);
}

TEST_F(PlaneChosenSceneTest, ASwipeInTheBandChangesThePlaneOncePerTouch) {
    ASSERT_NO_FATAL_FAILURE(enterWithHero(1));
    struct Case {
        float y;
        float dx;
        int moves;
        int expected; // The plane after the touch, from plane 0.
    };
    // Each row sends its moves of dx within one touch. The last row travels 30 * 0.9 = 27 units,
    // more than the 11 that suffice in the first, and still changes nothing, because small events
    // are not added up.
    const Case cases[] = {
        {200, 11, 1, 2},                      // Right: the previous plane.
        {200, -11, 1, 1},                     // Left: the next plane.
        {200, 60, 6, 2},                      // A long drag still changes once.
        {350, 40, 4, 0},                      // Above the band.
        {100, 40, 4, 0},                      // Its edges do not count.
        {300, 40, 4, 0},  {200, 0.9f, 30, 0}, // Each event under a unit: the sum never grows.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y) + ", dx " + std::to_string(c.dx));
        // The last case may have left another plane in front. Right goes round all three, so at
        // most two taps lead back to plane 0.
        while (hero()->getCurrentPlane() != 0)
            tapAndStep("Button_right", 15);
        kite::Vec2 at(240, c.y);
        m_harness.touchDown(at);
        for (int i = 0; i < c.moves; ++i) {
            at.x += c.dx;
            m_harness.touchMove(at);
        }
        m_harness.touchUp(at);
        m_harness.step(15);
        EXPECT_EQ(hero()->getCurrentPlane(), c.expected);
    }
}

TEST_F(PlaneChosenSceneTest, ThePreviewRaisesItsPowerFourTimesAndAChangeStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(enterWithHero(1));
    countPowerUps();
    // Four raises 0.2 s apart need 0.8 s, or 48 frames; the rest of the second would show one too
    // many.
    m_harness.step(60);
    EXPECT_EQ(powerUps(), 4) << "four raises, a fifth of a second apart";
    ASSERT_NE(hero()->getPreview(), nullptr);
    EXPECT_GT(HeroPlane::getInstance()->getPowerLevel(), 1) << "the preview fires its raised pattern";
    // The listener stays registered, so only the count goes back to zero for the second part.
    m_powerUps = 0;
    tapAndStep("Button_right", 6);
    tapAndStep("Button_right", 1); // Within 0.2 s of the first change.
    // By now 6 + 1 + 10 = 17 frames have passed since the first change, enough for its raise at
    // frame 12, but only 11 since the second. A count of zero therefore proves that the first
    // sequence was cancelled and not left running beside the new one.
    m_harness.step(10);
    EXPECT_EQ(powerUps(), 0) << "the sequence restarted with the newest plane";
    m_harness.step(50);
    EXPECT_EQ(powerUps(), 4);
    // HeroPlane is reached through a single instance, so after two changes it has to be the plane
    // that now stands beside the preview.
    EXPECT_EQ(HeroPlane::getInstance()->getParent(), hero()->getPreview()->getParent());
}

TEST_F(PlaneChosenSceneTest, StartSavesAndOpensTheMapUpgradesAndBackLeave) {
    ASSERT_NO_FATAL_FAILURE(enterWithHero(1));
    // Left from plane 0 wraps to plane 2, which is hero 3, the value looked for in the store
    // below.
    tapAndStep("Button_left", 15);
    tapAndStep("Button_start");
    EXPECT_NE(screen<MissionSceneNew>(), nullptr);
    // Dropping the instance makes the next getInstance read the store again, so a value held only
    // in memory would not pass.
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("heroIndex", 0), 3) << "saved by start";

    m_ui.pressBack();
    m_harness.step(1);
    ASSERT_NE(hero(), nullptr);
    tapAndStep("Button_strong");
    EXPECT_NE(screen<StrongScene>(), nullptr);
    tapAndStep("Button_back");
    ASSERT_NE(hero(), nullptr) << "upgrades return to the hero selection";
    tapAndStep("Button_back");
    EXPECT_NE(screen<MenuScene>(), nullptr);
}

} // namespace
