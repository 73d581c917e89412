// The boss rush with real bosses: each boss's end ("boss") brings the boss of the next level,
// after the last level the rush starts over one wave higher with stronger bosses, and only the
// end of a death calls the next one.
#include "battle/waves/BossModeManager.h"

#include "battle/BossFixture.h"
#include "battle/planes/BossRecord.h"

#include <string>
#include <vector>

namespace {

class BossModeTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        data()->setPlayMode(kModeBoss);
        data()->setWaveCount(0);
        recordEvents({"boss"});
    }

    BossModeManager* startRush() {
        BossModeManager* manager = BossModeManager::create();
        if (manager)
            m_scene->addChild(manager, GameScene::kWaveSchedulerZ);
        return manager;
    }

    // The one boss in play, or nullptr when there is none or more than one.
    static BossPlane* onlyBoss(const BossModeManager* manager) {
        const std::vector<BossPlane*> bosses = bossesIn(manager->getContainer());
        return bosses.size() == 1 ? bosses.front() : nullptr;
    }
};

TEST_F(BossModeTest, EachBossEndBringsTheNextLevelsBossAndTheLastLevelLeadsBackOneWaveHigher) {
    BossModeManager* manager = startRush();
    ASSERT_NE(manager, nullptr);
    const int levels = static_cast<int>(g_tollgate.size());
    ASSERT_GT(levels, 1);
    harness().step(61);
    int firstBossHp = 0;
    for (int called = 0; called <= levels; ++called) {
        const int level = called % levels;
        SCOPED_TRACE("boss of level " + std::to_string(level + 1));
        BossPlane* boss = onlyBoss(manager);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->getAttributes().id, g_tollgate[static_cast<size_t>(level)].boss_id);
        EXPECT_EQ(data()->getWaveCount(), called + 1 < levels ? 0 : 1)
            << "the wave count rises when the last level's boss is called";
        if (called == 0)
            firstBossHp = boss->getMaxHP();
        if (called == levels) {
            EXPECT_GT(boss->getMaxHP(), firstBossHp) << "the second round's bosses are stronger";
        }
        stepUntilFighting(boss);
        kill(boss);
        // The next boss only comes at the very end of this one's death.
        const size_t eventsBefore = events().size();
        harness().step(BossDeath::kFinalFrame - 1);
        EXPECT_EQ(events().size(), eventsBefore);
        EXPECT_EQ(onlyBoss(manager), boss);
        harness().step();
        EXPECT_EQ(events().size(), eventsBefore + 1);
        EXPECT_NE(onlyBoss(manager), nullptr) << "the next boss takes the dead one's place";
        EXPECT_NE(onlyBoss(manager), boss);
    }
    EXPECT_EQ(manager->getBossesCalled(), levels + 2);
    const BossRecord* record = BossRecord::find(manager->getContainer());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getCalled(), levels + 2);
    EXPECT_EQ(record->getKilled(), levels + 1);
    EXPECT_EQ(record->getFormsReached(), 1) << "the latest boss is warning";
}

TEST_F(BossModeTest, ABossThatIsOnlyHurtCallsNoOtherBoss) {
    BossModeManager* manager = startRush();
    ASSERT_NE(manager, nullptr);
    harness().step(61);
    BossPlane* boss = onlyBoss(manager);
    ASSERT_NE(boss, nullptr);
    stepUntilFighting(boss);
    reachSecondForm(boss);
    boss->hurt(boss->getHP() / 2, inside(boss));
    harness().step(600);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(onlyBoss(manager), boss);
    EXPECT_EQ(manager->getBossesCalled(), 1);
}

} // namespace
