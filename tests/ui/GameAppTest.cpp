// The application's background and foreground: a battle and its music freeze while the
// game is away and go on afterwards exactly as if it had never left.
#include "ui/FrontEndFixture.h"

#include "GameSingletons.h"

#include "kite/RunReport.h"
#include "kite/Scene.h"

namespace {

// What the host does per frame: ticks only while the director animates.
void hostFrames(kite::testing::Harness& harness, int frames) {
    for (int i = 0; i < frames; ++i)
        if (kite::Director::getInstance()->isAnimating())
            harness.step(1);
}

// The run report of `logicFrames` frames of the endless battle, with a trip to the
// background of `awayFrames` host frames after `before` frames.
std::string endlessBattle(int before, int awayFrames, int logicFrames, std::vector<std::string>* music) {
    kite::testing::Harness harness(frontEndHarnessOptions(800, 11));
    kite::setLogToStderr(false);
    DataManager::purge();
    GameApp app;
    app.setStartSceneName("endless");
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    kite::AudioEngine::getInstance()->playBackgroundMusic("sound/battle.ogg", true);
    hostFrames(harness, before);
    app.applicationDidEnterBackground();
    hostFrames(harness, awayFrames);
    const unsigned long frozenAt = harness.frame();
    app.applicationWillEnterForeground();
    EXPECT_EQ(frozenAt, static_cast<unsigned long>(before)) << "no frame ran while away";
    hostFrames(harness, logicFrames - before);
    if (music)
        *music = musicCalls();
    kite::RunReport report;
    report.set("frames", static_cast<long long>(harness.frame()));
    app.describeRun(report);
    BulletManager::purge();
    CollisionManager::purge();
    HeroPlane::purge();
    DataManager::purge();
    return report.toJson();
}

TEST(GameAppTest, TheBackgroundFreezesABattleAndItsMusicWithNoFrameLost) {
    std::vector<std::string> music;
    const std::string away = endlessBattle(200, 500, 600, &music);
    const std::string stayed = endlessBattle(200, 0, 600, nullptr);
    EXPECT_EQ(away, stayed);
    const std::vector<std::string> expected = {"playBackgroundMusic sound/battle.ogg", "pauseBackgroundMusic",
                                               "resumeBackgroundMusic"};
    ASSERT_GE(music.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(music.end() - 3, music.end()), expected);
}

} // namespace

namespace {

// Launches `app` at `scene` on a fresh harness; whether it launched.
bool launchAt(GameApp& app, const std::string& scene) {
    kite::testing::Harness harness(frontEndHarnessOptions(800, 3));
    GameStateGuard restore;
    kite::setLogToStderr(false);
    DataManager::purge();
    app.setStartSceneName(scene);
    const bool launched = app.applicationDidFinishLaunching();
    if (launched)
        harness.step(1);
    return launched;
}

TEST(GameAppTest, HostScenesStartByNameAndTheGameAloneHasNone) {
    GameApp bare;
    EXPECT_FALSE(launchAt(bare, "kitchen-sink")) << "the game itself has no showcase";

    GameApp hosted;
    int made = 0;
    hosted.addHostScene("probe", [&made] {
        ++made;
        return kite::Scene::create();
    });
    EXPECT_EQ(hosted.describeHostScenes(), "probe");
    EXPECT_TRUE(launchAt(hosted, "probe"));
    EXPECT_EQ(made, 1);
}

} // namespace
