// The fixture of the bullet and gun-pattern tests: the packaged config loaded, a running scene
// with the enemy-bullet layer (tag 99) and the collision manager, a shooter to fire from, and
// helpers that append small rows to the config tables (every table is emptied again by
// `DataManager::purge`). No art is loaded: bullets show empty sprites.
#pragma once

#include "battle/bullets/Bullet.h"
#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "bulletType/BulletType.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/FileUtils.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/testing/Harness.h"

#include "GameSingletons.h"

#include <gtest/gtest.h>

#include <vector>

class BulletTest : public ::testing::Test {
protected:
    static constexpr float kWidth = 480;
    static constexpr float kHeight = 800;
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        DataManager::purge();
        kite::FileUtils::getInstance()->setWritablePath(m_harness.dataDir());
        kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_ASSETS_DIR);
        DataManager* data = DataManager::getInstance();
        ASSERT_TRUE(data->loadInitPara());
        ASSERT_TRUE(data->loadConfigFiles());
        setGlobalSizes(kite::Size(kWidth, kHeight));
        BulletManager::purge();
        BulletManager::getInstance();
        CollisionManager::purge();
        m_collision = CollisionManager::getInstance();

        m_scene = kite::Scene::create();
        m_bulletLayer = kite::Node::create();
        m_scene->addChild(m_bulletLayer, 5, BulletType::kEnemyBulletLayerTag);
        m_scene->addChild(m_collision, 5);
        m_owner = kite::Node::create();
        m_shooter = kite::Sprite::create();
        m_shooter->setPosition(kite::Vec2(240, 400));
        m_owner->addChild(m_shooter);
        m_scene->addChild(m_owner, 3);
        m_harness.run(m_scene);
        m_harness.step();
    }

    void TearDown() override { restoreGameState(); }

    // Appends a bullet row and a gun-pattern row naming kind row `formRow`; returns the
    // pattern's id.
    static int addFormation(int formationType, int formRow, int power = 10, int trace = 0,
                            int animIndex = 0) {
        BulletAttributes bullet;
        bullet.id = static_cast<int>(g_bulletAttributes.size()) + 1;
        bullet.image = "bullet/not_drawn.png";
        bullet.power = power;
        bullet.trace = trace;
        bullet.anim_index = animIndex;
        g_bulletAttributes.push_back(bullet);
        BulletFormation formation;
        formation.id = static_cast<int>(g_bulletFormation.size()) + 1;
        formation.bullet_id = bullet.id;
        formation.formation_type = formationType;
        formation.formation_id = formRow;
        g_bulletFormation.push_back(formation);
        return formation.id;
    }
    template <class Row> static int appendRow(std::vector<Row>& table, Row row) {
        row.id = static_cast<int>(table.size()) + 1;
        table.push_back(row);
        return row.id;
    }
    static int addLine(const BulletForm_Line& row, int trace = 0) {
        return addFormation(1, appendRow(g_bulletForm_Line, row), 10, trace);
    }
    static int addSector(const BulletForm_Sector& row) {
        return addFormation(2, appendRow(g_bulletForm_Sector, row));
    }
    static int addTriangle(const BulletForm_Triangle& row) {
        return addFormation(3, appendRow(g_bulletForm_Triangle, row));
    }
    static int addRandom(const BulletForm_Random& row) {
        return addFormation(4, appendRow(g_bulletForm_Random, row));
    }

    // A weapon set of one gun: pattern `formationId` every `intervalMs` after `delayMs`.
    static int addWeaponSet(int formationId, int intervalMs, int delayMs) {
        PlaneAttributes plane;
        plane.id = static_cast<int>(g_planeAttributes.size()) + 1;
        plane.bullet_formation_id = {formationId};
        plane.shoot_interval = {intervalMs};
        plane.shoot_delay = {delayMs};
        g_planeAttributes.push_back(plane);
        return plane.id;
    }

    // One formation of pattern `formationId` under the shooter's owner, firing from the shooter,
    // built by the bullet manager as a plane's weapon set is.
    template <class Kind>
    Kind* fire(int formationId, EntityType type = kEntityEnemy, int intervalMs = 1000, int delayMs = 0) {
        const int tag = 500 + static_cast<int>(m_owner->getChildrenCount());
        BulletManager::getInstance()->createFormations(
            m_owner, m_shooter, addWeaponSet(formationId, intervalMs, delayMs), type, false, tag);
        return dynamic_cast<Kind*>(m_owner->getChildByTag(tag));
    }

    // The bullets of `formation`, in launch order.
    static std::vector<Bullet*> bulletsOf(const BulletType* formation) {
        std::vector<Bullet*> bullets;
        for (kite::Node* child : formation->getContainer()->getChildren())
            bullets.push_back(static_cast<Bullet*>(child));
        return bullets;
    }

    kite::testing::Harness m_harness;
    kite::Scene* m_scene = nullptr;
    kite::Node* m_bulletLayer = nullptr;
    kite::Node* m_owner = nullptr;
    kite::Sprite* m_shooter = nullptr;
    CollisionManager* m_collision = nullptr;
};
