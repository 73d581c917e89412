// Finished formations leave the wave container, so an endless battle does not keep every plane
// it ever launched; the battle's figures still count them.
#include "battle/waves/EnemyManager.h"

#include "battle/BattlefieldFixture.h"
#include "battle/planes/PlaneType.h"

#include "kite/Node.h"
#include "kite/RefPtr.h"

#include <string>

namespace {

// One second's worth of frames, the longest a finished formation may wait for its sweep.
constexpr int kFramesPerSweep = 60;

class WaveSchedulerSweepTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        m_scene = runBareScene();
        // Two planes parked far above the screen, flying slowly: they stay until retired.
        m_pair = addEntry(addQuietPlane(), PlaneType::kLine, addVmw(2, 24, 50, 500, 0, 0, 0, 0, 270, 0));
        m_manager = EnemyManager::create();
        m_manager->setTollgate(addTollgate({m_pair}, {100000}));
        m_scene->addChild(m_manager, 3);
        harness().step();
        // The single step above launches the only entry, so child 0 is its formation. The tollgate
        // is set before the manager joins the scene, so that step already has something to launch.
        m_formation = static_cast<PlaneType*>(m_manager->getContainer()->getChildren().at(0));
    }

    void TearDown() override {
        // Released here because a member would otherwise live until the fixture is destroyed,
        // after the base class has torn the battlefield down.
        m_formation = nullptr;
        BattlefieldTest::TearDown();
    }

    EnemyManager* m_manager = nullptr;
    kite::Scene* m_scene = nullptr;
    // A strong reference, so a test can still inspect the formation once the container has dropped
    // it.
    kite::RefPtr<PlaneType> m_formation;
    int m_pair = 0;
};

// What happens to a plane before the sweep: left alone, removed from its formation, or shot
// without a collision pass following.
enum Fate { kFlying, kRetired, kShotUnsettled };

struct SweepCase {
    const char* name;
    Fate first, second;
    bool leaves;
};

class WaveSchedulerSweepCaseTest : public WaveSchedulerSweepTest,
                                   public ::testing::WithParamInterface<SweepCase> {};

TEST_P(WaveSchedulerSweepCaseTest, OnlyAFormationWhosePlanesAllDiedOrRetiredLeaves) {
    const SweepCase& c = GetParam();
    const Fate fates[] = {c.first, c.second};
    for (size_t i = 0; i < 2; ++i) {
        EnemyPlane* plane = m_formation->getPlanes().at(i);
        // Plane 1 is read after plane 0 may have been retired, so the loop relies on `getPlanes`
        // keeping retired planes in place. The damage, 1 << 20 = 1048576, is far beyond a quiet
        // plane's HP.
        if (fates[i] == kRetired)
            m_formation->removePlane(plane->getPlane());
        else if (fates[i] == kShotUnsettled)
            plane->hurt(1 << 20, kite::Vec2(0, 0));
    }
    EXPECT_EQ(m_formation->isFinished(), c.leaves);
    // Called directly rather than through a frame step, so no collision pass can settle the shot
    // plane first.
    m_manager->sweepFinishedFormations(0);
    EXPECT_EQ(m_formation->getParent() == nullptr, c.leaves);
    EXPECT_EQ(m_manager->getEnemiesSpawned(), 2) << "the figure keeps swept planes";
    EXPECT_EQ(m_manager->getFormationsLaunched(), 1);
}

// The lambda turns each case's name into part of the test name, so the names must be unique and
// hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Fates, WaveSchedulerSweepCaseTest,
    ::testing::Values(SweepCase{"BothFlying", kFlying, kFlying, false},
                      SweepCase{"OneRetired", kRetired, kFlying, false},
                      // Shot this frame, rewarded only when the collision pass settles it: not done.
                      SweepCase{"OneShotButUnsettled", kRetired, kShotUnsettled, false},
                      SweepCase{"BothRetired", kRetired, kRetired, true}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST_F(WaveSchedulerSweepTest, ASweptFormationIsFreedWithinASecond) {
    for (EnemyPlane* plane : m_formation->getPlanes())
        m_formation->removePlane(plane->getPlane());
    harness().step(kFramesPerSweep);
    EXPECT_TRUE(m_manager->getContainer()->getChildren().empty());
    // A count of 1 shows that the container and scheduler kept no reference, so the release below
    // must destroy the formation.
    EXPECT_EQ(m_formation->getReferenceCount(), 1u) << "only this test holds the formation";
    const long nodesBefore = kite::Node::getLiveCount();
    m_formation = nullptr;
    // Fewer live nodes after the release proves that the memory is really freed, not just
    // detached. The counters below must survive that.
    EXPECT_LT(kite::Node::getLiveCount(), nodesBefore);
    EXPECT_EQ(m_manager->getEnemiesSpawned(), 2);
    EXPECT_EQ(m_manager->getEnemiesInPlay(), 0);
}

} // namespace
