// The campaign wave scheduler: launches by waiting time or on a clear screen, the countdown
// to the boss, broken levels, and the tutorial's shield and bomb steps.
#include "battle/waves/EnemyManager.h"

#include "battle/BattlefieldFixture.h"
#include "battle/planes/PlaneType.h"

#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"

#include <vector>

namespace {

class EnemyManagerTest : public BattlefieldTest {
protected:
    // The order matters: the formation entry is built from the plane's id, so the plane has to be
    // registered first.
    void SetUp() override {
        BattlefieldTest::SetUp();
        m_scene = runBareScene();
        m_plane = addQuietPlane();
        // Two planes parked far above the screen, flying slowly: they stay until retired.
        m_pair = addEntry(m_plane, PlaneType::kLine, addVmw(2, 24, 50, 500, 0, 0, 0, 0, 270, 0));
    }

    // The level is set before the scheduler joins the scene, so it is already known on the first
    // frame.
    EnemyManager* schedule(int tollgate) {
        EnemyManager* manager = EnemyManager::create();
        manager->setTollgate(tollgate);
        m_scene->addChild(manager, 3);
        return manager;
    }

    // Counts only formations still in the container, so an index shifts once an earlier one has
    // left.
    PlaneType* formation(EnemyManager* manager, size_t i) {
        return static_cast<PlaneType*>(manager->getContainer()->getChildren().at(i));
    }

    // Retires every plane of the formation, as if they had flown off.
    static void clear(PlaneType* formation) {
        for (EnemyPlane* plane : formation->getPlanes())
            formation->removePlane(plane->getPlane());
    }

    // Listens through the fixture's scene and counts into m_guides, which a test must set back to
    // 0 itself between two parts.
    void countGuideEvents() {
        auto* listener =
            kite::EventListenerCustom::create("guide", [this](kite::EventCustom*) { ++m_guides; });
        m_scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_scene);
    }

    kite::Scene* m_scene = nullptr;
    int m_plane = 0;
    int m_pair = 0;
    int m_guides = 0;
};

TEST_F(EnemyManagerTest, FirstFormationOnTheFirstFrameThenByWaitingTimeOrAClearScreen) {
    // 510 ms: 30 frames are 0.5 s, 31 frames 0.517 s.
    EnemyManager* manager = schedule(addTollgate({m_pair, m_pair, m_pair}, {5000, 510, 5000}));
    EXPECT_EQ(manager->getContainer()->getTag(), WaveScheduler::kContainerTag);
    EXPECT_EQ(manager->getContainer()->getLocalZOrder(), WaveScheduler::kContainerZ);
    // The first entry's own 5000 ms do not hold it back, because the screen is clear at the start.
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 1);
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 2);
    EXPECT_EQ(formation(manager, 0)->getLocalZOrder(), WaveScheduler::kFormationZ);

    harness().step(30);
    EXPECT_EQ(manager->getNextIndex(), 1) << "the second waits 510 ms with planes on screen";
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 2);

    clear(formation(manager, 0));
    clear(formation(manager, 1));
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 0);
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 3) << "a clear screen cuts the 5 s wait short";
    // Three formations of two planes make 6 spawned; the first two pairs were retired, so 2 are
    // left in play.
    EXPECT_EQ(manager->getFormationsLaunched(), 3);
    EXPECT_EQ(manager->getEnemiesSpawned(), 6);
    EXPECT_EQ(manager->getEnemiesInPlay(), 2);
}

TEST_F(EnemyManagerTest, ListEndsAfterA101FrameCountdownOnAClearScreen) {
    // Bosses are not in play yet: the list simply ends when the boss is due.
    const int empty = addEmptyEntry();
    // An entry without planes leaves the screen clear, so the countdown alone decides when the
    // boss is due.
    EnemyManager* manager = schedule(addTollgate({empty}, {1000}));
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 1);
    EXPECT_EQ(manager->getBossCountdown(), 1) << "counting starts in the frame of the last launch";
    // The launch frame already counted 1, so 99 more give 100, one short of the call. The next
    // frame makes it 101.
    harness().step(99);
    EXPECT_EQ(manager->getBossCountdown(), 100);
    EXPECT_FALSE(manager->isBossCalled());
    harness().step();
    EXPECT_TRUE(manager->isBossCalled());
    harness().step(10);
    EXPECT_EQ(manager->getBossCountdown(), 101) << "the scheduler is idle after the boss";
}

TEST_F(EnemyManagerTest, PlanesStillFlyingDelayTheBossWhileTheCountdownRuns) {
    EnemyManager* manager = schedule(addTollgate({m_pair}, {1000}));
    // The count goes on well past 101 while the pair is flying; only the call itself waits for a
    // clear screen.
    harness().step(150);
    EXPECT_EQ(manager->getBossCountdown(), 150);
    EXPECT_FALSE(manager->isBossCalled());
    clear(formation(manager, 0));
    // With the countdown long over, a single frame after the last plane is gone is enough.
    harness().step();
    EXPECT_TRUE(manager->isBossCalled());
}

TEST_F(EnemyManagerTest, LevelWhoseListsDifferHasNoEnemiesAndNoBoss) {
    // Two formations but one waiting time: the whole level is refused, rather than played as far
    // as the lists match.
    EnemyManager* manager = schedule(addTollgate({m_pair, m_pair}, {1000}));
    EXPECT_TRUE(logs().contains("must have the same non-zero length"));
    harness().step(200);
    EXPECT_EQ(manager->getFormationsLaunched(), 0);
    EXPECT_EQ(manager->getBossCountdown(), 0);
    EXPECT_FALSE(manager->isBossCalled());

    // An unknown level id is logged and gives a scheduler that launches nothing.
    EnemyManager* none = schedule(100000);
    EXPECT_TRUE(logs().contains("config/Tollgate.json has no record 100000"));
    harness().step(5);
    EXPECT_EQ(none->getFormationsLaunched(), 0);
}

TEST_F(EnemyManagerTest, BrokenEntryIsLoggedAndSkipped) {
    EnemyManager* manager = schedule(addTollgate({100000, m_pair}, {1000, 1000}));
    harness().step();
    EXPECT_TRUE(logs().contains("lists formation 100000"));
    // The broken entry uses up its turn and one frame, but does not count as a launch: after two
    // frames the index is 2 and the launches are 1.
    EXPECT_EQ(manager->getNextIndex(), 1);
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 2) << "the screen is still clear";
    EXPECT_EQ(manager->getFormationsLaunched(), 1);
}

TEST_F(EnemyManagerTest, TutorialGivesABombAtTheTenthLaunchAndAShieldAfterTheFifth) {
    countGuideEvents();
    // Twelve uses of one empty entry keep the screen clear, so one entry is launched per frame and
    // frame numbers equal launch numbers.
    std::vector<int> entries(12, addEmptyEntry());
    const int level = addTollgate(entries, std::vector<int>(12, 1000));

    // Guide index 7 leads to the bomb step, 6 further down to the shield step; each is set before
    // its scheduler starts.
    data()->setGuideIndex(7);
    const int bombs = data()->getBomb();
    EnemyManager* manager = schedule(level);
    harness().step(9);
    EXPECT_EQ(m_guides, 0);
    // The tenth frame is the tenth launch: the bomb is added and the guide event sent in that same
    // frame.
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 10);
    EXPECT_EQ(m_guides, 1);
    EXPECT_EQ(data()->getBomb(), bombs + 1);
    EXPECT_EQ(data()->getItemPt(), kite::Vec2(420, 50));

    m_guides = 0;
    data()->setGuideIndex(6);
    const int shields = data()->getShield();
    schedule(level);
    harness().step(5);
    EXPECT_EQ(m_guides, 0);
    // The fifth launch only starts a wait. 179 frames are about 2.98 s, and two more pass the 3 s.
    harness().step(179);
    EXPECT_EQ(m_guides, 0) << "the shield step waits 3 s";
    harness().step(2);
    EXPECT_EQ(m_guides, 1);
    EXPECT_EQ(data()->getShield(), shields + 1);
    EXPECT_EQ(data()->getItemPt(), kite::Vec2(60, 50));
}

TEST_F(EnemyManagerTest, PackagedFirstLevelLaunchesItsWholeListInOrder) {
    EnemyManager* manager = schedule(1);
    const size_t listed = g_tollgate.front().plane_form_id.size();
    // Finished formations leave the container, so each is noted in the frame it arrives (the newest
    // is the last child).
    std::vector<int> launchedKinds;
    // Ends when the index reaches the end of the list, or after 7200 frames, two minutes of play,
    // so a stuck level fails the checks below instead of hanging.
    for (int frame = 0; frame < 60 * 120 && static_cast<size_t>(manager->getNextIndex()) < listed; ++frame) {
        harness().step();
        // The launch counter has moved ahead of the notes, so the last child is the formation that
        // has just arrived. This works because at most one is launched per frame.
        if (launchedKinds.size() < static_cast<size_t>(manager->getFormationsLaunched()))
            launchedKinds.push_back(
                static_cast<PlaneType*>(manager->getContainer()->getChildren().back())->getFormationType());
    }
    EXPECT_EQ(static_cast<size_t>(manager->getFormationsLaunched()), listed);
    ASSERT_EQ(launchedKinds.size(), listed);
    for (size_t i = 0; i < listed; ++i) {
        // Formation ids count from 1 and the table from 0, so id 1 is found at index 0.
        const PlaneFormation& entry =
            g_planeFormation[static_cast<size_t>(g_tollgate.front().plane_form_id[i] - 1)];
        EXPECT_EQ(launchedKinds[i], entry.formation_type) << "entry " << i;
    }
}

} // namespace
