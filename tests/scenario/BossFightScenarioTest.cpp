// The first level flown by the automatic pilot to its end: the boss enters after the last
// formation, changes form, is killed by the hero's guns and dies, for most seeds. Each run
// stops when the boss has finished dying, when the hero's last life is gone, or after ten
// minutes of battle, and prints what the run report says of it.
#include "GameSingletons.h"
#include "battle/BattleLaunch.h"
#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/pilot/Pilot.h"
#include "battle/planes/BossRecord.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/BattleLauncher.h"
#include "battle/scene/GameScene.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/RefPtr.h"
#include "kite/RunReport.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace {

constexpr int kFrameLimit = 36000;

struct BossFight {
    long long seed = 0;
    int frames = 0; // Stepped until the run stopped.
    int called = 0;
    int formsReached = 0;
    int killed = 0;
    long long killFrame = BossRecord::kNoKill;
    bool gone = false; // The boss finished dying.
    int heroDeaths = 0;
    std::string report; // The battle's run report at the end, while the battle is in front.
};

// The host's sequence for "battle:1 --autoplay --seed `seed`", stepped frame by frame.
BossFight flyFirstLevel(long long seed) {
    kite::testing::Harness harness(phoneHarnessOptions(seed));
    launchBattleData();

    BossFight fight;
    fight.seed = seed;
    kite::RefPtr<GameScene> scene(dynamic_cast<GameScene*>(createBattleScene("battle:1")));
    EXPECT_NE(scene.get(), nullptr);
    if (scene) {
        harness.run(scene.get());
        kite::RefPtr<Pilot> pilot(Pilot::create());
        pilot->engage();
        const BossRecord* record = nullptr;
        while (fight.frames < kFrameLimit) {
            harness.step();
            ++fight.frames;
            if (!record)
                record = BossRecord::find(scene->getWaveScheduler()->getContainer());
            if ((record && record->getGone() > 0) || HeroPlane::getInstance()->isDead())
                break;
        }
        if (record) {
            fight.called = record->getCalled();
            fight.formsReached = record->getFormsReached();
            fight.killed = record->getKilled();
            fight.killFrame = record->getKillFrame();
            fight.gone = record->getGone() > 0;
        }
        fight.heroDeaths = HeroPlane::getInstance()->getDeathCount();
        kite::RunReport report;
        describeBattle(report);
        describeBoss(report);
        fight.report = report.toJson(0);
        pilot->disengage();
    }
    restoreGameState();
    return fight;
}

TEST(BossFightScenarioTest, PilotReachesAndKillsTheFirstLevelsBossForMostSeeds) {
    int kills = 0;
    for (long long seed = 1; seed <= 5; ++seed) {
        const BossFight fight = flyFirstLevel(seed);
        std::cout << "seed " << seed << ": frames " << fight.frames << ", boss called " << fight.called
                  << ", forms reached " << fight.formsReached << ", killed " << fight.killed << " (frame "
                  << fight.killFrame << "), gone " << fight.gone << ", hero deaths " << fight.heroDeaths
                  << "\n  " << fight.report << "\n";
        if (fight.killed > 0) {
            ++kills;
            EXPECT_EQ(fight.formsReached, 2) << "seed " << seed << ": killed in its second form";
            EXPECT_TRUE(fight.gone) << "seed " << seed << ": the death runs to its end";
        }
        EXPECT_LE(fight.called, 1) << "seed " << seed << ": one boss per level";
    }
    EXPECT_GE(kills, 3) << "of 5 seeds";
}

} // namespace
