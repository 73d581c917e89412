// The hit tests at their edges: the hero's 20-unit disc, plane boxes and boss rectangles
// (edges inside), bullets over several planes, rams (distance and box), a protected hero,
// the shield taking bullets and rams, a boss touching the hero, and the sweeps' band.
#include "battle/CollisionFixture.h"

#include <cmath>
#include <functional>

namespace {

// One row of an edge table. The offset is added to the centre of the hero or of a plane, hits says
// whether a bullet placed there must count, and name goes into the trace so that a failing row can
// be told from the others.
struct Offset {
    const char* name;
    kite::Vec2 offset;
    bool hits;
};

} // namespace

TEST_F(CollisionTest, AnEnemyBulletHitsOnlyStrictlyWithinTwentyUnits) {
    // The two diagonals pin down the measure as a true distance. For (12, 16) the squares are 144
    // + 256 = 400, exactly 20 squared, so it misses. For (12, 15.99) they come to about 399.7, so
    // it hits. A square test region would take both.
    const Offset cases[] = {
        {"on the hero", {0, 0}, true},
        {"19.99 below", {0, -19.99f}, true},
        {"exactly 20 above", {0, 20}, false},
        {"exactly 20 on a diagonal", {12, 16}, false},
        {"just inside a diagonal", {12, 15.99f}, true},
        {"20.01 to the side", {20.01f, 0}, false},
    };
    for (const Offset& c : cases) {
        SCOPED_TRACE(c.name);
        m_hero = freshHero();
        const int before = m_hero->getRawHP();
        // The reference is held here because a hit takes the bullet out of the scene within the
        // step, and the checks below still ask it for its parent.
        kite::RefPtr<Bullet> shot = enemyBullet(heroAt() + c.offset, 50);
        harness().step();
        EXPECT_EQ(m_hero->getRawHP(), c.hits ? before - 50 : before);
        // A hit leaves the scene in the same pass; a miss flies on.
        EXPECT_EQ(shot->getParent() == nullptr, c.hits);
        EXPECT_EQ(isLive(shot), !c.hits);
        EXPECT_EQ(data()->getHurtState(), c.hits);
        // A bullet that missed is still in the scene and in the referee's list, and would be
        // tested against the next row's hero. The cleanup runs for hits too, where it repeats a
        // removal already made, and the extra step lets the referee settle it.
        shot->removeFromParent();
        collision()->removeEnemyBullet(shot);
        harness().step();
        // Without this reset the flag raised by a hitting row would still be up when a missing row
        // expects it down.
        data()->resetHurtState();
    }
}

// A mover whose per-frame update runs `move`.
class Mover : public kite::Node {
public:
    static Mover* create() { return kite::createAutoreleased<Mover>(); }
    void update(float) override {
        // An empty std::function throws when called, and a mover may be updated before a test has
        // given it a move.
        if (move)
            move();
    }
    std::function<void()> move;
};

// The referee settles after every mover: a bullet fired by an update registered after the
// referee's (a gun made later in the battle) is still tested in the frame it was fired.
TEST_F(CollisionTest, ABulletFiredByALaterMoverIsTestedInItsOwnFrame) {
    Mover* gun = Mover::create();
    scene()->addChild(gun);
    Bullet* fired = nullptr;
    // The lambda holds fired by reference and runs inside step(). Its guard lets the gun fire
    // once, so the loss below is one bullet's 50 even if update runs again.
    gun->move = [&] {
        if (!fired)
            fired = enemyBullet(heroAt(), 50);
    };
    gun->scheduleUpdate();
    const int before = m_hero->getRawHP();
    harness().step();
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(m_hero->getRawHP(), before - 50) << "hit in the frame it was fired";
    // The gun is stopped and taken out before the test returns, since its lambda refers to a local
    // variable that ends with the test.
    gun->unscheduleUpdate();
    gun->removeFromParent();
}

TEST_F(CollisionTest, AProtectedHeroLosesNoHealthButTheBulletsStillGo) {
    m_hero->setState(1);
    const int before = m_hero->getRawHP();
    // At (5, 5) the bullet is about 7 units from the centre, well within the disc, so protection
    // is the one thing that can save the hero's health. The bullet is used up as in a normal hit,
    // but neither the hurt flag nor the vibration follows.
    kite::RefPtr<Bullet> shot = enemyBullet(heroAt() + kite::Vec2(5, 5), 500);
    harness().step();
    EXPECT_EQ(m_hero->getRawHP(), before);
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_FALSE(isLive(shot));
    EXPECT_FALSE(data()->getHurtState());
    EXPECT_EQ(harness().logs().count("vibrate 300 ms"), 0u);
}

// A 60 by 40 box around (240, 500) runs from 210 to 270 across and from 480 to 520 up. A bullet at
// x = 270 counts and one at 270.01 does not, unlike the hero's disc, whose rim is outside.
TEST_F(CollisionTest, PlaneBoxesHoldTheirEdges) {
    const Offset cases[] = {
        {"centre", {0, 0}, true},
        {"left edge", {-30, 0}, true},
        {"right edge", {30, 0}, true},
        {"top right corner", {30, 20}, true},
        {"bottom edge", {0, -20}, true},
        {"beyond the right", {30.01f, 0}, false},
        {"above the top", {0, 20.01f}, false},
    };
    const kite::Vec2 centre(240, 500);
    for (const Offset& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyPlane* enemy = plane(centre, kite::Size(60, 40), 100);
        kite::RefPtr<Bullet> shot = heroBullet(centre + c.offset, 30);
        harness().step();
        EXPECT_EQ(enemy->getHP(), c.hits ? 70 : 100);
        // A hit bullet is condemned now and leaves with the next pass.
        EXPECT_EQ(isCondemned(shot), c.hits);
        // Hit or not, the bullet is still in the scene after the first pass. That is the
        // difference from enemy bullets, which leave in the pass that tests them.
        EXPECT_NE(shot->getParent(), nullptr);
        harness().step();
        EXPECT_EQ(shot->getParent() == nullptr, c.hits);
        // The plane is stopped and withdrawn before the next row puts another at the same centre.
        // Two planes there would both be hit by one bullet.
        enemy->stopShooting();
        collision()->removeEnemyPlane(enemy);
        shot->removeFromParent();
        collision()->removeHeroBullet(shot);
        harness().step();
    }
}

// The lower box covers 210 to 270 by 480 to 520 and the upper one 220 to 280 by 490 to 530, so
// (245, 505) lies in both. The third begins at x = 370. A hit does not end the bullet's search
// through the planes.
TEST_F(CollisionTest, ABulletOverTwoPlanesHitsBothInOneFrame) {
    EnemyPlane* lower = plane({240, 500}, kite::Size(60, 40), 100);
    EnemyPlane* upper = plane({250, 510}, kite::Size(60, 40), 100);
    EnemyPlane* aside = plane({400, 500}, kite::Size(60, 40), 100);
    kite::RefPtr<Bullet> shot = heroBullet({245, 505}, 30);
    harness().step();
    EXPECT_EQ(lower->getHP(), 70);
    EXPECT_EQ(upper->getHP(), 70);
    EXPECT_EQ(aside->getHP(), 100);
    // Condemned once per plane it hit; removed once.
    EXPECT_EQ(collision()->getHeroBullets().getPendingRemoval().size(), 2u);
    harness().step();
    EXPECT_EQ(shot->getParent(), nullptr);
    // The bullet stands twice in the removal list, so taking it out must tolerate a second request
    // for an object already gone.
    EXPECT_TRUE(collision()->getHeroBullets().getLive().empty());
}

TEST_F(CollisionTest, AKillingHitCondemnsThePlaneAndLaterHitsDoNotHurtIt) {
    EnemyPlane* enemy = plane({240, 500}, kite::Size(60, 40), 50);
    EnemyPlane* behind = plane({240, 500}, kite::Size(60, 40), 200);
    heroBullet({240, 500}, 50); // Exactly the HP: kills, HP left as it was.
    heroBullet({241, 500}, 30);
    heroBullet({242, 500}, 30);
    harness().step();
    // Death is read from this flag and not from the HP, which stays at 50 because the killing hit
    // is not subtracted. Code that looks for HP at or below zero would take this plane for a
    // living one.
    EXPECT_TRUE(enemy->getHPState());
    EXPECT_EQ(enemy->getHP(), 50);
    EXPECT_EQ(collision()->getEnemyPlanes().getPendingRemoval().size(), 1u);
    EXPECT_TRUE(isCondemned(enemy));
    // Every bullet also went on to the plane behind.
    EXPECT_FALSE(behind->getHPState());
    EXPECT_EQ(behind->getHP(), 200 - 50 - 30 - 30);
    harness().step();
    // The kill state and the kill count change with the settlement in the second pass. After the
    // first pass the plane is merely condemned.
    EXPECT_TRUE(enemy->getKillState());
    EXPECT_EQ(data()->getKillNum(), 1);
}

TEST_F(CollisionTest, WingmanBulletsHitPlanesWithTheWingmansPower) {
    EnemyPlane* enemy = plane({240, 500}, kite::Size(60, 40), 100);
    bullet(kEntityWing, {240, 500}, 20);
    harness().step();
    // The wingman's strength is added to the bullet's own 20, so the expected value is read from
    // the data and follows its tuning.
    EXPECT_EQ(enemy->getHP(), 100 - 20 - data()->getStrongValue(kStrongWing));
}

TEST_F(CollisionTest, PlanesAlreadyStoppedTakeNoBullets) {
    EnemyPlane* enemy = plane({240, 500}, kite::Size(60, 40), 100);
    // One frame lets the plane join the tested set while it is still active, so that what follows
    // checks the stop and not a late registration.
    harness().step();
    enemy->stopShooting();
    kite::RefPtr<Bullet> shot = heroBullet({240, 500}, 30);
    harness().step();
    EXPECT_EQ(enemy->getHP(), 100);
    EXPECT_FALSE(isCondemned(shot));
}

// A ram costs the hero 330 of its 1000 HP. The long rows separate the two conditions: a plane 800
// high reaches 400 from its centre, so its box meets the hero's at 387 and at 388, and the
// distance alone decides between them.
TEST_F(CollisionTest, ARamNeedsBothTheDistanceAndTheBoxes) {
    const struct {
        const char* name;
        kite::Vec2 offset;
        kite::Size size;
        bool rams;
    } cases[] = {
        {"overlapping", {30, 30}, {60, 40}, true},
        {"boxes touching at an edge", {55, 0}, {60, 40}, true}, // Hero box 50 wide: 25 + 30.
        {"boxes apart", {56, 0}, {60, 40}, false},
        // A long plane: the boxes meet, and the centres are 387 (squared 149769) apart.
        {"long plane within reach", {0, 387}, {40, 800}, true},
        // 388 apart (squared 150544): out of reach although the boxes meet.
        {"long plane out of reach", {0, 388}, {40, 800}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_hero = freshHero();
        EnemyPlane* enemy = plane(heroAt() + c.offset, c.size, 100);
        harness().step();
        EXPECT_EQ(isCondemned(enemy), c.rams);
        EXPECT_EQ(m_hero->getRawHP(), c.rams ? 1000 - 330 : 1000);
        enemy->stopShooting();
        collision()->removeEnemyPlane(enemy);
        harness().step();
    }
}

TEST_F(CollisionTest, AProtectedHeroStillDestroysAndScoresWhatRamsIt) {
    m_hero->setState(1);
    EnemyPlane* enemy = plane(heroAt() + kite::Vec2(10, 10), kite::Size(60, 40), 100, kPlaneMiddle);
    // The first frame condemns the rammed plane and the second settles it, which is when the kill
    // and the score are booked.
    harness().step(2);
    EXPECT_TRUE(enemy->getKillState());
    EXPECT_EQ(data()->getKillNum(), 1);
    EXPECT_EQ(data()->getScorePerT(), data()->getPara().middle_score);
    EXPECT_EQ(m_hero->getRawHP(), 1000);
    EXPECT_FALSE(data()->getHurtState());
}

TEST_F(CollisionTest, TheThirdRamLeavesOnePercentWhichIsDeath) {
    // With a single life left the hero stays dead for the checks. A spare life would put a new
    // hero in its place.
    data()->setLife(1);
    for (int ram = 1; ram <= 2; ++ram) {
        plane(heroAt(), kite::Size(60, 40), 100);
        // Two frames per ram: one for the hit and one to settle the plane, so that it is gone
        // before the next is placed. The HP goes from 1000 to 670 to 340, and the third ram would
        // leave 10.
        harness().step(2);
        EXPECT_EQ(m_hero->getRawHP(), 1000 - 330 * ram);
        EXPECT_FALSE(m_hero->isDead());
    }
    plane(heroAt(), kite::Size(60, 40), 100);
    harness().step();
    // 10 of 1000 reads as 1 %.
    EXPECT_EQ(m_hero->getRawHP(), 0);
    EXPECT_TRUE(m_hero->isDead());
}

TEST_F(CollisionTest, ARamWithAShieldUpCostsAShieldAndASecondOfProtection) {
    setShields(2);
    EnemyPlane* enemy = plane(heroAt(), kite::Size(60, 40), 100);
    // This bullet takes no part in the ram. It is there to show that the shield bomb of the
    // following frame clears enemy bullets.
    kite::RefPtr<Bullet> stray = enemyBullet({100, 700});
    harness().step();
    EXPECT_TRUE(isCondemned(enemy));
    EXPECT_EQ(m_hero->getRawHP(), 1000);
    EXPECT_EQ(m_hero->getState(), 1);
    EXPECT_EQ(data()->getShield(), 1);
    EXPECT_TRUE(collision()->isShieldBombRequested());
    // The next frame is the shield bomb's: bullets turn into gold, the ram waits.
    harness().step();
    EXPECT_FALSE(collision()->isShieldBombRequested());
    EXPECT_NE(collision()->getEffectHolder()->getChildByTag(CollisionManager::kShieldBombTag), nullptr);
    EXPECT_EQ(stray->getParent(), nullptr);
    // The shield bomb settles what was condemned, the rammed plane too.
    EXPECT_TRUE(enemy->getKillState());
    EXPECT_EQ(data()->getKillNum(), 1);
    // At 60 frames a second, 51 frames after the ram the protection still holds, and after 71 it
    // has run out. The margins leave room for the exact frame in which it ends.
    harness().step(50);
    EXPECT_EQ(m_hero->getState(), 1);
    harness().step(20);
    EXPECT_EQ(m_hero->getState(), 0);
}

TEST_F(CollisionTest, TheShieldTakesBulletsAndTheOneThatBreaksItEndsTheScan) {
    setShields(1);
    m_hero = freshHero();
    EXPECT_TRUE(m_hero->isShieldShown());
    const int shieldHP = data()->getShieldHP();
    // The first two bullets add up to exactly the shield's HP: the first leaves it 1 and the
    // second takes that. The third is just as close to the hero, so it survives because the scan
    // has stopped. The result depends on the bullets being tested in the order they were
    // registered.
    kite::RefPtr<Bullet> first = enemyBullet(heroAt() + kite::Vec2(3, 0), shieldHP - 1);
    kite::RefPtr<Bullet> breaker = enemyBullet(heroAt() + kite::Vec2(-3, 0), 1);
    kite::RefPtr<Bullet> waiting = enemyBullet(heroAt() + kite::Vec2(0, 3), 1);
    harness().step();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(breaker->getParent(), nullptr);
    EXPECT_NE(waiting->getParent(), nullptr);
    EXPECT_TRUE(isLive(waiting));
    EXPECT_FALSE(isCondemned(waiting));
    EXPECT_EQ(data()->getShield(), 0);
    EXPECT_TRUE(collision()->isShieldBombRequested());
    EXPECT_FALSE(m_hero->isShieldShown());
    EXPECT_EQ(m_hero->getRawHP(), 1000);
    // The shield bomb's frame turns the waiting bullet into gold.
    harness().step();
    EXPECT_EQ(waiting->getParent(), nullptr);
    EXPECT_EQ(m_hero->getRawHP(), 1000);
}

TEST_F(CollisionTest, WithoutAShieldEveryBulletNearTheHeroHurtsIt) {
    // The bullets lie 0, 1 and 2 units from the centre, all in the disc. With no shield to break,
    // the scan runs through all three, costing 300 HP and giving one vibration per hit.
    for (int i = 0; i < 3; ++i)
        enemyBullet(heroAt() + kite::Vec2(static_cast<float>(i), 0), 100);
    harness().step();
    EXPECT_EQ(m_hero->getRawHP(), 700);
    EXPECT_EQ(harness().logs().count("vibrate 300 ms"), 3u);
    EXPECT_TRUE(collision()->getEnemyBullets().getLive().empty());
}

TEST_F(CollisionTest, BossRectanglesTakeHeroAndWingmanBulletsEdgesIncluded) {
    // The rectangle is relative to the boss, reaching 80 to either side and 50 up and down. Two
    // bullets sit on opposite corners and the third half a unit beyond the right edge.
    BossPlane* enemy = boss(kite::Rect(-80, -50, 160, 100), 1000);
    const kite::Vec2 at = enemy->getPlane()->getPosition();
    kite::RefPtr<Bullet> corner = heroBullet(at + kite::Vec2(80, 50), 40);
    kite::RefPtr<Bullet> wing = bullet(kEntityWing, at + kite::Vec2(-80, -50), 10);
    kite::RefPtr<Bullet> outside = heroBullet(at + kite::Vec2(80.5f, 0), 40);
    harness().step();
    EXPECT_EQ(enemy->getHP(), 1000 - 40 - 10 - data()->getStrongValue(kStrongWing));
    // Bullets that hit a boss leave at once.
    EXPECT_EQ(corner->getParent(), nullptr);
    EXPECT_EQ(wing->getParent(), nullptr);
    EXPECT_NE(outside->getParent(), nullptr);
}

TEST_F(CollisionTest, TouchingABossKillsTheHeroEvenWithAShieldAndFullHealth) {
    setShields(3);
    data()->setLife(1);
    BossPlane* enemy = boss();
    m_hero->getPlane()->setPosition(enemy->getPlane()->getPosition() + kite::Vec2(20, -20));
    const int bossHP = enemy->getHP();
    harness().step();
    EXPECT_TRUE(m_hero->isDead());
    // The touch bypasses the shields, so none of the three is spent, while the boss takes its
    // fixed damage in the same pass.
    EXPECT_EQ(data()->getShield(), 3);
    EXPECT_EQ(enemy->getHP(), bossHP - CollisionManager::kBossTouchDamage);
}

TEST_F(CollisionTest, AProtectedHeroPassesThroughABoss) {
    BossPlane* enemy = boss();
    m_hero->setState(1);
    m_hero->getPlane()->setPosition(enemy->getPlane()->getPosition());
    harness().step(3);
    EXPECT_FALSE(m_hero->isDead());
    EXPECT_EQ(m_hero->getDeathCount(), 0);
}

// The band is measured across one axis: by height for the up and down sweeps, by x for the left
// and right ones. The other coordinate does not count, which is why a bullet 200 units along the
// line is still wiped.
TEST_F(CollisionTest, ASweepWipesOutTheBulletsStrictlyWithinTwentyUnitsOfItsLine) {
    const struct {
        LaserDir dir;
        kite::Vec2 offset;
        bool wiped;
    } cases[] = {
        {kLaserUp, {100, 19.9f}, true}, {kLaserUp, {-200, -19.9f}, true},   {kLaserUp, {0, 20}, false},
        {kLaserDown, {0, -20}, false},  {kLaserDown, {150, -5}, true},      {kLaserLeft, {19.9f, 300}, true},
        {kLaserRight, {-20, 0}, false}, {kLaserRight, {-19.5f, 250}, true},
    };
    const kite::Vec2 line(240, 500);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir << " offset " << c.offset.x << ", " << c.offset.y);
        LaserScan* scan = sweep(c.dir, line);
        kite::RefPtr<Bullet> shot = enemyBullet(line + c.offset);
        EnemyPlane* enemy = plane(line + c.offset, kite::Size(60, 40), 100);
        harness().step();
        EXPECT_EQ(isCondemned(shot), c.wiped);
        EXPECT_FALSE(isCondemned(enemy)); // Sweeps do not touch planes.
        harness().step();
        EXPECT_EQ(shot->getParent() == nullptr, c.wiped);
        // The sweep has to go before the next row, or its band would also wipe bullets that row
        // expects to survive.
        collision()->removeLaserScan(scan);
        shot->removeFromParent();
        collision()->removeEnemyBullet(shot);
        enemy->stopShooting();
        collision()->removeEnemyPlane(enemy);
        harness().step();
    }
}

TEST_F(CollisionTest, NothingIsTestedWhileTheHeroIsDead) {
    m_hero->setDead(true);
    EnemyPlane* enemy = plane({240, 500});
    kite::RefPtr<Bullet> shot = heroBullet({240, 500});
    harness().step(2);
    EXPECT_EQ(enemy->getHP(), 100);
    // The shot lies on the plane's centre through two frames, yet neither is touched: the dead
    // hero switches off the plane tests as well as its own.
    EXPECT_TRUE(isLive(shot));
}

TEST_F(CollisionTest, RegisteredObjectsAreTestedFromTheNextPassOn) {
    EnemyPlane* enemy = plane({240, 500});
    collision()->collide(); // Still waiting to join.
    heroBullet({240, 500}, 30);
    // Neither pass called by hand brings the plane and the bullet together, although they overlap.
    // The hit comes with the stepped frame, 100 - 30 = 70.
    collision()->collide();
    EXPECT_EQ(enemy->getHP(), 100);
    harness().step();
    EXPECT_EQ(enemy->getHP(), 70);
}
