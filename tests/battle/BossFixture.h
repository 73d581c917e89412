// The fixture of the boss tests: the hero fixture's battlefield with a hero that has flown
// in and fires, a container for bosses as the wave schedulers have one, stand-in boss scenes whose
// change of form lasts `kTransformFrames` and a health bar with both bars, all written into
// the test's own folder (searched first), and helpers that bring a boss into the fight, end
// its first form and kill it the way the collision pass does.
#pragma once

#include "HeroFixture.h"
#include "battle/planes/BossPlane.h"
#include "battle/waves/WaveScheduler.h"

#include "kite/AudioEngine.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Image.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class BossTest : public HeroTest {
protected:
    static constexpr int kTransformFrames = 30;
    // The packaged bosses warn for 3 s and enter in 3.5 s; a little more is allowed.
    static constexpr int kEntryFrameLimit = 420;

    void SetUp() override {
        HeroTest::SetUp();
        writeBossScenes();
        m_scene = runBareScene();
        m_container = kite::Node::create();
        m_scene->addChild(m_container, WaveScheduler::kContainerZ);
        m_hero = addHero(m_scene);
        harness().step(kFlyInFrames);
        kite::AudioEngine::getInstance()->clearRecordedCalls();
    }

    BossPlane* launch(int bossId = 1) {
        return BossPlane::launch(bossId, m_container, WaveScheduler::kFormationZ);
    }

    // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
    int stepUntil(const std::function<bool()>& done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            harness().step();
            ++frames;
        }
        return frames;
    }

    // Steps until the boss takes hits (its entry or change of form is over).
    int stepUntilFighting(BossPlane* boss, int limit = kEntryFrameLimit) {
        return stepUntil([boss] { return !boss->isInvulnerable(); }, limit);
    }

    // A boss that has entered and fights in its first form.
    BossPlane* fightingBoss(int bossId = 1) {
        BossPlane* boss = launch(bossId);
        EXPECT_NE(boss, nullptr);
        if (boss)
            stepUntilFighting(boss);
        EXPECT_TRUE(boss && !boss->isInvulnerable());
        return boss;
    }

    // A point inside the boss's collision rectangle.
    static kite::Vec2 inside(const BossPlane* boss) {
        const kite::Rect r = boss->getCollideRect();
        return kite::Vec2(r.getMidX(), r.getMidY());
    }

    // Ends the first form with one hit and waits for the second to fight.
    void reachSecondForm(BossPlane* boss) {
        EXPECT_FALSE(boss->hurt(boss->getHP(), inside(boss)));
        stepUntilFighting(boss, kTransformFrames + 5);
        EXPECT_EQ(boss->getFormIndex(), 1);
    }

    // Kills a boss in its last form as the collision pass does: the killing hit, then `setKilled`.
    void kill(BossPlane* boss) {
        if (boss->getFormIndex() == 0)
            reachSecondForm(boss);
        EXPECT_TRUE(boss->hurt(boss->getHP(), inside(boss)));
        boss->setKilled();
    }

    // A boss record like the first packaged one, changed by `change`; returns its id.
    static int addBoss(const std::function<void(BossAttributes&)>& change) {
        BossAttributes boss = g_bossAttributes.front();
        change(boss);
        return addRecord(g_bossAttributes, boss);
    }

    // Records each of `names` dispatched from now on, in order.
    void recordEvents(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            auto* listener = kite::EventListenerCustom::create(
                name, [this, name](kite::EventCustom*) { m_events.push_back(name); });
            m_scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_scene);
        }
    }
    const std::vector<std::string>& events() const { return m_events; }

    // Sound requests of kind `what` ("playEffect", "playBackgroundMusic") for `file`.
    static int soundCalls(const std::string& what, const std::string& file) {
        int n = 0;
        for (const kite::AudioCall& call : kite::AudioEngine::getInstance()->getRecordedCalls())
            n += call.what == what && call.file == file;
        return n;
    }

    // The bosses in the container.
    static std::vector<BossPlane*> bossesIn(const kite::Node* container) {
        std::vector<BossPlane*> bosses;
        for (kite::Node* child : container->getChildren())
            if (auto* boss = dynamic_cast<BossPlane*>(child))
                bosses.push_back(boss);
        return bosses;
    }

    // A file under the data dir, which the engine's search path reads before the packaged assets.
    void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path path(harness().dataDir() + name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    kite::Node* m_container = nullptr;
    HeroPlane* m_hero = nullptr;

private:
    // Every packaged boss scene number gets a stand-in with a timeline of `kTransformFrames`.
    void writeBossScenes() {
        const std::string d = std::to_string(kTransformFrames);
        for (int id = 1; id <= 6; ++id) {
            const std::string n = std::to_string(id);
            writeFile("fighters/boss" + n + "/NodeBoss" + n + ".csb",
                      R"({"format": "kite-scene", "version": 1,
  "root": {"kind": "Node", "name": "Boss", "children": [{"kind": "Node", "name": "hull"}]},
  "timeline": {"duration": )" +
                          d +
                          R"(, "tracks": [{"node": "hull", "property": "rotation",
    "frames": [{"frame": 0, "value": 0}, {"frame": )" +
                          d + R"(, "value": 90}]}]}})");
        }
        std::filesystem::create_directories(harness().dataDir() + "battle1");
        std::vector<uint8_t> pixels(8 * 4 * 4, 255);
        std::string error;
        EXPECT_TRUE(kite::writePNG(harness().dataDir() + "battle1/test_bar.png", 8, 4, pixels.data(), &error))
            << error;
        writeFile("battle1/NodeBossHP.csb", R"({"format": "kite-scene", "version": 1,
  "root": {"kind": "Node", "name": "NodeBossHP", "children": [
    {"kind": "LoadingBar", "name": "LoadingBar_xt2", "picture": {"file": "battle1/test_bar.png"}},
    {"kind": "LoadingBar", "name": "LoadingBar_xt1", "picture": {"file": "battle1/test_bar.png"}}]}})");
        kite::FileUtils::getInstance()->addSearchPath(harness().dataDir());
        kite::SceneReader::purgeCache();
    }

    std::vector<std::string> m_events;
};
