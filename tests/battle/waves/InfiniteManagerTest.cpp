// The endless wave scheduler: the list repeats as waves once the screen is clear, and each
// wave raises the wave count.
#include "battle/waves/InfiniteManager.h"

#include "battle/BattlefieldFixture.h"
#include "battle/planes/PlaneType.h"

namespace {

class InfiniteManagerTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        m_scene = runBareScene();
        m_plane = addQuietPlane();
    }

    // Makes the endless list `entries`, waiting `intervalsMs`.
    static void useEndlessList(const std::vector<int>& entries, const std::vector<int>& intervalsMs) {
        // Only the first endless record is rewritten, so the table must already hold one. The two
        // lists are paired by position and need equal lengths, or `create` refuses the record.
        g_tollgateInfi.front().plane_form_id = entries;
        g_tollgateInfi.front().form_interval = intervalsMs;
    }

    InfiniteManager* schedule() {
        InfiniteManager* manager = InfiniteManager::create();
        // `create` returns null for a bad record. Passing that null on lets a test check the
        // refusal.
        if (manager)
            m_scene->addChild(manager, 3);
        return manager;
    }

    kite::Scene* m_scene = nullptr;
    int m_plane = 0;
};

TEST_F(InfiniteManagerTest, AClearScreenAfterTheLastEntryStartsTheNextWave) {
    const int empty = addEmptyEntry();
    useEndlessList({empty, empty}, {1000, 1000});
    data()->setWaveCount(0);
    InfiniteManager* manager = schedule();
    ASSERT_NE(manager, nullptr);
    // Both entries launch in two frames despite their 1000 ms intervals, because empty entries
    // leave nothing on screen to wait for. The wave is not counted yet.
    harness().step(2);
    EXPECT_EQ(manager->getNextIndex(), 2);
    EXPECT_EQ(data()->getWaveCount(), 0);
    // The third frame only closes the wave: the index returns to 0 and the count rises, but
    // nothing launches.
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 0) << "the wave is over";
    EXPECT_EQ(data()->getWaveCount(), 1);
    harness().step();
    EXPECT_EQ(manager->getNextIndex(), 1) << "the next wave starts on the next frame";
    // Frame 5 launches the second entry and frame 6 closes the wave. That makes two waves of two
    // entries, hence four launches.
    harness().step(2);
    EXPECT_EQ(data()->getWaveCount(), 2);
    EXPECT_EQ(manager->getFormationsLaunched(), 4);
}

TEST_F(InfiniteManagerTest, PlanesOnScreenHoldTheNextWave) {
    const int slowPair = addEntry(m_plane, PlaneType::kLine, addVmw(2, 24, 50, 500, 0, 0, 0, 0, 270, 0));
    useEndlessList({slowPair}, {500});
    data()->setWaveCount(0);
    InfiniteManager* manager = schedule();
    // 300 frames are five seconds at 60 frames a second, ten times the 500 ms interval, so only
    // the living planes can be holding the wave back.
    harness().step(300);
    EXPECT_EQ(manager->getNextIndex(), 1);
    EXPECT_EQ(data()->getWaveCount(), 0);
    auto* formation = static_cast<PlaneType*>(manager->getContainer()->getChildren().at(0));
    for (EnemyPlane* plane : formation->getPlanes())
        formation->removePlane(plane->getPlane());
    // With both planes retired, one frame closes the wave and the next launches the entry again.
    harness().step();
    EXPECT_EQ(data()->getWaveCount(), 1);
    harness().step();
    EXPECT_EQ(manager->getFormationsLaunched(), 2);
}

TEST_F(InfiniteManagerTest, LaterWavesBringTougherPlanes) {
    const int single = addEntry(m_plane, PlaneType::kLine, addVmw(1, 24, 50, 500, 0, 0, 0, 0, 270, 0));
    useEndlessList({single}, {500});
    data()->setWaveCount(0);
    InfiniteManager* manager = schedule();
    harness().step();
    // The lookup runs afresh on each call, so an index means the container's children at that
    // moment.
    auto formationAt = [&](size_t i) {
        return static_cast<PlaneType*>(manager->getContainer()->getChildren().at(i));
    };
    EXPECT_EQ(formationAt(0)->getPlanes().at(0)->getHP(), 100);
    formationAt(0)->removePlane(formationAt(0)->getPlanes().at(0)->getPlane());
    // One frame closes the wave and the next launches the tougher one. The first formation is
    // still in the container, so the new one is child 1.
    harness().step(2);
    ASSERT_EQ(data()->getWaveCount(), 1);
    // `hp_ratio_wave` is a percentage of the base 100 HP: a ratio of 120 would give 100 * 120 /
    // 100 = 120.
    EXPECT_EQ(formationAt(1)->getPlanes().at(0)->getHP(), 100 * data()->getPara().hp_ratio_wave / 100);
}

TEST_F(InfiniteManagerTest, EndlessListMustHaveMatchingLists) {
    // Two entries against one interval: the scheduler is refused and the log names the file and
    // record.
    useEndlessList({1, 2}, {1000});
    EXPECT_EQ(schedule(), nullptr);
    EXPECT_TRUE(logs().contains("config/TollgateInfi.json record 1"));
    g_tollgateInfi.clear();
    EXPECT_EQ(schedule(), nullptr);
    EXPECT_TRUE(logs().contains("config/TollgateInfi.json has no record 1"));
}

} // namespace
