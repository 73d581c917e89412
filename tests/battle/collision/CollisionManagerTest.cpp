// The registration half of the collision pass: deferred registries, the enemy count, clearing
// and stopping, and the shared instance.
#include "bulletType/BulletTestFixture.h"

#include "battle/collision/CollisionRegistry.h"
#include "battle/planes/EnemyPlane.h"

#include <string>

namespace {

// A node that carries nothing but a name, so that a test can check a registry's content and order
// by comparing one short string.
class Marker : public kite::Node {
public:
    static Marker* create(std::string name) {
        Marker* marker = kite::createAutoreleased<Marker>();
        marker->setName(std::move(name));
        return marker;
    }
};

// Joins the names without a separator, in list order. An object entered several times repeats its
// letter, so "ddd" means three entries of d, and the empty list gives "".
std::string names(const kite::Vector<Marker*>& list) {
    std::string out;
    for (Marker* m : list)
        out += m->getName();
    return out;
}

} // namespace

class CollisionRegistryTest : public ::testing::Test {
protected:
    // Declared before the registry and the markers, so it is built first and destroyed last; the
    // nodes below exist within the harness's lifetime.
    kite::testing::Harness m_harness;
    CollisionRegistry<Marker> m_registry;
    // The fixture keeps its own reference to each marker. A marker the registry has let go can
    // then still be read by the expectations that follow.
    kite::RefPtr<Marker> a = Marker::create("a"), b = Marker::create("b"), c = Marker::create("c"),
                         d = Marker::create("d");
};

TEST_F(CollisionRegistryTest, RegistrationsWaitForRefreshNewInOrder) {
    // b goes in before a on purpose: the expected "ba" is the order of registration and could not
    // come from sorting by name.
    m_registry.add(b);
    m_registry.add(a);
    EXPECT_TRUE(m_registry.getLive().empty());
    EXPECT_EQ(names(m_registry.getPendingAdd()), "ba");
    m_registry.refreshNew();
    // Registered after the first refresh, so c has to wait for the second one and then joins
    // behind the two that are already live.
    m_registry.add(c);
    EXPECT_EQ(names(m_registry.getLive()), "ba");
    m_registry.refreshNew();
    EXPECT_EQ(names(m_registry.getLive()), "bac");
    EXPECT_TRUE(m_registry.getPendingAdd().empty());
}

TEST_F(CollisionRegistryTest, CondemnedStayLiveUntilSettledThenLeaveInOnePass) {
    for (Marker* m : {a.get(), b.get(), c.get(), d.get()})
        m_registry.add(m);
    m_registry.refreshNew();
    m_registry.condemn(c);
    m_registry.condemn(a);
    m_registry.condemn(c); // A bullet over two planes is condemned twice.
    EXPECT_EQ(names(m_registry.getLive()), "abcd");

    std::string settled;
    // The callback runs once per condemned entry, in the order of condemning, not once per object:
    // c, a, c gives "cac". A caller that rewards a kill in it must therefore cope with the same
    // object coming twice.
    m_registry.settle([&](Marker* m) {
        settled += m->getName();
        // Each of the three callbacks condemns d, so three new entries are queued while the old
        // ones are being worked through. They must neither be handled in this round nor be lost
        // when the old entries are dropped.
        m_registry.condemn(d); // Condemned while settling: waits for the next settlement.
    });
    EXPECT_EQ(settled, "cac");
    EXPECT_EQ(names(m_registry.getLive()), "bd"); // Survivors keep their order.
    EXPECT_EQ(names(m_registry.getPendingRemoval()), "ddd");
    // A null callback is allowed and means removal without notice. The three entries for d take it
    // out of the live list once and are all used up.
    m_registry.settle(nullptr);
    EXPECT_EQ(names(m_registry.getLive()), "b");
    EXPECT_TRUE(m_registry.getPendingRemoval().empty());
}

TEST_F(CollisionRegistryTest, ObjectCondemnedBeforeItWentLiveNeverDoes) {
    m_registry.add(a);
    m_registry.add(b);
    m_registry.condemn(a);
    // Settling before the refresh is the point here: a is still waiting to be added, so settling
    // has to strike it from that list too. Otherwise the refresh below would bring a condemned
    // object to life.
    m_registry.settle(nullptr);
    m_registry.refreshNew();
    EXPECT_EQ(names(m_registry.getLive()), "b");
}

TEST_F(CollisionRegistryTest, ListsHoldAReferenceUntilSettledOrCleared) {
    Marker* raw = a.get();
    m_registry.add(raw);
    // Taken while the marker waits in the pending list, so base already includes one reference
    // held by the registry. The count without the registry is base - 1.
    const unsigned base = raw->getReferenceCount();
    // Going live moves the marker from one list to the other, so the count is back at base after
    // this. Condemning then adds the second reference.
    m_registry.refreshNew();
    m_registry.condemn(raw);
    EXPECT_EQ(raw->getReferenceCount(), base + 1); // Live and pending removal.
    m_registry.settle(nullptr);
    // Settling gives up both references, the live one and the one for the pending removal.
    EXPECT_EQ(raw->getReferenceCount(), base - 1);
    m_registry.add(raw);
    // The marker is only waiting to be added at this point, so this shows that clearing releases
    // that list's reference as well.
    m_registry.clear();
    EXPECT_EQ(raw->getReferenceCount(), base - 1);
}

class CollisionManagerTest : public BulletTest {
protected:
    // These bullets are not put into the scene, so the RefPtr is the test's own hold on them while
    // frames run and lists let them go.
    kite::RefPtr<Bullet> newBullet() { return Bullet::create(g_bulletAttributes.at(0)); }
    // Unlike the bullets, the plane gets the scene as its parent, which holds it; the raw pointer
    // is good for as long as the plane stays there.
    EnemyPlane* newPlane() {
        EnemyPlane* plane = EnemyPlane::create(0);
        m_scene->addChild(plane);
        return plane;
    }
};

TEST_F(CollisionManagerTest, EachFrameTakesInWhatWasRegisteredBefore) {
    kite::RefPtr<Bullet> hero = newBullet(), wing = newBullet(), enemy = newBullet();
    EnemyPlane* plane = newPlane();
    // Bosses and laser sweeps are registered as plain nodes, so a bare Node is enough to stand in
    // their lists.
    kite::RefPtr<kite::Node> boss = kite::Node::create(), sweep = kite::Node::create();
    m_collision->addHeroBullet(hero);
    m_collision->addWingBullet(wing);
    m_collision->addEnemyBullet(enemy);
    m_collision->addEnemyPlane(plane);
    m_collision->addBossPlane(boss);
    m_collision->addLaserScan(sweep);
    EXPECT_TRUE(m_collision->getHeroBullets().getLive().empty());
    EXPECT_TRUE(m_collision->getEnemyPlanes().getLive().empty());

    // One frame runs the manager's pass, which moves the waiting entries of the six registries
    // into their live lists.
    m_harness.step();
    EXPECT_TRUE(m_collision->getHeroBullets().getLive().contains(hero));
    EXPECT_TRUE(m_collision->getWingBullets().getLive().contains(wing));
    EXPECT_TRUE(m_collision->getEnemyBullets().getLive().contains(enemy));
    EXPECT_TRUE(m_collision->getEnemyPlanes().getLive().contains(plane));
    EXPECT_TRUE(m_collision->getBossPlanes().getLive().contains(boss));
    EXPECT_TRUE(m_collision->getLaserScans().getLive().contains(sweep));
    EXPECT_TRUE(m_collision->getHeroBullets().getPendingAdd().empty());
}

TEST_F(CollisionManagerTest, BulletsJoinAndLeaveTheListOfWhoeverFiredThem) {
    struct Case {
        EntityType type;
        const CollisionRegistry<Bullet>* list; // nullptr: no list takes it.
        int counted;                           // Enemy bullets count as fired.
    };
    const Case cases[] = {
        {kEntityHero, &m_collision->getHeroBullets(), 0},
        {kEntityWing, &m_collision->getWingBullets(), 0},
        {kEntityEnemy, &m_collision->getEnemyBullets(), 1},
        {kEntityNone, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        kite::RefPtr<Bullet> bullet = newBullet();
        bullet->setEntityType(c.type);
        // The counter keeps running through the cases, so each one checks the difference. After
        // the enemy case it stands one higher, and the last case must leave it there.
        const int before = m_collision->getEnemyBulletsRegistered();
        m_collision->addBullet(bullet);
        // Refreshing by hand brings the bullet live without running a frame, so no collision can
        // interfere with the lists.
        m_collision->refreshNew();
        EXPECT_EQ(m_collision->getEnemyBulletsRegistered() - before, c.counted);
        const CollisionRegistry<Bullet>* lists[] = {
            &m_collision->getHeroBullets(), &m_collision->getWingBullets(), &m_collision->getEnemyBullets()};
        // Comparing with list == c.list checks both directions at once: the bullet is in its own
        // list and in neither of the others. With nullptr no list matches, so the bullet must be
        // absent from all three.
        for (const CollisionRegistry<Bullet>* list : lists)
            EXPECT_EQ(list->getLive().contains(bullet), list == c.list);
        // The bullet is sorted by its entity type again here, so the type must still be the one it
        // was registered with.
        m_collision->removeBullet(bullet);
        for (const CollisionRegistry<Bullet>* list : lists)
            EXPECT_EQ(list->getPendingRemoval().contains(bullet), list == c.list);
        // Settles the removal, so the bullet is neither live nor condemned when the next case
        // starts.
        m_collision->refreshOld();
    }
}

TEST_F(CollisionManagerTest, RemovalsGoToTheirOwnPendingList) {
    kite::RefPtr<Bullet> hero = newBullet(), wing = newBullet(), enemy = newBullet();
    kite::RefPtr<kite::Node> sweep = kite::Node::create();
    // None of these objects was registered before. Condemning such an object just queues it, which
    // lets the test look at the pending lists alone.
    m_collision->removeHeroBullet(hero);
    m_collision->removeWingBullet(wing);
    m_collision->removeEnemyBullet(enemy);
    m_collision->removeLaserScan(sweep);
    // A size of one, together with the check below, shows that the wing and enemy bullets were not
    // queued here as well.
    EXPECT_EQ(m_collision->getHeroBullets().getPendingRemoval().size(), 1u);
    EXPECT_TRUE(m_collision->getHeroBullets().getPendingRemoval().contains(hero));
    EXPECT_TRUE(m_collision->getWingBullets().getPendingRemoval().contains(wing));
    EXPECT_TRUE(m_collision->getEnemyBullets().getPendingRemoval().contains(enemy));
    EXPECT_TRUE(m_collision->getLaserScans().getPendingRemoval().contains(sweep));
    EXPECT_EQ(m_collision->getEnemyBullets().getPendingRemoval().size(), 1u);
}

TEST_F(CollisionManagerTest, EnemyCountFollowsFormationsAndRetiredPlanes) {
    EXPECT_EQ(m_collision->getEnemyPlaneCount(), 0);
    // The count is announced by formation, apart from the registry: 5 + 3 = 8 planes are expected
    // although none is registered yet.
    m_collision->addEnemyPlaneCount(5);
    m_collision->addEnemyPlaneCount(3);
    EnemyPlane* plane = newPlane();
    m_collision->addEnemyPlane(plane);
    EXPECT_EQ(m_collision->getEnemyPlaneCount(), 8); // Registering does not count.
    // The count drops as soon as the plane is condemned, 8 - 1 = 7, without waiting for the
    // settlement that takes it out of the live list.
    m_collision->removeEnemyPlane(plane);
    EXPECT_EQ(m_collision->getEnemyPlaneCount(), 7);
    EXPECT_TRUE(m_collision->getEnemyPlanes().getPendingRemoval().contains(plane));
    m_collision->clear();
    EXPECT_EQ(m_collision->getEnemyPlaneCount(), 0);
}

TEST_F(CollisionManagerTest, EveryEnemyBulletRegisteredIsCountedAlsoAfterItLeaves) {
    kite::RefPtr<Bullet> first = newBullet(), second = newBullet();
    m_collision->addEnemyBullet(first);
    m_collision->addEnemyBullet(second);
    // A hero bullet in between shows that the counter takes enemy bullets only.
    m_collision->addHeroBullet(newBullet());
    m_harness.step();
    m_collision->removeEnemyBullet(first);
    // This frame settles the removal: one enemy bullet is left live, while the count of registered
    // ones stays at 2.
    m_harness.step();
    EXPECT_EQ(m_collision->getEnemyBullets().getLive().size(), 1u);
    EXPECT_EQ(m_collision->getEnemyBulletsRegistered(), 2);
}

TEST_F(CollisionManagerTest, BossCountsAsAnEnemyOfTheRun) {
    // The enemy number lives in the shared DataManager, so it is reset first to make the 1 below
    // come from this boss alone.
    DataManager::getInstance()->resetEnemyNum();
    m_collision->addBossPlane(kite::Node::create());
    EXPECT_EQ(DataManager::getInstance()->getEnemyNum(), 1);
}

TEST_F(CollisionManagerTest, ClearKeepsWingBulletsAndSweeps) {
    kite::RefPtr<Bullet> hero = newBullet(), wing = newBullet(), enemy = newBullet(), late = newBullet();
    kite::RefPtr<kite::Node> boss = kite::Node::create(), sweep = kite::Node::create();
    m_collision->addHeroBullet(hero);
    m_collision->addWingBullet(wing);
    m_collision->addEnemyBullet(enemy);
    m_collision->addEnemyPlane(newPlane());
    m_collision->addBossPlane(boss);
    m_collision->addLaserScan(sweep);
    m_harness.step();
    // Added after the frame, this bullet is still pending, and the next line condemns a live one.
    // Clearing thus finds entries in live, pending and removal lists and has to empty each kind.
    m_collision->addEnemyBullet(late);
    m_collision->removeHeroBullet(hero);
    // Gives the effect holder a child, so that the empty holder expected below is the work of
    // clear().
    m_collision->getEffectHolder()->addChild(kite::Sprite::create());

    m_collision->clear();
    for (const CollisionRegistry<Bullet>* cleared :
         {&m_collision->getHeroBullets(), &m_collision->getEnemyBullets()}) {
        EXPECT_TRUE(cleared->getLive().empty());
        EXPECT_TRUE(cleared->getPendingAdd().empty());
        EXPECT_TRUE(cleared->getPendingRemoval().empty());
    }
    EXPECT_TRUE(m_collision->getEnemyPlanes().getLive().empty());
    EXPECT_TRUE(m_collision->getBossPlanes().getLive().empty());
    EXPECT_EQ(m_collision->getEffectHolder()->getChildrenCount(), 0u);
    EXPECT_TRUE(m_collision->getWingBullets().getLive().contains(wing));
    EXPECT_TRUE(m_collision->getLaserScans().getLive().contains(sweep));
}

TEST_F(CollisionManagerTest, StopEndsThePassForTheBattle) {
    kite::RefPtr<Bullet> before = newBullet(), after = newBullet();
    m_collision->addEnemyBullet(before);
    m_harness.step();
    m_collision->stop();
    EXPECT_FALSE(m_collision->isCollisionRunning());
    EXPECT_TRUE(m_collision->getEnemyBullets().getLive().empty());
    // Adding still works after the stop, but the bullet stays pending because no pass comes to
    // take it in.
    m_collision->addEnemyBullet(after);
    m_harness.step(3);
    EXPECT_TRUE(m_collision->getEnemyBullets().getLive().empty()); // No pass runs any more.
    m_collision->addEnemyBullet(before);
    m_collision->stop(); // A second stop does nothing, so nothing is cleared.
    // The two entries are after and before, added since the first stop. A second clearing would
    // have left 0.
    EXPECT_EQ(m_collision->getEnemyBullets().getPendingAdd().size(), 2u);
}

TEST_F(CollisionManagerTest, PurgeReplacesTheSharedInstance) {
    CollisionManager* first = CollisionManager::getInstance();
    EXPECT_EQ(CollisionManager::getInstance(), first);
    // A count of 4 marks the old instance; the 0 below shows that its state was not carried over.
    first->addEnemyPlaneCount(4);
    CollisionManager::purge();
    CollisionManager* fresh = CollisionManager::getInstance();
    // After the purge the old pointer is compared but no longer dereferenced.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->getEnemyPlaneCount(), 0);
    EXPECT_TRUE(fresh->isCollisionRunning());
    ASSERT_NE(fresh->getEffectHolder(), nullptr);
    EXPECT_EQ(fresh->getEffectHolder()->getParent(), fresh);
}
