// The referee's registries on their own: what settling hands back to the caller and what it
// takes out of the scene, and what clearing keeps.
#include "battle/collision/CollisionRoster.h"

#include "bulletType/BulletTestFixture.h"

#include "battle/planes/EnemyPlane.h"

class CollisionRosterTest : public BulletTest {
protected:
    // The type has to be set before the bullet goes to the roster, which picks the list by it,
    // both when adding and when removing.
    Bullet* bulletIn(kite::Node* parent, EntityType type) {
        Bullet* bullet = Bullet::create(g_bulletAttributes.at(0));
        bullet->setEntityType(type);
        parent->addChild(bullet);
        return bullet;
    }

    CollisionRoster m_roster;
};

TEST_F(CollisionRosterTest, SettlingHandsPlanesAndBossesBackAndTakesTheRestOutOfTheScene) {
    kite::Node* parent = kite::Node::create();
    m_scene->addChild(parent);
    Bullet* hero = bulletIn(parent, kEntityHero);
    Bullet* enemy = bulletIn(parent, kEntityEnemy);
    EnemyPlane* plane = EnemyPlane::create(0);
    parent->addChild(plane);
    kite::Node* boss = kite::Node::create();
    parent->addChild(boss);
    m_roster.addBullet(hero);
    m_roster.addBullet(enemy);
    m_roster.addEnemyPlane(plane);
    m_roster.bossPlanes().add(boss);
    // The announced count of 1 is what condemning the plane takes back to 0 further down.
    m_roster.addEnemyPlaneCount(1);
    m_roster.refreshNew();

    m_roster.removeBullet(hero);
    m_roster.removeBullet(enemy);
    m_roster.removeEnemyPlane(plane);
    m_roster.bossPlanes().condemn(boss);
    // Both handlers write into one vector, so the comparison also fixes their order: planes are
    // handed back before bosses.
    std::vector<kite::Node*> handedBack;
    m_roster.settle([&](EnemyPlane* p) { handedBack.push_back(p); },
                    [&](kite::Node* b) { handedBack.push_back(b); });

    EXPECT_EQ(handedBack, (std::vector<kite::Node*>{plane, boss}));
    // Bullets have no handler. Settling detaches them from their parent itself, while the plane
    // keeps its parent until the caller decides.
    EXPECT_EQ(hero->getParent(), nullptr);
    EXPECT_EQ(enemy->getParent(), nullptr);
    EXPECT_EQ(plane->getParent(), parent); // What a plane earns and where it goes is the caller's.
    EXPECT_EQ(m_roster.getEnemyPlaneCount(), 0);
    // The number of registered enemy bullets is a running total and does not fall when a bullet
    // leaves.
    EXPECT_EQ(m_roster.getEnemyBulletsRegistered(), 1);
    EXPECT_TRUE(m_roster.enemyPlanes().getLive().empty());
    EXPECT_TRUE(m_roster.enemyBullets().getLive().empty());
}

TEST_F(CollisionRosterTest, ClearingKeepsWingmanBulletsAndSweeps) {
    kite::Node* parent = kite::Node::create();
    m_scene->addChild(parent);
    Bullet* wing = bulletIn(parent, kEntityWing);
    kite::Node* sweep = kite::Node::create();
    m_roster.addBullet(wing);
    m_roster.addBullet(bulletIn(parent, kEntityHero));
    m_roster.addBullet(bulletIn(parent, kEntityEnemy));
    m_roster.laserScans().add(sweep);
    // Three announced planes without one registered show that clear() resets the count on its own,
    // whatever the lists hold.
    m_roster.addEnemyPlaneCount(3);
    m_roster.refreshNew();
    m_roster.clear();
    EXPECT_TRUE(m_roster.heroBullets().getLive().empty());
    EXPECT_TRUE(m_roster.enemyBullets().getLive().empty());
    // Live wing bullets and sweeps survive the clearing, so code that starts anew after clear()
    // still finds them in their lists.
    EXPECT_TRUE(m_roster.wingBullets().getLive().contains(wing));
    EXPECT_TRUE(m_roster.laserScans().getLive().contains(sweep));
    EXPECT_EQ(m_roster.getEnemyPlaneCount(), 0);
}
