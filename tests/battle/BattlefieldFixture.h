// The fixture of the battlefield tests: a fresh director on fixed frames, the packaged
// config loaded into `DataManager`, the battle singletons purged, and helpers to run a bare
// scene with the battle's bullet and hit-effect nodes, and to add small in-test records.
#pragma once

#include "GameSingletons.h"
#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/scene/GameScene.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class BattlefieldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { start(kite::Size(480, 800), 1); }

    void TearDown() override {
        restoreGameState();
        m_harness.reset();
    }

    // A new director and game data; `frameSize` in pixels on the 480 x 800 design.
    void start(const kite::Size& frameSize, long long seed) {
        m_harness.reset();
        kite::testing::HarnessOptions options;
        options.frameSize = frameSize;
        options.seed = seed;
        options.assetsRoot = SKYRAID_ASSETS_DIR;
        m_harness = std::make_unique<kite::testing::Harness>(options);
        // Missing art is expected here; the harness still collects every line.
        kite::setLogToStderr(false);
        DataManager::purge();
        DataManager* data = DataManager::getInstance();
        ASSERT_TRUE(data->loadInitPara());
        ASSERT_TRUE(data->loadConfigFiles());
        data->setTollgate(1);
        setGlobalSizes(kite::Director::getInstance()->getVisibleSize());
        BulletManager::purge();
        CollisionManager::purge();
    }

    kite::testing::Harness& harness() { return *m_harness; }
    kite::testing::LogCapture& logs() { return m_harness->logs(); }
    static DataManager* data() { return DataManager::getInstance(); }
    static CollisionManager* collision() { return CollisionManager::getInstance(); }

    // A running scene with the battle's bullet node (tag 99) and hit-effect node (tag 88).
    kite::Scene* runBareScene() {
        kite::Scene* scene = kite::Scene::create();
        scene->addChild(kite::Node::create(), GameScene::kBulletNodeZ, GameScene::kBulletNodeTag);
        scene->addChild(kite::Node::create(), GameScene::kHitEffectZ, GameScene::kHitEffectTag);
        harness().run(scene);
        harness().step();
        return scene;
    }

    // Runs `scene` and steps the frame in which it enters.
    template <class T> T* runScene(T* scene) {
        EXPECT_NE(scene, nullptr);
        harness().run(scene);
        harness().step();
        return scene;
    }

    // Appends a record to a table and returns its id.
    template <class T> static int addRecord(std::vector<T>& table, T record) {
        record.id = static_cast<int>(table.size()) + 1;
        table.push_back(record);
        return record.id;
    }

    static int addVmw(int count, int velocity, int x, int y, int endX, int endY, int intervalX, int intervalY,
                      int angle, int waitMs) {
        PlaneForm_VMW row;
        row.plane_count = count;
        row.max_velocity = velocity;
        row.x = x;
        row.y = y;
        row.end_x = endX;
        row.end_y = endY;
        row.interval_x = intervalX;
        row.interval_y = intervalY;
        row.angle = angle;
        row.wait_time = waitMs;
        return addRecord(g_planeForm_VMW, row);
    }

    // A plane of 100 HP, small, with no guns.
    static int addQuietPlane(int hp = 100, int size = kPlaneSmall) {
        PlaneAttributes plane;
        plane.image = "fighters/test_missing.png";
        plane.HP = hp;
        plane.type = size;
        return addRecord(g_planeAttributes, plane);
    }

    static int addEntry(int planeId, int formationType, int formationId, const std::string& special = "0,0") {
        PlaneFormation entry;
        entry.plane_id = planeId;
        entry.formation_type = formationType;
        entry.formation_id = formationId;
        entry.special = special;
        return addRecord(g_planeFormation, entry);
    }

    // A level listing `entries` with waiting times `intervalsMs`.
    static int addTollgate(const std::vector<int>& entries, const std::vector<int>& intervalsMs) {
        Tollgate level = g_tollgate.front();
        level.plane_form_id = entries;
        level.form_interval = intervalsMs;
        return addRecord(g_tollgate, level);
    }

    // An entry whose formation kind is unknown: it launches and flies no plane.
    static int addEmptyEntry() { return addEntry(1, 99, 1); }

private:
    std::unique_ptr<kite::testing::Harness> m_harness;
};
