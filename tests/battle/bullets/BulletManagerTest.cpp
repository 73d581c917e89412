// The bullet manager: weapon sets into formation objects, tags, kinds and the shared instance.
#include "bulletType/BulletTestFixture.h"

#include "bulletType/BulletTypeLaser.h"
#include "bulletType/BulletTypeLine.h"
#include "bulletType/BulletTypeRandom.h"
#include "bulletType/BulletTypeSector.h"
#include "bulletType/BulletTypeTriangle.h"

namespace {

// Any shooter with a plane sprite, as the hero, enemy and boss planes are.
class TestPlane : public kite::Node {
public:
    static TestPlane* create() { return kite::createAutoreleased<TestPlane>(); }
    bool init() override {
        m_plane = kite::Sprite::create();
        m_plane->setPosition(kite::Vec2(100, 700));
        addChild(m_plane);
        return true;
    }
    kite::Sprite* getPlane() const { return m_plane; }

private:
    // Held by the node as its child, so the raw pointer needs no release. It also accounts for one
    // child in the tests' child counts.
    kite::Sprite* m_plane = nullptr;
};

} // namespace

// Appends rows to the global tables, lets the manager build guns from them and finds those guns
// again by tag on a plane in the scene.
class BulletManagerTest : public BulletTest {
protected:
    TestPlane* addPlane() {
        TestPlane* plane = TestPlane::create();
        m_scene->addChild(plane);
        return plane;
    }
    // The three lists run in parallel: entry i of each describes gun i. The id is taken before the
    // push, so it is one more than the row's index; in a table of 60 rows the new row gets id 61
    // and sits at index 60.
    static int addPlaneRow(std::vector<int> formations, std::vector<int> intervals, std::vector<int> delays) {
        PlaneAttributes plane;
        plane.id = static_cast<int>(g_planeAttributes.size()) + 1;
        plane.bullet_formation_id = std::move(formations);
        plane.shoot_interval = std::move(intervals);
        plane.shoot_delay = std::move(delays);
        g_planeAttributes.push_back(plane);
        return plane.id;
    }
};

// Eight entries from base 300 use tags 300 to 307 and leave the counter at 308. Formation id 0,
// the unknown kind 9 and interval 0 each build nothing, which leaves five guns.
TEST_F(BulletManagerTest, WeaponSetBecomesOneFormationPerGunTaggedFromTheBase) {
    const int line = addFormation(1, 1);
    const int sector = addFormation(2, 1);
    const int triangle = addFormation(3, 1);
    const int random = addFormation(4, 1);
    const int laser = addFormation(5, 1);
    const int unknown = addFormation(9, 1);
    // Guns that create nothing still use up their tag.
    const int id = addPlaneRow({line, 0, sector, triangle, laser, random, unknown, line},
                               {500, 500, 600, 700, 800, 900, 1000, 0}, {10, 0, 20, 30, 40, 50, 60, 70});
    TestPlane* plane = addPlane();
    BulletManager::getInstance()->create(plane, id, kEntityHero, true, 300);

    EXPECT_EQ(BulletManager::getInstance()->getTagCounter(), 308);
    EXPECT_EQ(plane->getChildrenCount(), 1u + 5u); // The plane sprite and five formations.
    auto* lineGun = dynamic_cast<BulletTypeLine*>(plane->getChildByTag(300));
    ASSERT_NE(lineGun, nullptr);
    EXPECT_EQ(plane->getChildByTag(301), nullptr); // Formation id 0.
    EXPECT_NE(dynamic_cast<BulletTypeSector*>(plane->getChildByTag(302)), nullptr);
    EXPECT_NE(dynamic_cast<BulletTypeTriangle*>(plane->getChildByTag(303)), nullptr);
    EXPECT_NE(dynamic_cast<BulletTypeLaser*>(plane->getChildByTag(304)), nullptr);
    auto* randomGun = dynamic_cast<BulletTypeRandom*>(plane->getChildByTag(305));
    ASSERT_NE(randomGun, nullptr);
    // The random formation was added with row 1 of its shape table, which is index 0 here.
    EXPECT_EQ(randomGun->getRandomPts().size(), static_cast<size_t>(g_bulletForm_Random[0].bullet_count));
    EXPECT_EQ(plane->getChildByTag(306), nullptr); // Unknown kind.
    EXPECT_EQ(plane->getChildByTag(307), nullptr); // Interval 0.

    EXPECT_EQ(lineGun->getShooterNode(), plane->getPlane());
    EXPECT_EQ(lineGun->getEntityType(), kEntityHero);
    EXPECT_TRUE(lineGun->getFlag());
    EXPECT_EQ(lineGun->getFormation().id, line);
    EXPECT_EQ(lineGun->getBulletAttributes().id, g_bulletFormation[static_cast<size_t>(line - 1)].bullet_id);
    // The plane row holds milliseconds and the gun holds seconds: 500 becomes 0.5 and the delay of
    // 10 becomes 0.01.
    EXPECT_FLOAT_EQ(lineGun->getShotInterval(), 0.5f);
    EXPECT_FLOAT_EQ(lineGun->getStartDelay(), 0.01f);
    EXPECT_EQ(lineGun->getLocalZOrder(), 0);
}

TEST_F(BulletManagerTest, PackagedWeaponSetsBuildEveryGun) {
    // Plane 53 carries three guns.
    const PlaneAttributes& row = g_planeAttributes.at(52);
    // Index 52 holds plane 53. The row is held by reference, so no plane row may be added while it
    // is in use: growing the table could move it.
    ASSERT_EQ(row.bullet_formation_id.size(), 3u);
    TestPlane* plane = addPlane();
    BulletManager::getInstance()->create(plane, 53, kEntityEnemy, false, 0);
    // With a base of 0 the tag equals the gun's place in the row's lists.
    for (int tag = 0; tag < 3; ++tag) {
        auto* gun = dynamic_cast<BulletType*>(plane->getChildByTag(tag));
        ASSERT_NE(gun, nullptr) << tag;
        EXPECT_EQ(gun->getFormation().id, row.bullet_formation_id[static_cast<size_t>(tag)]);
        // The gun is a child of the plane, but the container for its bullets hangs in the bullet
        // layer.
        EXPECT_EQ(gun->getContainer()->getParent(), m_bulletLayer);
    }
}

// The log is cleared before each bad reference, so a match can only come from the attempt under
// test and not from an earlier one.
TEST_F(BulletManagerTest, BadReferencesAreReportedAndBuildNothing) {
    TestPlane* plane = addPlane();
    m_harness.logs().clear();
    BulletManager::getInstance()->create(plane, 100000, kEntityEnemy, false, 0);
    EXPECT_TRUE(m_harness.logs().contains("config/EnemyPlane.json"));
    EXPECT_TRUE(m_harness.logs().contains("100000"));

    m_harness.logs().clear();
    // The plane row is valid here and the failure lies one table further on, at a formation id
    // five past the end.
    const int id = addPlaneRow({static_cast<int>(g_bulletFormation.size()) + 5}, {500}, {0});
    BulletManager::getInstance()->create(plane, id, kEntityEnemy, false, 0);
    EXPECT_TRUE(m_harness.logs().contains("config/BulletFormationType.json"));

    m_harness.logs().clear();
    // Now the formation row exists too, and it is the shape row 9999 it points to that is absent.
    const int missingRow = addFormation(1, 9999);
    BulletManager::getInstance()->create(plane, addPlaneRow({missingRow}, {500}, {0}), kEntityEnemy, false,
                                         0);
    EXPECT_TRUE(m_harness.logs().contains("config/BulletForm_Line.json"));
    EXPECT_TRUE(m_harness.logs().contains("9999"));

    m_harness.logs().clear();
    // One formation with an empty interval list: the lists no longer match in length, and the
    // report names the short one.
    const int shortLists = addPlaneRow({addFormation(1, 1)}, {}, {0});
    BulletManager::getInstance()->create(plane, shortLists, kEntityEnemy, false, 0);
    EXPECT_TRUE(m_harness.logs().contains("shoot_interval"));

    // The plane sprite is still the sole child after all four attempts.
    EXPECT_EQ(plane->getChildrenCount(), 1u);
    m_harness.step(); // A failed enemy gun leaves no container in the bullet layer.
    EXPECT_EQ(m_bulletLayer->getChildrenCount(), 0u);
}

TEST_F(BulletManagerTest, PurgeReplacesTheSharedInstance) {
    BulletManager* first = BulletManager::getInstance();
    EXPECT_EQ(BulletManager::getInstance(), first);
    kite::RefPtr<BulletManager> kept = first; // A battle scene keeps a reference.
    BulletManager::purge();
    EXPECT_NE(BulletManager::getInstance(), first);
    // The kept reference holds the first instance alive through the purge, so the new one cannot
    // reuse its address and the comparison above means something. A count of 1 shows that the
    // purge gave up the shared reference.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}
