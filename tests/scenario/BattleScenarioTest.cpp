// Whole campaign battles: a battle started as the host starts it runs 1800 frames, launches
// formations whose planes fire, and the same seed replays the same battle.
#include "GameSingletons.h"
#include "battle/BattleLaunch.h"
#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/scene/BattleLauncher.h"
#include "battle/scene/GameScene.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/RunReport.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Plays battles headless and checks what they report. runBattle starts a harness and a named
// battle, steps it frame by frame, and returns the run report as JSON text with the highest count
// of live enemy bullets. The tests then read single figures out of that text with counter, or
// compare two whole runs. Game state sits in singletons that outlive a run, so runBattle ends a
// played battle with restoreGameState before the next one starts.
struct BattleRun {
    std::string report;
    int peakEnemyBullets = 0;
};

// The host's sequence: launch data, then the battle by name, stepped `frames` times.
BattleRun runBattle(const std::string& name, long long seed, int frames) {
    kite::testing::Harness harness(phoneHarnessOptions(seed));
    launchBattleData();

    BattleRun run;
    kite::Scene* scene = createBattleScene(name);
    EXPECT_NE(scene, nullptr) << name;
    if (!scene)
        return run;
    harness.run(scene);
    for (int frame = 0; frame < frames; ++frame) {
        harness.step();
        // Sampled once after each step, so a bullet that appears and vanishes within a single step
        // is not counted.
        const int live =
            static_cast<int>(CollisionManager::getInstance()->getEnemyBullets().getLive().size());
        run.peakEnemyBullets = std::max(run.peakEnemyBullets, live);
    }
    // The report has to be taken here, while the battle is still running and before
    // restoreGameState.
    kite::RunReport report;
    describeBattle(report);
    run.report = report.toJson();
    restoreGameState();
    return run;
}

// The quotes and colon in the search text keep a key from matching inside a longer one. stoi stops
// at the first character that is not a digit, so `"enemies_live": 2,` gives 2. A missing key fails
// the test and gives -1.
int counter(const std::string& json, const std::string& key) {
    const std::string quoted = "\"" + key + "\": ";
    const size_t at = json.find(quoted);
    EXPECT_NE(at, std::string::npos) << key << " in " << json;
    return at == std::string::npos ? -1 : std::stoi(json.substr(at + quoted.size()));
}

TEST(BattleScenarioTest, CampaignBattleLaunchesFormationsWhosePlanesFire) {
    // Seed 7, 30 s of the first level with nobody at the controls: the figures of that run.
    const BattleRun run = runBattle("battle:1", 7, 1800);
    struct Figure {
        const char* key;
        int value;
    };
    const Figure figures[] = {
        {"formations_launched", 10},  {"enemies_spawned", 49},    {"enemies_live", 2},
        {"enemy_bullets_fired", 103}, {"enemy_bullets_live", 10},
    };
    for (const Figure& figure : figures)
        EXPECT_EQ(counter(run.report, figure.key), figure.value) << figure.key << " in " << run.report;
    EXPECT_EQ(run.peakEnemyBullets, 16);
}

TEST(BattleScenarioTest, SameSeedReplaysTheSameBattle) {
    const BattleRun first = runBattle("battle:1", 7, 1800);
    const BattleRun second = runBattle("battle:1", 7, 1800);
    // Comparing the whole text covers every reported value; the peak is compared apart because
    // runBattle measures it itself.
    EXPECT_EQ(first.report, second.report);
    EXPECT_EQ(first.peakEnemyBullets, second.peakEnemyBullets);
}

TEST(BattleScenarioTest, EveryModeStartsByNameAndOtherNamesGiveNothing) {
    for (const char* name : {"battle:3", "endless", "bossrush"}) {
        const BattleRun run = runBattle(name, 7, 120);
        EXPECT_NE(run.report.find("\"battle\""), std::string::npos) << name;
    }
    kite::testing::HarnessOptions options;
    options.assetsRoot = SKYRAID_ASSETS_DIR;
    kite::testing::Harness harness(options);
    kite::setLogToStderr(false);
    DataManager::purge();
    ASSERT_TRUE(DataManager::getInstance()->loadConfigFiles());
    for (const char* name : {"battle:0", "battle:100000", "battle:x", "battle:", "kitchen-sink", ""})
        EXPECT_EQ(createBattleScene(name), nullptr) << name;
    // Creating the scene is enough to set the mode and level, though the scene is never run.
    EXPECT_NE(createBattleScene("battle:2"), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getPlayMode(), kModeStory);
    EXPECT_EQ(DataManager::getInstance()->getTollgateIndex(), 2);
    kite::RunReport report;
    describeBattle(report);
    EXPECT_EQ(report.toJson().find("battle"), std::string::npos) << "no battle is running";
    kite::setLogToStderr(true);
    DataManager::purge();
}

} // namespace
