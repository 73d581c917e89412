// The boss-rush scheduler: the first boss after 1 s, each next one on "boss", cycling the
// campaign levels with a growing wave count.
#include "battle/waves/BossModeManager.h"

#include "battle/BattlefieldFixture.h"

#include "kite/EventDispatcher.h"

namespace {

class BossModeManagerTest : public BattlefieldTest {
protected:
    // The base fixture comes up first, then an otherwise empty scene, so the scheduler a test adds
    // is the only one running.
    void SetUp() override {
        BattlefieldTest::SetUp();
        m_scene = runBareScene();
    }

    // Adds the scheduler to the scene, which starts its timer. Returns nullptr if creation failed,
    // and then nothing is added.
    BossModeManager* schedule() {
        BossModeManager* manager = BossModeManager::create();
        if (manager)
            m_scene->addChild(manager, 3);
        return manager;
    }

    kite::Scene* m_scene = nullptr;
};

TEST_F(BossModeManagerTest, FirstBossAfterOneSecondThenOnEachBossEvent) {
    BossModeManager* manager = schedule();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->getTollgateNumber(), 1);
    // 59 and 61 frames bracket the 1 s timer.
    harness().step(59);
    EXPECT_EQ(manager->getBossesCalled(), 0);
    harness().step(2);
    EXPECT_EQ(manager->getBossesCalled(), 1);
    EXPECT_EQ(manager->getTollgateNumber(), 2);
    // The level moves on as soon as a boss is called, not when it dies.
    EXPECT_EQ(data()->getTollgateIndex(), 2) << "the next boss's ratios come from level 2";
    EXPECT_EQ(manager->getTollgateRecord().id, g_tollgate[1].id);
    harness().step(120);
    EXPECT_EQ(manager->getBossesCalled(), 1) << "only once by the timer";
    // The event is handled during the dispatch itself; no frame is needed before the checks.
    m_scene->getEventDispatcher()->dispatchCustomEvent("boss");
    EXPECT_EQ(manager->getBossesCalled(), 2);
    EXPECT_EQ(manager->getTollgateNumber(), 3);
}

TEST_F(BossModeManagerTest, AfterTheLastLevelTheRushStartsOverOneWaveHigher) {
    BossModeManager* manager = schedule();
    const int levels = static_cast<int>(g_tollgate.size());
    data()->setWaveCount(0);
    // One call short of a full round: the level number reaches the last level while the wave count
    // is still 0.
    for (int i = 0; i < levels - 1; ++i)
        manager->createBoss(0);
    EXPECT_EQ(manager->getTollgateNumber(), levels);
    EXPECT_EQ(data()->getWaveCount(), 0);
    manager->createBoss(0);
    EXPECT_EQ(manager->getTollgateNumber(), 1);
    EXPECT_EQ(data()->getTollgateIndex(), 1);
    EXPECT_EQ(data()->getWaveCount(), 1);
    EXPECT_EQ(manager->getTollgateRecord().id, g_tollgate.front().id);
}

TEST_F(BossModeManagerTest, NoDamageBookkeepingStartsOverAfterTheFifthAndNinthBoss) {
    BossModeManager* manager = schedule();
    for (int level = 1; level <= 9; ++level) {
        // Marks the player as hurt before each boss. The mark must survive the call, except after
        // levels 5 and 9, where it is cleared.
        data()->changeHurtState();
        manager->createBoss(0);
        const bool reset = level == 5 || level == 9;
        EXPECT_EQ(data()->getHurtState(), !reset) << "after the boss of level " << level;
    }
}

TEST_F(BossModeManagerTest, BossEventNoLongerReachesARemovedScheduler) {
    BossModeManager* manager = schedule();
    manager->createBoss(0);
    // Keeps the scheduler alive after the scene lets go of it, so its count can still be read;
    // release below balances this.
    manager->retain();
    manager->removeFromParentAndCleanup(true);
    m_scene->getEventDispatcher()->dispatchCustomEvent("boss");
    EXPECT_EQ(manager->getBossesCalled(), 1);
    manager->release();
}

} // namespace
