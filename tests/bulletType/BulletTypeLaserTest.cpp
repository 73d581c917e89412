// The beam weapon: where it stops and what it damages, how it follows its shooter, its
// scrolling segments, starting and stopping, the hero-selection preview, and the hero's guns.
#include "bulletType/BulletTypeLaser.h"
#include "../battle/HeroFixture.h"
#include "battle/art/EffectManager.h"
#include "battle/planes/EnemyPlane.h"

#include "kite/AutoreleasePool.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Enemy planes without art show a 64 x 64 stand-in, so a plane centred at c spans c +- 32.
constexpr float kHalfPlane = 32;

// The defaults give a beam of power 3 on the shooter's axis, with its foot 40 above the shooter,
// scrolling 12 units a frame. Tests fill it by position, so the field order matters: `LaserRow{3,
// 5, 40}` sets power, x and y.
struct LaserRow {
    int power = 3;
    int x = 0;
    int y = 40;
    int velocity = 12;
    int size = 0;
};

} // namespace

class BulletTypeLaserTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        m_scene = runBareScene();
        m_owner = kite::Node::create();
        m_scene->addChild(m_owner, GameScene::kHeroZ);
        m_shooter = kite::Node::create();
        // With the default y of 40, a beam from here has its foot at 100 + 40 = 140, the figure
        // many expectations below start from.
        m_shooter->setPosition(240, 100);
        m_owner->addChild(m_shooter, HeroPlane::kPlaneZ);
    }

    // A Laser.json row and a gun-pattern row of kind 5 naming it; returns the pattern's id.
    static int addLaserFormation(const LaserRow& row = LaserRow()) {
        LaserAttribute laser;
        laser.image = "bullet/test_missing_laser.png";
        laser.power = row.power;
        laser.x = row.x;
        laser.y = row.y;
        laser.velocity = row.velocity;
        laser.size = row.size;
        BulletFormation formation;
        formation.formation_type = 5;
        // The laser row goes in first because the pattern row has to carry its id.
        formation.formation_id = addRecord(g_laserAttributes, laser);
        return addRecord(g_bulletFormation, formation);
    }

    // Adds fresh config rows on each call, so beams in one test do not share settings. The beam is
    // laid out on creation, so set the scene id, screen size, shooter position and upgrades
    // beforehand.
    BulletTypeLaser* addLaser(const LaserRow& row = LaserRow()) {
        BulletTypeLaser* laser = BulletTypeLaser::create(m_shooter, addLaserFormation(row), false);
        EXPECT_NE(laser, nullptr);
        m_owner->addChild(laser);
        return laser;
    }

    // An enemy plane of `hp` centred at `centre`, live in the collision pass.
    EnemyPlane* addTarget(const kite::Vec2& centre, int hp = 100000) {
        EnemyPlane* plane = EnemyPlane::create(0);
        plane->setPlaneAttributes(addQuietPlane(hp), kEntityEnemy);
        plane->getPlane()->setPosition(centre);
        m_scene->addChild(plane, GameScene::kWaveSchedulerZ);
        collision()->addEnemyPlane(plane);
        // Refreshing straight after adding makes the plane a target from the very next step.
        collision()->refreshNew();
        return plane;
    }

    // Segment heights and the clip rectangle share the clip node's coordinates, so tests compare
    // them directly.
    static float segmentY(const BulletTypeLaser* laser, int i) {
        return laser->getSegment(i)->getPositionY();
    }

    kite::Scene* m_scene = nullptr;
    kite::Node* m_owner = nullptr;
    kite::Node* m_shooter = nullptr;
};

// ---- Where the beam stops -----------------------------------------------------------------

TEST_F(BulletTypeLaserTest, BeamOverAnEmptyColumnReachesTheTopWithoutGlow) {
    BulletTypeLaser* laser = addLaser();
    harness().step();

    EXPECT_EQ(laser->getHitPoint(), kite::Vec2(240, 800));
    // From the foot (shooter y + 40) to the top, 65 units either side of the axis.
    EXPECT_EQ(laser->getClipRect(), kite::Rect(-65, 140, 130, 660));
    EXPECT_EQ(laser->getClipNode()->getClippingRegion(), laser->getClipRect());
    // The node carries the beam's x, which is why the rectangle is centred on 0 and runs from -65
    // to 65.
    EXPECT_EQ(laser->getClipNode()->getPositionX(), 240);
    ASSERT_NE(laser->getHitEffect(), nullptr);
    // The glow exists from the start and is merely hidden while nothing is hit.
    EXPECT_FALSE(laser->getHitEffect()->isVisible());
}

TEST_F(BulletTypeLaserTest, StopsUnderTheNearestTargetAndDamagesItEveryFrame) {
    EnemyPlane* far = addTarget(kite::Vec2(240, 600));
    EnemyPlane* near = addTarget(kite::Vec2(240, 300));
    const int farHp = far->getHP();
    const int nearHp = near->getHP();
    BulletTypeLaser* laser = addLaser(LaserRow{7});

    harness().step(10);

    // The beam ends at the plane's centre, 300, not at its lower edge, 268.
    EXPECT_EQ(laser->getHitPoint(), kite::Vec2(240, 300));
    EXPECT_EQ(laser->getClipRect().size.height, 300 - 140);
    // Ten frames at power 7 cost the near plane 70 HP. The far one loses nothing, since the beam
    // does not pass through its first target.
    EXPECT_EQ(near->getHP(), nearHp - 10 * 7);
    EXPECT_EQ(far->getHP(), farHp);
    EffectManager* glow = laser->getHitEffect();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_EQ(glow->getPosition(), kite::Vec2(240, 300));
}

TEST_F(BulletTypeLaserTest, OnlyATargetThatSpansTheBeamStrictlyAndLiesAboveTheShooterStopsIt) {
    struct Case {
        const char* what;
        kite::Vec2 centre;
        // The y where the beam must end: the plane's centre if it stops the beam, otherwise the
        // screen top at 800. A plane centred at x = 272 spans 240 to 304 and only touches the
        // beam, so it is missed; at 271 it spans 239 to 303 and is hit.
        float top;
    };
    // The beam runs up x = 240 from the shooter at y = 100.
    const Case cases[] = {
        {"left edge on the beam", {240 + kHalfPlane, 500}, 800},
        {"right edge on the beam", {240 - kHalfPlane, 500}, 800},
        {"left edge just left of the beam", {240 + kHalfPlane - 1, 500}, 500},
        {"right edge just right of the beam", {240 - kHalfPlane + 1, 500}, 500},
        {"bottom edge level with the shooter", {240, 100 + kHalfPlane}, 800},
        {"straddling the shooter", {240, 110}, 800},
        {"bottom edge just above the shooter", {240, 100 + kHalfPlane + 1}, 133},
        {"below the shooter", {240, 50}, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyPlane* plane = addTarget(c.centre);
        const int hp = plane->getHP();
        BulletTypeLaser* laser = addLaser();
        harness().step();

        EXPECT_EQ(laser->getHitPoint().y, c.top);
        // A plane is hurt exactly when it stops the beam.
        EXPECT_EQ(plane->getHP() < hp, c.top < 800);
        // The plane centred at y = 133 lies below the beam's foot at 140, so the plain difference
        // would be -7. The height must not go negative.
        EXPECT_GE(laser->getClipRect().size.height, 0);
        laser->removeFromParentAndCleanup(true);
        plane->removeFromParentAndCleanup(true);
        // Each case must start with an empty field, or an earlier plane could stop the next beam.
        collision()->clear();
    }
}

TEST_F(BulletTypeLaserTest, FollowsItsShooterWithATruncatedAxis) {
    BulletTypeLaser* laser = addLaser(LaserRow{3, 5, 40});
    m_shooter->setPosition(240.7f, 100.5f);
    harness().step();
    // 240.7 + 5 = 245.7 is cut to 245. Only x is truncated: the foot keeps its fraction, 100.5 +
    // 40 = 140.5.
    EXPECT_EQ(laser->getClipNode()->getPositionX(), 245);
    EXPECT_FLOAT_EQ(laser->getClipRect().getMinY(), 140.5f);

    EnemyPlane* plane = addTarget(kite::Vec2(110, 500));
    m_shooter->setPosition(100.2f, 300);
    harness().step();
    EXPECT_EQ(laser->getClipNode()->getPositionX(), 105);
    // The plane at x = 110 spans 78 to 142, so it covers the moved axis at 105 though it was clear
    // of the old one. The clip then runs from 300 + 40 = 340 up to 500, a height of 160.
    EXPECT_EQ(laser->getHitPoint(), kite::Vec2(105, 500));
    EXPECT_EQ(laser->getClipRect(), kite::Rect(-65, 340, 130, 160));
    EXPECT_LT(plane->getHP(), 100000);
}

TEST_F(BulletTypeLaserTest, DamageCarriesTheHerosPowerUpgradeRoundedUp) {
    struct Case {
        int power;
        int upgradeLevel; // Power upgrades add 10 % per level.
        int damage;
    };
    // 3 at level 1 is 3.3 and becomes 4; 8 at level 6 is 12.8 and becomes 13. Exact products must
    // stay put: 5 at level 2 is 6, not 7.
    const Case cases[] = {{3, 0, 3}, {3, 1, 4}, {5, 2, 6}, {8, 6, 13}, {10, 5, 15}};
    // Hero indices count from 1, so hero 3 is element 2 of the table.
    data()->setHeroIndex(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << ", upgrade level " << c.upgradeLevel);
        // Clearing every upgrade kind first leaves the power level as the only influence on the
        // damage.
        g_heroAttributes[2].strongLevels.assign(kStrongKindCount, 0);
        g_heroAttributes[2].strongLevels[kStrongPower] = c.upgradeLevel;
        EXPECT_EQ(addLaser(LaserRow{c.power})->getDamage(), c.damage);
    }
}

TEST_F(BulletTypeLaserTest, HitEffectFollowsTheLaserSize) {
    // Indexed by the row's `size`, 0 to 2.
    const int expected[] = {kEffectHitSpark, kEffectLaserHitMedium, kEffectLaserHitLarge};
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        BulletTypeLaser* laser = addLaser(LaserRow{3, 0, 40, 12, size});
        ASSERT_NE(laser->getHitEffect(), nullptr);
        EXPECT_EQ(laser->getHitEffect()->getAttributes().id, expected[size]);
        EXPECT_EQ(laser->getHitEffect()->getTag(), BulletTypeLaser::kHitEffectTag);
    }
    // Emptied so that the report checked below can only come from the odd row.
    logs().clear();
    BulletTypeLaser* odd = addLaser(LaserRow{3, 0, 40, 12, 5});
    // An unknown size falls back to the effect of size 0 instead of failing the beam.
    EXPECT_EQ(odd->getHitEffect()->getAttributes().id, kEffectHitSpark);
    EXPECT_TRUE(logs().contains("config/Laser.json")) << "an unknown size is reported";
    EXPECT_TRUE(logs().contains("\"size\""));
}

TEST_F(BulletTypeLaserTest, MissingRowsAreReportedByTableAndRow) {
    logs().clear();
    // The first of two lookups fails here: no pattern row has this id.
    EXPECT_EQ(BulletTypeLaser::create(m_shooter, 100000, false), nullptr);
    EXPECT_TRUE(logs().contains("config/BulletFormationType.json"));
    EXPECT_TRUE(logs().contains("100000"));

    // Here the pattern row exists but names a laser row that does not, so the second lookup fails
    // and the report must name the other table.
    BulletFormation formation;
    formation.formation_type = 5;
    formation.formation_id = 777;
    const int id = addRecord(g_bulletFormation, formation);
    logs().clear();
    EXPECT_EQ(BulletTypeLaser::create(m_shooter, id, false), nullptr);
    EXPECT_TRUE(logs().contains("config/Laser.json"));
    EXPECT_TRUE(logs().contains("777"));
}

// ---- Segments -----------------------------------------------------------------------------

TEST_F(BulletTypeLaserTest, SegmentsStartStackedFromOneBelowTheFoot) {
    BulletTypeLaser* laser = addLaser();
    const float h = laser->getSegmentSize().height;
    // With a height of 0 the segments would all sit at one point and the position checks would
    // prove nothing.
    ASSERT_GT(h, 0);
    EXPECT_EQ(laser->getClipNode()->getChildrenCount(), 5u);
    for (int i = 0; i < BulletTypeLaser::kSegmentCount; ++i) {
        SCOPED_TRACE(i);
        kite::Sprite* segment = laser->getSegment(i);
        EXPECT_EQ(segment->getParent(), laser->getClipNode());
        EXPECT_EQ(laser->getClipNode()->getChildByTag(i), segment);
        EXPECT_EQ(segment->getAnchorPoint(), kite::Vec2(0.5f, 0));
        // The anchor is the bottom centre, so a position is a segment's lower edge. If h were 200,
        // segments 0 to 4 would start at -200, 0, 200, 400 and 600.
        EXPECT_EQ(segment->getPosition(), kite::Vec2(0, static_cast<float>(i - 1) * h));
    }
    EXPECT_EQ(laser->getLowestSegmentIndex(), 0);
}

TEST_F(BulletTypeLaserTest, SegmentReachingTheTopGoesUnderTheLowestOverlappingIt) {
    BulletTypeLaser* laser = addLaser();
    const float h = laser->getSegmentSize().height;
    // Calls `update` directly to stop on the very frame of the first recycling. The limit of 200
    // frames keeps a beam that never recycles from hanging the test.
    for (int frame = 0; frame < 200 && laser->getLowestSegmentIndex() == 0; ++frame)
        laser->update(kFrame);

    ASSERT_EQ(laser->getLowestSegmentIndex(), 4);
    // Segment 4, the topmost at the start, now sits one height below segment 0, raised by the
    // overlap so that no seam shows between them.
    EXPECT_FLOAT_EQ(segmentY(laser, 4), segmentY(laser, 0) - h + BulletTypeLaser::kSegmentOverlap);
}

TEST_F(BulletTypeLaserTest, SegmentsRecycleInOrderWithoutGapsOrAllocation) {
    BulletTypeLaser* laser = addLaser();
    const float h = laser->getSegmentSize().height;
    const float foot = laser->getClipRect().getMinY();
    // Remembered to show at the end that recycling moves the same five sprites and does not
    // replace them.
    std::array<kite::Sprite*, 5> segments{};
    for (int i = 0; i < 5; ++i)
        segments[static_cast<size_t>(i)] = laser->getSegment(i);
    const size_t laserChildren = laser->getChildrenCount();
    laser->update(kFrame); // Warm up.

    std::vector<int> lowestOrder;
    {
        // An inner pool collects whatever is autoreleased during the loop, so its size at the end
        // reveals objects created by `update`.
        kite::AutoreleasePool pool;
        // 1500 frames at 12 units are 18000 units of scrolling, enough for several full rounds of
        // the stack.
        for (int frame = 0; frame < 1500; ++frame) {
            laser->update(kFrame);
            std::array<float, 5> ys{};
            for (int i = 0; i < 5; ++i)
                ys[static_cast<size_t>(i)] = segmentY(laser, i);
            const int lowest = laser->getLowestSegmentIndex();
            // The index the beam keeps must name the segment that really is lowest, on the frames
            // of a recycling too.
            ASSERT_EQ(*std::min_element(ys.begin(), ys.end()), ys[static_cast<size_t>(lowest)])
                << "frame " << frame;
            // Only changes are recorded, giving one entry per recycling after the first.
            if (lowestOrder.empty() || lowestOrder.back() != lowest)
                lowestOrder.push_back(lowest);
            // The stack shows a beam with no gap from the foot to the top of the screen.
            std::sort(ys.begin(), ys.end());
            ASSERT_LE(ys.front(), foot) << "frame " << frame;
            ASSERT_GE(ys.back() + h, 800) << "frame " << frame;
            // Neighbours in the sorted stack may overlap but not part: each lower edge is at most
            // one height above the one beneath it.
            for (size_t i = 1; i < ys.size(); ++i)
                ASSERT_LE(ys[i], ys[i - 1] + h) << "gap at frame " << frame;
        }
        EXPECT_EQ(pool.size(), 0u) << "a steady beam creates no objects";
    }
    // Guards the loop below, which would pass trivially on a short list. Eight entries cover more
    // than one round of the five segments.
    ASSERT_GE(lowestOrder.size(), 8u);
    // Adding 4 modulo 5 steps back by one: from 0 comes 4, from 4 comes 3, and from 1 comes 0
    // again.
    for (size_t i = 1; i < lowestOrder.size(); ++i)
        EXPECT_EQ(lowestOrder[i], (lowestOrder[i - 1] + 4) % 5)
            << "segments leave the top in the order 4, 3, 2, 1, 0";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(laser->getSegment(i), segments[static_cast<size_t>(i)]);
    EXPECT_EQ(laser->getClipNode()->getChildrenCount(), 5u);
    EXPECT_EQ(laser->getChildrenCount(), laserChildren);
}

// ---- Stopping and starting ----------------------------------------------------------------

TEST_F(BulletTypeLaserTest, StoppedBeamIsHiddenWithoutGlowAndSparesItsTarget) {
    EnemyPlane* plane = addTarget(kite::Vec2(240, 400));
    BulletTypeLaser* laser = addLaser();
    harness().step();
    laser->stopLaserShooting();
    // Read after the stop, so the damage of the one live frame above is left out of the
    // comparison.
    const int hp = plane->getHP();
    const float y0 = segmentY(laser, 0);

    harness().step(10);

    EXPECT_FALSE(laser->isVisible());
    // Stopping removes the glow from the beam altogether, unlike a miss, which only hides it.
    EXPECT_EQ(laser->getChildByTag(BulletTypeLaser::kHitEffectTag), nullptr);
    EXPECT_EQ(plane->getHP(), hp);
    EXPECT_EQ(segmentY(laser, 0), y0) << "a stopped beam does not scroll";
}

TEST_F(BulletTypeLaserTest, RestartedBeamTakesTheTopOnceThenStopsAtItsTarget) {
    EnemyPlane* plane = addTarget(kite::Vec2(240, 400));
    BulletTypeLaser* laser = addLaser();
    laser->stopLaserShooting();
    // Moved while the beam is stopped, to show that starting lays it out from the shooter's
    // present position.
    m_shooter->setPosition(240.9f, 150.6f);
    const int hp = plane->getHP();

    laser->startLaserShooting();
    EXPECT_TRUE(laser->isVisible());
    // Starting does not look for a target: the beam is laid out to the top, the plane keeps its HP
    // and the glow stays hidden until the next frame.
    EXPECT_EQ(laser->getHitPoint(), kite::Vec2(240, 800)) << "a hidden beam stops nowhere";
    // 150.6 + 40 = 190.6, so the foot follows the move made while the beam was off.
    EXPECT_FLOAT_EQ(laser->getClipRect().getMinY(), 190.6f);
    EXPECT_EQ(plane->getHP(), hp);
    ASSERT_NE(laser->getHitEffect(), nullptr);
    EXPECT_FALSE(laser->getHitEffect()->isVisible());

    // The first ordinary frame finds the plane, shortens the beam to it, deals one frame's damage
    // and shows the glow.
    harness().step();
    EXPECT_EQ(laser->getHitPoint(), kite::Vec2(240, 400));
    EXPECT_EQ(plane->getHP(), hp - laser->getDamage());
    EXPECT_TRUE(laser->getHitEffect()->isVisible());
}

// ---- Hero-selection preview ---------------------------------------------------------------

TEST_F(BulletTypeLaserTest, PreviewBeamRunsFromThePlaneToNearTheTop) {
    struct Case {
        float visibleHeight;
        float shooterY;
        kite::Rect clip;
    };
    // The preview ends at nine tenths of the visible height and starts at the shooter's y, cut to
    // a whole number, without the row's 40. For 401.7 on a height of 800 it runs from 401 to 720,
    // a height of 319; for 600.5 on 1000, from 600 to 900.
    const Case cases[] = {
        {800, 480, {-65, 480, 130, 240}}, {800, 401.7f, {-65, 401, 130, 319}},
        {800, 400, {-65, 400, 130, 0}}, // Not above the middle: no beam.
        {800, 200, {-65, 200, 130, 0}},   {1000, 600.5f, {-65, 600, 130, 300}},
    };
    // Set before any beam is created, since the scene id selects the preview layout.
    data()->setSceneID(kScenePlaneChosen);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.visibleHeight << ", shooter at " << c.shooterY);
        setGlobalSizes(kite::Size(480, c.visibleHeight));
        m_shooter->setPosition(240, c.shooterY);
        BulletTypeLaser* laser = addLaser();
        // Checked without a step, because creation alone must produce the preview's rectangle.
        EXPECT_EQ(laser->getClipRect(), c.clip);
        EXPECT_EQ(laser->getClipNode()->getClippingRegion(), c.clip);
    }
}

TEST_F(BulletTypeLaserTest, PreviewBeamOnlyScrolls) {
    data()->setSceneID(kScenePlaneChosen);
    // Squarely inside the preview, which runs from 480 to 720 on the same axis, so unchanged HP
    // means that a preview does not hit at all.
    EnemyPlane* plane = addTarget(kite::Vec2(240, 700));
    const int hp = plane->getHP();
    m_shooter->setPosition(240, 480);
    BulletTypeLaser* laser = addLaser();
    const kite::Rect clip = laser->getClipRect();
    const float y0 = segmentY(laser, 0);
    // A battle beam would follow this move, while the preview must keep the place it was given on
    // creation.
    m_shooter->setPosition(100, 600);

    harness().step(30);

    EXPECT_EQ(laser->getClipRect(), clip);
    EXPECT_EQ(laser->getClipNode()->getPositionX(), 240);
    EXPECT_EQ(plane->getHP(), hp);
    EXPECT_FALSE(laser->getHitEffect()->isVisible());
    // 30 frames at 12 units are 360. The sum holds only while segment 0 is not recycled, which
    // would drop it below the stack.
    EXPECT_FLOAT_EQ(segmentY(laser, 0), y0 + 30 * 12);
}

// ---- The hero's guns ----------------------------------------------------------------------

TEST_F(BulletTypeLaserTest, WeaponSetWithABeamBuildsItUnderTheOwner) {
    // The three lists run in parallel, one entry per gun, so this set has a single gun.
    PlaneAttributes set;
    set.bullet_formation_id = {addLaserFormation()};
    set.shoot_interval = {1000};
    set.shoot_delay = {0};
    const int setId = addRecord(g_planeAttributes, set);
    BulletManager::getInstance()->createFormations(m_owner, m_shooter, setId, kEntityHero, true, 300);

    // The manager puts the set's first gun under the tag it was given. The cast also checks that a
    // pattern of kind 5 became a beam.
    auto* laser = dynamic_cast<BulletTypeLaser*>(m_owner->getChildByTag(300));
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->getShooterNode(), m_shooter);
    EXPECT_TRUE(laser->isVisible());
}

class HeroLaserTest : public HeroTest {
protected:
    static constexpr int kLaserHero = 3;
    // The first power level of the laser hero whose weapon set holds a beam, and its tag.
    static BulletTypeLaser* laserOfLevel(HeroPlane* hero, int level) {
        // Each level's guns start at the level times the tag step. The result is null when the gun
        // there is not a beam.
        return dynamic_cast<BulletTypeLaser*>(hero->getChildByTag(level * HeroPlane::kLevelTagStep));
    }
};

TEST_F(HeroLaserTest, HeroStartsAndStopsTheBeamOfItsLevel) {
    HeroPlane* hero = flownInHero(kLaserHero);
    // The hero starts at power level 0 and each call raises it by one.
    for (int level = 1; level <= 3; ++level)
        hero->changeHeroBullet();
    ASSERT_EQ(hero->getPowerLevel(), 3);
    BulletTypeLaser* laser = laserOfLevel(hero, 3);
    ASSERT_NE(laser, nullptr) << "the laser hero's level 3 fires a beam";
    EXPECT_EQ(laser->getShooterNode(), hero->getPlane());
    EXPECT_TRUE(laser->isVisible());

    hero->stopHeroShooting();
    EXPECT_FALSE(laser->isVisible());
    // The stop must reach the beam itself: a hidden node alone would still have its glow.
    EXPECT_EQ(laser->getHitEffect(), nullptr);
    hero->startHeroShooting(0);
    EXPECT_TRUE(laser->isVisible());
    // Starting again has to build a new glow, because the stop removed the old one.
    EXPECT_NE(laser->getHitEffect(), nullptr);
}

TEST_F(HeroLaserTest, HeroSelectionPreviewShowsTheTopLevelsFixedBeam) {
    m_scene = runBareScene();
    // Must come before the hero's guns are built, or they would get battle beams.
    data()->setSceneID(kScenePlaneChosen);
    HeroPlane* hero = addHero(m_scene, kLaserHero, false);
    // 800 * 0.6 = 480 is above the middle of the screen at 400, which a preview beam needs to have
    // any length.
    hero->setAllPosition(kite::Vec2(240, 800 * 0.6f));
    for (int step = 0; step < 4; ++step)
        hero->changeHeroBullet();
    harness().step(10);

    // The level 3 beam stays among the hero's children after the upgrade, so it can still be found
    // by its tag, though hidden.
    BulletTypeLaser* previous = laserOfLevel(hero, 3);
    BulletTypeLaser* top = laserOfLevel(hero, 4);
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(previous->isVisible()) << "leaving a level stops its beam";
    EXPECT_TRUE(top->isVisible());
    // From 480 to 720, unchanged after ten frames: the beam the hero builds follows the same
    // preview rule as one created directly.
    EXPECT_EQ(top->getClipRect(), kite::Rect(-65, 480, 130, 240));
}
