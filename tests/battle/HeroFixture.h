// The fixture of the hero and pilot tests: the battlefield fixture with a hero plane built
// as the battle builds it (purged, set up, born and added at its z-order), and helpers to
// watch its guns, to finish its fly-in and to write a stand-in hero scene with a timeline.
#pragma once

#include "BattlefieldFixture.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "bulletType/BulletType.h"

#include "kite/FileUtils.h"
#include "kite/SceneReader.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

class HeroTest : public BattlefieldTest {
protected:
    // Frames of the fly-in (1 s) and a little more, after which the hero takes touches.
    static constexpr int kFlyInFrames = 62;

    void SetUp() override {
        BattlefieldTest::SetUp();
        HeroPlane::purge();
    }

    void TearDown() override {
        HeroPlane::purge();
        BattlefieldTest::TearDown();
    }

    // A fresh hero in `scene`, as the battle scenes make one.
    static HeroPlane* addHero(kite::Node* scene, int heroId = 1, bool inBattle = true) {
        HeroPlane::purge();
        HeroPlane* hero = HeroPlane::getInstance();
        hero->setAttributes(heroId, inBattle);
        if (inBattle)
            hero->born();
        scene->addChild(hero, GameScene::kHeroZ);
        return hero;
    }

    // A bare battlefield with a hero that has flown in and takes touches.
    HeroPlane* flownInHero(int heroId = 1) {
        m_scene = runBareScene();
        HeroPlane* hero = addHero(m_scene, heroId);
        harness().step(kFlyInFrames);
        EXPECT_TRUE(hero->isTouchBound());
        return hero;
    }

    // The guns of power level `level`, by their tags (nullptr where a gun is not a bullet gun).
    static std::vector<BulletType*> gunsOfLevel(HeroPlane* hero, int level) {
        std::vector<BulletType*> guns;
        const int planeId = hero->getAttributes().plane_id[static_cast<size_t>(level)];
        const PlaneAttributes& set = g_planeAttributes[static_cast<size_t>(planeId - 1)];
        for (size_t i = 0; i < set.bullet_formation_id.size(); ++i)
            guns.push_back(dynamic_cast<BulletType*>(
                hero->getChildByTag(level * HeroPlane::kLevelTagStep + static_cast<int>(i))));
        return guns;
    }

    // Whether a gun's clock moves over one frame (a stopped gun's clock stands still).
    bool isFiring(BulletType* gun) {
        const float before = gun->getClock();
        const bool startedBefore = gun->isStarted();
        harness().step();
        return gun->getClock() != before || gun->isStarted() != startedBefore;
    }

    // Writes "fighters/heroN/NodeHeroN.csb" for heroes 1 to 3 into the data dir, each a node
    // with a timeline of `duration` frames, and searches the data dir first.
    void writeHeroScenes(int duration) {
        kite::FileUtils* files = kite::FileUtils::getInstance();
        for (int id = 1; id <= 3; ++id) {
            const std::string dir = harness().dataDir() + "fighters/hero" + std::to_string(id) + "/";
            files->createDirectory(dir);
            std::ofstream out(dir + "NodeHero" + std::to_string(id) + ".csb");
            out << R"({"format": "kite-scene", "version": 1,
  "root": {"kind": "Node", "name": "Hero", "children": [{"kind": "Node", "name": "body"}]},
  "timeline": {"duration": )"
                << duration << R"(, "tracks": [{"node": "body", "property": "rotation",
    "frames": [{"frame": 0, "value": 0}, {"frame": )"
                << duration << R"(, "value": 90}]}]}})";
        }
        files->addSearchPath(harness().dataDir());
        kite::SceneReader::purgeCache();
    }

    kite::Scene* m_scene = nullptr;
};
