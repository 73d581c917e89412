// The fixture of the referee's tests: the battlefield with a bare running scene holding the
// collision manager, a hero plane (built as in battle but kept out of the scene, so that only
// its position, health, state and death take part), and helpers that put planes, bosses,
// bullets and sweeps of known boxes, powers and places on the field.
#pragma once

#include "BattlefieldFixture.h"

#include "battle/art/EffectManager.h"
#include "battle/bullets/LaserScan.h"
#include "battle/pickups/GoldGroup.h"
#include "battle/pickups/ItemSprite.h"
#include "battle/planes/BossPlane.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"

#include <vector>

class CollisionTest : public BattlefieldTest {
protected:
    // A boss flies in over 2.5 s after a 1 s pause before it can be hit.
    static constexpr int kBossEntryFrames = 3 * 60 + 40;

    void SetUp() override {
        BattlefieldTest::SetUp();
#ifdef SKYRAID_BUILT_ASSETS_DIR
        // The pictures the scene files of effects and markers need.
        kite::FileUtils::getInstance()->addSearchPath(SKYRAID_BUILT_ASSETS_DIR "/");
#endif
        data()->setPlayMode(kModeStory);
        data()->setHeroIndex(1);
        data()->setLife(3);
        setShields(0);
        m_scene = runBareScene();
        m_scene->addChild(collision(), GameScene::kCollisionZ);
        m_hero = freshHero();
    }

    void TearDown() override {
        HeroPlane::purge();
        BattlefieldTest::TearDown();
    }

    // Hero 1 (1000 HP) at (240, 200), unprotected, not in the scene.
    static HeroPlane* freshHero() {
        HeroPlane::purge();
        HeroPlane* hero = HeroPlane::getInstance();
        hero->setAttributes(1, true);
        hero->resetBattleRecord();
        hero->getPlane()->stopAllActions();
        hero->getPlane()->setPosition(240, 200);
        hero->setState(0);
        return hero;
    }
    HeroPlane* hero() const {
        return HeroPlane::getInstance();
    }
    kite::Vec2 heroAt() const {
        return hero()->getPlane()->getPosition();
    }
    kite::Scene* scene() const {
        return m_scene;
    }

    static void setShields(int count) {
        data()->subShield(data()->getShield());
        data()->addShield(count);
        data()->resetShieldHP();
    }

    // A bullet of `power` at `position` in the battle's bullet node, registered as `type` fires.
    Bullet* bullet(EntityType type, const kite::Vec2& position, int power = 10) {
        BulletAttributes row;
        row.image = "bullet/not_drawn.png";
        row.power = power;
        Bullet* shot = Bullet::create(row);
        shot->setEntityType(type);
        shot->setPosition(position);
        m_scene->getChildByTag(GameScene::kBulletNodeTag)->addChild(shot);
        if (type == kEntityHero)
            collision()->addHeroBullet(shot);
        else if (type == kEntityWing)
            collision()->addWingBullet(shot);
        else
            collision()->addEnemyBullet(shot);
        return shot;
    }
    Bullet* heroBullet(const kite::Vec2& p, int power = 10) {
        return bullet(kEntityHero, p, power);
    }
    Bullet* enemyBullet(const kite::Vec2& p, int power = 10) {
        return bullet(kEntityEnemy, p, power);
    }

    // A plane whose image is a `size` box centred on `centre`, with `hp` hit points, registered.
    EnemyPlane* plane(const kite::Vec2& centre, const kite::Size& size = kite::Size(60, 40), int hp = 100,
                      int planeSize = kPlaneSmall, int special = 0) {
        EnemyPlane* enemy = EnemyPlane::create(special);
        enemy->setPlaneAttributes(addQuietPlane(hp, planeSize), kEntityEnemy);
        enemy->getPlane()->setContentSize(size);
        enemy->getPlane()->setPosition(centre);
        m_scene->addChild(enemy, GameScene::kWaveSchedulerZ);
        collision()->addEnemyPlane(enemy);
        return enemy;
    }

    // A boss whose rectangle is `area` around its position, flown in and kept still at (240, 600).
    BossPlane* boss(const kite::Rect& area = kite::Rect(-80, -50, 160, 100), int hp = 1000, int gold1 = 10,
                    int gold2 = 2) {
        BossAttributes record;
        record.x = 50;
        record.y = 75;
        record.plane_id = {addQuietPlane(hp)};
        record.boss_id = 99; // No scene file: an invisible boss.
        record.originX1 = static_cast<int>(area.origin.x);
        record.originY1 = static_cast<int>(area.origin.y);
        record.width1 = static_cast<int>(area.size.width);
        record.height1 = static_cast<int>(area.size.height);
        record.gold1 = gold1;
        record.gold2 = gold2;
        record.scales = 100;
        BossPlane* enemy = BossPlane::create(addRecord(g_bossAttributes, record));
        EXPECT_NE(enemy, nullptr);
        m_scene->addChild(enemy, GameScene::kWaveSchedulerZ);
        collision()->addBossPlane(enemy);
        harness().step(kBossEntryFrames);
        EXPECT_FALSE(enemy->isInvulnerable());
        enemy->unschedule(&BossPlane::updateBoss);
        placeBoss(enemy, kite::Vec2(240, 600));
        return enemy;
    }
    static void placeBoss(BossPlane* enemy, const kite::Vec2& position) {
        enemy->getPlane()->setPosition(position);
        enemy->getBossNode()->setPosition(position);
    }

    // A sweep in `dir` whose line stands still at `line`.
    LaserScan* sweep(LaserDir dir, const kite::Vec2& line) {
        LaserScan* scan = LaserScan::create(dir);
        scan->getContainer()->stopAllActions();
        scan->getContainer()->setPosition(line);
        m_scene->addChild(scan, GameScene::kLaserZ);
        collision()->addLaserScan(scan);
        return scan;
    }

    // The items and gold bursts in the effect holder.
    std::vector<ItemSprite*> items() const {
        std::vector<ItemSprite*> found;
        for (kite::Node* child : collision()->getEffectHolder()->getChildren())
            if (auto* item = dynamic_cast<ItemSprite*>(child))
                found.push_back(item);
        return found;
    }
    std::vector<GoldGroup*> bursts() const {
        std::vector<GoldGroup*> found;
        for (kite::Node* child : collision()->getEffectHolder()->getChildren())
            if (auto* burst = dynamic_cast<GoldGroup*>(child))
                found.push_back(burst);
        return found;
    }
    std::vector<EffectManager*> explosions() const {
        std::vector<EffectManager*> found;
        for (kite::Node* child : collision()->getEffectHolder()->getChildren())
            if (auto* effect = dynamic_cast<EffectManager*>(child))
                found.push_back(effect);
        return found;
    }

    static bool isLive(Bullet* shot) {
        const CollisionManager* c = collision();
        for (const CollisionRegistry<Bullet>* list :
             {&c->getHeroBullets(), &c->getWingBullets(), &c->getEnemyBullets()})
            if (list->getLive().contains(shot))
                return true;
        return false;
    }
    static bool isCondemned(Bullet* shot) {
        const CollisionManager* c = collision();
        for (const CollisionRegistry<Bullet>* list :
             {&c->getHeroBullets(), &c->getWingBullets(), &c->getEnemyBullets()})
            if (list->getPendingRemoval().contains(shot))
                return true;
        return false;
    }
    static bool isCondemned(EnemyPlane* enemy) {
        return collision()->getEnemyPlanes().getPendingRemoval().contains(enemy);
    }

    kite::Scene* m_scene = nullptr;
    HeroPlane* m_hero = nullptr;
};
