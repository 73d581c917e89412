// Scene switching and the coordinate system.
#include "kite/Director.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kite::Director;
using kite::Scene;

// Records its lifecycle calls into a shared journal.
class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = kite::createAutoreleased<JournalScene>();
        scene->m_label = name;
        scene->m_journal = journal;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        m_journal->push_back(m_label + ".enter");
    }
    void onExit() override {
        m_journal->push_back(m_label + ".exit");
        Scene::onExit();
    }
    void cleanup() override {
        m_journal->push_back(m_label + ".cleanup");
        Scene::cleanup();
    }

private:
    std::string m_label;
    std::vector<std::string>* m_journal = nullptr;
};

struct DirectorFixture : ::testing::Test {
    std::vector<std::string> journal; // Outlives the harness, whose end exits the scenes.
    kite::testing::Harness harness;
};

TEST_F(DirectorFixture, ReplaceAskedDuringAnUpdateTakesEffectBeforeTheNextFrame) {
    JournalScene* a = JournalScene::create("a", &journal);
    JournalScene* b = JournalScene::create("b", &journal);
    b->retain();
    int aTicks = 0;
    a->schedule(
        [&](float) {
            ++aTicks;
            Director::getInstance()->replaceScene(b);
        },
        0, "switch");
    harness.run(a);
    harness.step(1); // a enters.
    harness.step(1); // a's timer asks for b; b is running when the frame is drawn.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.exit", "a.cleanup", "b.enter"}));
    harness.step(3);
    EXPECT_EQ(aTicks, 1); // Cleaned up: a's timer is gone.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
    b->release();
}

TEST_F(DirectorFixture, PushPausesTheCoveredSceneAndPopResumesIt) {
    JournalScene* battle = JournalScene::create("battle", &journal);
    JournalScene* pause = JournalScene::create("pause", &journal);
    pause->retain();
    int battleTicks = 0;
    battle->schedule([&](float) { ++battleTicks; }, 0, "tick");
    harness.run(battle);
    harness.step(1); // Enters after this frame's logic.
    harness.step(10);
    EXPECT_EQ(battleTicks, 10);

    Director::getInstance()->pushScene(pause);
    harness.step(30);
    // The push takes effect after the logic of the next frame; then it stands still.
    EXPECT_EQ(battleTicks, 11);
    EXPECT_FALSE(battle->isRunning());

    Director::getInstance()->popScene();
    harness.step(5); // Back in front after the first of these frames.
    EXPECT_EQ(battleTicks, 15);
    EXPECT_TRUE(battle->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"battle.enter", "battle.exit", "pause.enter", "pause.exit",
                                                 "pause.cleanup", "battle.enter"}));
    pause->release();
}

TEST_F(DirectorFixture, ReplacingAllScenesEndsTheCoveredOnesToo) {
    harness.run(JournalScene::create("battle", &journal));
    harness.step(1);
    Director::getInstance()->pushScene(JournalScene::create("pause", &journal));
    harness.step(1);
    Director::getInstance()->replaceAllScenes(JournalScene::create("menu", &journal));
    harness.step(1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"battle.enter", "battle.exit", "pause.enter", "battle.cleanup",
                                        "pause.exit", "pause.cleanup", "menu.enter"}));
    // Asked in the frame of a push, the push never shows and the running scene ends.
    journal.clear();
    Director::getInstance()->pushScene(JournalScene::create("lose", &journal));
    Director::getInstance()->replaceAllScenes(JournalScene::create("map", &journal));
    harness.step(1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.exit", "menu.cleanup", "map.enter"}));
}

TEST_F(DirectorFixture, PoppingTheLastSceneEndsTheDirector) {
    harness.run(JournalScene::create("only", &journal));
    harness.step(1);
    Director::getInstance()->popScene();
    harness.step(1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_EQ(journal, (std::vector<std::string>{"only.enter", "only.exit", "only.cleanup"}));
}

TEST_F(DirectorFixture, PausedDirectorDrawsButLogicStandsStill) {
    Scene* scene = Scene::create();
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0, "tick");
    harness.run(scene);
    harness.step(2);
    Director::getInstance()->pause();
    harness.step(5);
    Director::getInstance()->resume();
    harness.step(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(harness.frame(), 8u);
}

TEST(DirectorVisibleAreaTest, FixedWidthFollowsTheScreenAspect) {
    struct Case {
        float frameW, frameH, visibleH;
    };
    for (const Case& c : {Case{1080, 1920, 853.3333f}, Case{768, 1024, 640}, Case{480, 800, 800}}) {
        kite::testing::HarnessOptions options;
        options.frameSize = {c.frameW, c.frameH};
        kite::testing::Harness harness(options);
        kite::Size visible = Director::getInstance()->getVisibleSize();
        EXPECT_FLOAT_EQ(visible.width, 480);
        EXPECT_NEAR(visible.height, c.visibleH, 1e-3);
        // Top-left pixel maps to the top-left design corner.
        kite::Vec2 topLeft = Director::getInstance()->convertFramePointToDesign({0, 0});
        EXPECT_NEAR(topLeft.y, c.visibleH, 1e-3);
    }
}

} // namespace

// Soak runs read these lines; a node made and dropped within a frame must not show in them.
TEST_F(DirectorFixture, LiveLineCountsWhatOutlivesTheFrame) {
    Director* director = Director::getInstance();
    harness.run(kite::Scene::create());
    harness.step();
    kite::RefPtr<kite::Node> kept(kite::Node::create());
    const long refs = kite::Ref::getLiveCount();
    const long nodes = kite::Node::getLiveCount();
    // Due on the next frame.
    director->setLiveReportInterval(director->getTotalFrames() + 1);
    kite::Node::create(); // Gone when the frame's pool drains.
    harness.step();
    const std::string expected = "kite: live frame=" + std::to_string(director->getTotalFrames()) +
                                 " refs=" + std::to_string(refs) + " nodes=" + std::to_string(nodes) +
                                 " scenes=1 rss_kb=";
    EXPECT_TRUE(harness.logs().contains(expected)) << expected;
    kept = nullptr;
    EXPECT_EQ(kite::Node::getLiveCount(), nodes - 1);
    EXPECT_EQ(kite::Ref::getLiveCount(), refs - 1);
    director->setLiveReportInterval(0);
}
