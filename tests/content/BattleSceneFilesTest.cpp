// The battle's scene files and particle files, as the game uses them: every file the tables
// and the code name loads, holds the children the code looks up (of the class it casts them
// to) and a timeline that does what the code plays it for: the hero's transform into crazy
// mode and back, the boss's change of form, one-shot effects that are over before they are
// removed, loops without a jump, and a HUD that keeps to the screen's edges at any height.
// The pictures are read from the build's rendered asset folder.
#include "battle/bullets/Bullet.h"
#include "battle/scene/DrawnBounds.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/ParticleSystemQuad.h"
#include "kite/RefPtr.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"
#include "kite/Timeline.h"
#include "kite/testing/Harness.h"
#include "kite/ui/Button.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 60;

// The look of one named node of a tree.
struct Pose {
    std::string path;
    kite::Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    int opacity = 255;
    bool visible = true;
};

void collectPoses(kite::Node* node, const std::string& parent, std::vector<Pose>& out) {
    std::string path = parent + "/" + node->getName();
    out.push_back({path, node->getPosition(), node->getScaleX(), node->getScaleY(), node->getRotation(),
                   node->getOpacity(), node->isVisible()});
    for (kite::Node* child : node->getChildren())
        collectPoses(child, path, out);
}

std::vector<Pose> posesOf(kite::Node* root) {
    std::vector<Pose> poses;
    collectPoses(root, "", poses);
    return poses;
}

// Differences of rotation count modulo a full turn, so a spin can close its loop.
float turnDifference(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// Tolerances of two poses that should look the same (up to one frame of motion for loops).
struct Tolerance {
    float position = 0.01f, scale = 0.001f, rotation = 0.01f;
    int opacity = 0;
};

// "" when every node of `a` matches `b`, else the first difference.
std::string poseDifference(const std::vector<Pose>& a, const std::vector<Pose>& b, const Tolerance& t) {
    if (a.size() != b.size())
        return "the trees differ";
    for (size_t i = 0; i < a.size(); ++i) {
        const Pose& p = a[i];
        const Pose& q = b[i];
        bool same = p.visible == q.visible && std::fabs(p.position.x - q.position.x) <= t.position &&
                    std::fabs(p.position.y - q.position.y) <= t.position &&
                    std::fabs(p.scaleX - q.scaleX) <= t.scale && std::fabs(p.scaleY - q.scaleY) <= t.scale &&
                    turnDifference(p.rotation, q.rotation) <= t.rotation &&
                    std::abs(p.opacity - q.opacity) <= t.opacity;
        if (!same) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "%s: (%.1f, %.1f) x(%.2f, %.2f) %.1f deg, opacity %d vs (%.1f, %.1f) "
                          "x(%.2f, %.2f) %.1f deg, opacity %d",
                          p.path.c_str(), p.position.x, p.position.y, p.scaleX, p.scaleY, p.rotation,
                          p.opacity, q.position.x, q.position.y, q.scaleX, q.scaleY, q.rotation, q.opacity);
            return text;
        }
    }
    return "";
}

// True when some picture of the tree can be seen: visible all the way up, not transparent
// and not scaled to nothing.
bool showsAnything(kite::Node* node, int inheritedOpacity = 255) {
    if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0)
        return false;
    int opacity = inheritedOpacity * node->getOpacity() / 255;
    if (opacity == 0)
        return false;
    if (dynamic_cast<kite::Sprite*>(node) && node->getContentSize().width > 0)
        return true;
    for (kite::Node* child : node->getChildren())
        if (showsAnything(child, opacity))
            return true;
    return false;
}

std::string sceneName(const char* pattern, int number) {
    char name[80];
    std::snprintf(name, sizeof name, pattern, number, number);
    return name;
}

class BattleSceneFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef SKYRAID_BUILT_ASSETS_DIR
        kite::testing::HarnessOptions options;
        options.assetsRoot = SKYRAID_BUILT_ASSETS_DIR;
        m_harness = std::make_unique<kite::testing::Harness>(options);
        m_scene = kite::Scene::create();
        m_harness->run(m_scene.get());
        m_harness->step();
#else
        GTEST_SKIP() << "the build names no rendered asset folder (SKYRAID_BUILT_ASSETS_DIR)";
#endif
    }

    void TearDown() override {
        m_scene = nullptr;
        kite::SceneReader::purgeCache();
        DataManager::purge();
        m_harness.reset();
    }

    // The tables, as the game loads them at launch.
    void loadTables() {
        DataManager::purge();
        DataManager* data = DataManager::getInstance();
        ASSERT_TRUE(data->loadInitPara());
        ASSERT_TRUE(data->loadConfigFiles());
        ASSERT_TRUE(data->getConfigErrors().empty()) << data->getConfigErrors().front();
    }

    // The file's tree in the running scene, with its timeline run on it (not playing).
    kite::Node* load(const std::string& file, kite::ActionTimeline** timeline = nullptr) {
        kite::Node* root = kite::SceneReader::createNode(file);
        EXPECT_NE(root, nullptr) << file << " does not load";
        if (!root)
            return nullptr;
        m_scene->addChild(root);
        if (timeline) {
            *timeline = kite::SceneReader::createTimeline(file);
            EXPECT_NE(*timeline, nullptr) << file;
            if (*timeline)
                root->runAction(*timeline);
        }
        return root;
    }

    std::vector<Pose> posesAt(kite::Node* root, kite::ActionTimeline* timeline, int frame) {
        timeline->gotoFrameAndPause(frame);
        return posesOf(root);
    }

    // Plays the file's timeline once from frame 0 on a fresh tree and tells whether anything
    // still shows once it has stopped.
    bool showsAfterPlayingOnce(const std::string& file, int& duration) {
        kite::ActionTimeline* timeline = nullptr;
        kite::Node* root = load(file, &timeline);
        if (!root || !timeline)
            return false;
        duration = timeline->getDuration();
        timeline->gotoFrameAndPlay(0, false);
        m_harness->step(duration + 1);
        EXPECT_FALSE(timeline->isPlaying()) << file;
        return showsAnything(root);
    }

    std::unique_ptr<kite::testing::Harness> m_harness;
    kite::RefPtr<kite::Scene> m_scene;
};

TEST_F(BattleSceneFilesTest, EveryFileTheTablesNameLoads) {
    loadTables();
    std::set<std::string> scenes;
    for (const ParticleAttribute& particle : g_particleAttributes) {
        if (particle.type == 0) {
            kite::RefPtr<kite::ParticleSystemQuad> system = kite::ParticleSystemQuad::create(particle.file);
            EXPECT_NE(system.get(), nullptr) << particle.file;
        } else {
            scenes.insert(particle.file);
        }
    }
    for (const BossAttributes& boss : g_bossAttributes)
        scenes.insert(sceneName("fighters/boss%d/NodeBoss%d.csb", boss.boss_id));
    for (const HeroAttributes& hero : g_heroAttributes)
        scenes.insert(sceneName("fighters/hero%d/NodeHero%d.csb", hero.id));
    for (const BulletAttributes& bullet : g_bulletAttributes) {
        std::string path;
        if (Bullet::getBulletRotState(bullet.anim_index, path) == 1)
            scenes.insert(path);
    }
    for (const std::vector<Tollgate>* tollgates : {&g_tollgate, &g_tollgateInfi})
        for (const Tollgate& tollgate : *tollgates)
            scenes.insert(tollgate.ui);
    EXPECT_GE(scenes.size(), 20u);
    for (const std::string& file : scenes) {
        kite::ActionTimeline* timeline = nullptr;
        load(file, &timeline);
    }
}

// The children the code looks up by name, and what it casts them to.
TEST_F(BattleSceneFilesTest, ChildrenTheCodeLooksUpExist) {
    enum class Kind { Sprite, LoadingBar, Label, Button, Node };
    struct Lookup {
        const char* file;
        std::vector<const char*> path; // Direct children, one level after the other.
        Kind kind;
    };
    const Lookup lookups[] = {
        {"effect/LayerBaoZou.csb", {"baozoushandian_7"}, Kind::Sprite},
        {"effect/NodeShield.csb", {"Sprite_4"}, Kind::Sprite},
        {"effect/NodeShield.csb", {"Sprite_3"}, Kind::Sprite},
        {"effect/NodeGuangZi.csb", {"powerup3_3"}, Kind::Sprite},
        {"effect/NodeHongSe.csb", {"powerup3_3"}, Kind::Sprite},
        {"effect/NodeFenbao.csb", {"powerup3_3"}, Kind::Sprite},
        {"battle1/NodeBossHP.csb", {"LoadingBar_xt1"}, Kind::LoadingBar},
        {"battle1/NodeBossHP.csb", {"LoadingBar_xt2"}, Kind::LoadingBar},
        {"battle1/GameSceneUI.csb", {"hp"}, Kind::LoadingBar},
        {"battle1/GameSceneUI.csb", {"score"}, Kind::Label},
        {"battle1/GameSceneUI.csb", {"hudun_num"}, Kind::Label},
        {"battle1/GameSceneUI.csb", {"hedan_num"}, Kind::Label},
        {"battle1/GameSceneUI.csb", {"hero_num"}, Kind::Label},
        {"battle1/GameSceneUI.csb", {"gold"}, Kind::Label},
        {"battle1/GameSceneUI.csb", {"pause_button"}, Kind::Button},
        {"battle1/GameSceneUI.csb", {"hedan"}, Kind::Button},
        {"battle1/GameSceneUI.csb", {"hudun"}, Kind::Button},
        {"battle1/GameSceneUI.csb", {"hedan", "Node_Bomb"}, Kind::Node},
        {"battle1/GameSceneUI.csb", {"hudun", "Node_Shield"}, Kind::Node},
    };
    for (const Lookup& lookup : lookups) {
        kite::Node* node = load(lookup.file);
        ASSERT_NE(node, nullptr);
        std::string where = lookup.file;
        for (const char* name : lookup.path) {
            where += std::string("/") + name;
            node = node->getChildByName(name);
            ASSERT_NE(node, nullptr) << where << " is missing";
        }
        switch (lookup.kind) {
        case Kind::Sprite:
            EXPECT_NE(dynamic_cast<kite::Sprite*>(node), nullptr) << where << " is not a sprite";
            break;
        case Kind::LoadingBar:
            EXPECT_NE(dynamic_cast<kite::ui::LoadingBar*>(node), nullptr) << where << " is not a loading bar";
            break;
        case Kind::Label:
            EXPECT_NE(dynamic_cast<kite::ui::TextBMFont*>(node), nullptr) << where << " is not a label";
            break;
        case Kind::Button:
            EXPECT_NE(dynamic_cast<kite::ui::Button*>(node), nullptr) << where << " is not a button";
            break;
        case Kind::Node:
            break;
        }
    }
}

// The hero plays 0..end at double speed into crazy mode and end..last at normal speed back:
// the crazy look differs from the plain one, and the way back ends on the plain look the
// file shows when no timeline runs.
TEST_F(BattleSceneFilesTest, HeroTransformsIntoCrazyModeAndBack) {
    const std::pair<int, int> heroes[] = {{1, 130}, {2, 150}, {3, 170}};
    for (const auto& [id, transformEnd] : heroes) {
        SCOPED_TRACE("hero " + std::to_string(id));
        std::string file = sceneName("fighters/hero%d/NodeHero%d.csb", id);
        kite::Node* hero = load(file);
        ASSERT_NE(hero, nullptr);
        std::vector<Pose> plain = posesOf(hero);

        kite::RefPtr<kite::ActionTimeline> transform = kite::SceneReader::createTimeline(file);
        ASSERT_GT(transform->getDuration(), transformEnd + 20) << "no room for the way back";
        hero->runAction(transform.get());
        transform->gotoFrameAndPlay(0, transformEnd, false);
        transform->setTimeSpeed(2);
        m_harness->step(transformEnd / 2 + 1);
        EXPECT_EQ(transform->getCurrentFrame(), transformEnd);
        EXPECT_FALSE(transform->isPlaying());
        std::vector<Pose> crazy = posesOf(hero);
        EXPECT_NE(poseDifference(plain, crazy, Tolerance()), "") << "crazy mode looks like the plain plane";

        hero->stopAction(transform.get());
        kite::RefPtr<kite::ActionTimeline> back = kite::SceneReader::createTimeline(file);
        hero->runAction(back.get());
        back->gotoFrameAndPlay(transformEnd, back->getDuration(), false);
        EXPECT_EQ(poseDifference(crazy, posesOf(hero), Tolerance()), "") << "the way back starts elsewhere";
        m_harness->step(back->getDuration() - transformEnd + 1);
        EXPECT_FALSE(back->isPlaying());
        EXPECT_EQ(poseDifference(plain, posesOf(hero), Tolerance()), "");
    }
}

// The boss shows its first form until its timeline plays once, and ends it on the second.
TEST_F(BattleSceneFilesTest, BossChangesFormWithoutAJump) {
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE("boss " + std::to_string(id));
        kite::Node* boss = load(sceneName("fighters/boss%d/NodeBoss%d.csb", id));
        ASSERT_NE(boss, nullptr);
        std::vector<Pose> firstForm = posesOf(boss);
        kite::ActionTimeline* change =
            kite::SceneReader::createTimeline(sceneName("fighters/boss%d/NodeBoss%d.csb", id));
        boss->runAction(change);
        EXPECT_GE(change->getDuration(), kFramesPerSecond / 2);
        EXPECT_EQ(poseDifference(firstForm, posesAt(boss, change, 0), Tolerance()), "");
        EXPECT_NE(poseDifference(firstForm, posesAt(boss, change, change->getDuration()), Tolerance()), "")
            << "the second form looks like the first";
    }
}

// Every boss of the tables, at its table scale, is narrower than the screen in both forms, so
// its sweep can keep all of it in view and still move.
TEST_F(BattleSceneFilesTest, EveryBossFitsTheScreenInBothForms) {
    constexpr float kScreenWidth = 480;
    constexpr float kLeastSweep = 20;
    loadTables();
    ASSERT_FALSE(g_bossAttributes.empty());
    for (const BossAttributes& attributes : g_bossAttributes) {
        SCOPED_TRACE("boss " + std::to_string(attributes.id));
        kite::ActionTimeline* change = nullptr;
        kite::Node* boss = load(sceneName("fighters/boss%d/NodeBoss%d.csb", attributes.boss_id), &change);
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(change, nullptr);
        boss->setScale(static_cast<float>(attributes.scales) / 100.0f);
        for (int frame : {0, change->getDuration()}) {
            change->gotoFrameAndPause(frame);
            const kite::Rect art = drawnBounds(boss);
            EXPECT_GT(art.size.width, 200) << "frame " << frame << ": the art is not measured";
            EXPECT_LE(art.size.width, kScreenWidth - kLeastSweep) << "frame " << frame;
        }
    }
}

// Effects removed a fixed time after they start must be over by then, so nothing vanishes
// half-way; explosions end with nothing left on screen, while markers stay in view.
TEST_F(BattleSceneFilesTest, OneShotEffectsFinishInTheirTime) {
    struct OneShot {
        const char* file;
        int maxFrames; // The time the code or the effect's lifetime leaves it.
        bool staysInView;
    };
    const OneShot effects[] = {
        {"effect/NodeChiPower.csb", 60, false},   {"effect/NodeChiBisha.csb", 60, false},
        {"effect/NodeShield.csb", 60, false},     {"effect/NodeGuangZi.csb", 60, false},
        {"effect/NodeHongSe.csb", 60, false},     {"effect/NodeFenbao.csb", 60, false},
        {"effect/NodeExplosion.csb", 60, false},  {"effect/NodeBossExplosion.csb", 120, false},
        {"effect/NodeBlackHole.csb", 300, false}, {"effect/NodeTarget.csb", 60, true},
        {"effect/NodeBossHpMark.csb", 60, true},  {"effect/LayerBaoZou.csb", 5 * kFramesPerSecond, true},
    };
    for (const OneShot& effect : effects) {
        int duration = 0;
        bool shows = showsAfterPlayingOnce(effect.file, duration);
        EXPECT_GT(duration, 0) << effect.file;
        EXPECT_LE(duration, effect.maxFrames) << effect.file;
        EXPECT_EQ(shows, effect.staysInView) << effect.file;
    }
}

// The boss warning is played from frame 0 to frame 10 and then held: the banner shows there.
TEST_F(BattleSceneFilesTest, WarningShowsItsBannerAtFrameTen) {
    kite::ActionTimeline* timeline = nullptr;
    kite::Node* warning = load("warning/Scene.csb", &timeline);
    ASSERT_NE(warning, nullptr);
    ASSERT_GE(timeline->getDuration(), 10);
    timeline->gotoFrameAndPlay(0, 10, false);
    m_harness->step(11);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_TRUE(showsAnything(warning));
}

// Looping scenes come back to where they started: the last frame is at most about a frame's
// motion away from frame 0.
TEST_F(BattleSceneFilesTest, LoopsCloseWithoutAJump) {
    const char* loops[] = {
        "bullet/NodeBullet0009.csb", "bullet/NodeBullet0024.csb", "bullet/NodeBullet0027.csb",
        "bullet/NodeBullet0036.csb", "bullet/NodeBullet0046.csb", "bullet/NodeBullet0055.csb",
        "effect/Node_1.csb",         "effect/Node_2.csb",         "effect/Node_6.csb",
        "effect/Node_7.csb",         "effect/Node_8.csb",         "effect/Node_9.csb",
        "effect/NodeDanger.csb",
    };
    Tolerance oneFrame;
    oneFrame.position = 1;
    oneFrame.scale = 0.03f;
    oneFrame.rotation = 10;
    oneFrame.opacity = 20;
    for (const char* file : loops) {
        kite::ActionTimeline* timeline = nullptr;
        kite::Node* root = load(file, &timeline);
        ASSERT_NE(root, nullptr);
        std::vector<Pose> first = posesAt(root, timeline, 0);
        EXPECT_EQ(poseDifference(first, posesAt(root, timeline, timeline->getDuration()), oneFrame), "")
            << file;
        EXPECT_TRUE(showsAnything(root)) << file;
    }
}

// The boss bar is cut from the right while a marker rides its end at (percent - 50) x 3.47:
// both bars are 347 wide and centred on the node.
TEST_F(BattleSceneFilesTest, BossBarsAreCentredAndAsWideAsTheMarkerPath) {
    kite::Node* bar = load("battle1/NodeBossHP.csb");
    ASSERT_NE(bar, nullptr);
    for (const char* name : {"LoadingBar_xt1", "LoadingBar_xt2"}) {
        auto* loading = bar->getChildByName<kite::ui::LoadingBar*>(name);
        ASSERT_NE(loading, nullptr) << name;
        kite::Rect box = loading->getBoundingBox();
        EXPECT_NEAR(box.getMidX(), 0, 0.5) << name;
        EXPECT_NEAR(box.getMidY(), 0, 0.5) << name;
        EXPECT_NEAR(box.size.width, 347, 0.5) << name;
        EXPECT_EQ(loading->getDirection(), kite::ui::LoadingBar::Direction::LEFT) << name;
    }
    // The first form's bar covers the second's until it is empty.
    EXPECT_GT(bar->getChildByName("LoadingBar_xt1")->getLocalZOrder(),
              bar->getChildByName("LoadingBar_xt2")->getLocalZOrder());
}

// The HUD laid out at the design height and on a taller screen: every widget stays on
// screen and keeps its distance to the edge it belongs to. Its buttons leave touches to
// the HUD's own listeners (a touch on the bomb button must reach the hero's drag too).
TEST_F(BattleSceneFilesTest, HudKeepsToTheScreenEdgesAtAnyHeight) {
    const char* widgets[] = {"hp",   "score",        "hudun_num", "hedan_num", "hero_num",
                             "gold", "pause_button", "hedan",     "hudun"};
    const float heights[] = {800, 1040};
    std::vector<kite::Rect> boxes[2];
    for (int i = 0; i < 2; ++i) {
        kite::Node* hud =
            kite::SceneReader::createNode("battle1/GameSceneUI.csb", kite::Size(480, heights[i]));
        ASSERT_NE(hud, nullptr);
        m_scene->addChild(hud);
        for (const char* name : widgets) {
            kite::Node* widget = hud->getChildByName(name);
            ASSERT_NE(widget, nullptr) << name;
            kite::Rect box = widget->getBoundingBox();
            EXPECT_GE(box.getMinX(), 0) << name;
            EXPECT_LE(box.getMaxX(), 480) << name;
            EXPECT_GE(box.getMinY(), 0) << name;
            EXPECT_LE(box.getMaxY(), heights[i]) << name;
            boxes[i].push_back(box);
        }
        for (const char* name : {"pause_button", "hedan", "hudun"})
            EXPECT_FALSE(hud->getChildByName<kite::ui::Button*>(name)->isTouchEnabled()) << name;
    }
    for (size_t w = 0; w < std::size(widgets); ++w) {
        const kite::Rect& low = boxes[0][w];
        const kite::Rect& tall = boxes[1][w];
        bool nearTop = low.getMidY() > 400;
        float lowGap = nearTop ? heights[0] - low.getMaxY() : low.getMinY();
        float tallGap = nearTop ? heights[1] - tall.getMaxY() : tall.getMinY();
        EXPECT_NEAR(lowGap, tallGap, 0.01) << widgets[w];
        EXPECT_NEAR(low.getMidX(), tall.getMidX(), 0.01) << widgets[w];
    }
}

} // namespace
