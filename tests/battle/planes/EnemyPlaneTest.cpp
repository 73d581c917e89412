// Enemy planes: hit points scaled by the level and the endless wave, damage and the killing
// hit, the limit of one hit spark per quarter second, and the plane's end.
#include "battle/planes/EnemyPlane.h"

#include "battle/BattlefieldFixture.h"

#include "kite/Scene.h"

namespace {

// Gives each test a bare scene to put planes in. The tests call hurt() on a plane themselves, so
// no bullets are needed.
class EnemyPlaneTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        m_scene = runBareScene();
    }

    // A level with `hpRatio`, made current.
    static void useHpRatio(int hpRatio) {
        // Works on a copy of the first level and appends it, so the loaded record keeps its own
        // ratio.
        Tollgate level = g_tollgate.front();
        level.hp_ratio = hpRatio;
        data()->setTollgate(addRecord(g_tollgate, level));
    }

    // The attributes are set before the plane joins the scene. A test that wants a certain level
    // ratio or wave has to set it before calling this.
    EnemyPlane* spawn(int planeId, int special = 0) {
        EnemyPlane* plane = EnemyPlane::create(special);
        plane->setPlaneAttributes(planeId, kEntityEnemy);
        m_scene->addChild(plane);
        return plane;
    }

    kite::Scene* m_scene = nullptr;
};

TEST_F(EnemyPlaneTest, HitPointsScaleByLevelAndWave) {
    struct Case {
        int recordHp;
        int hpRatio;
        int waveCount;
        int expected;
    };
    const int perWave = data()->getPara().hp_ratio_wave;
    // The record's hit points are multiplied by the ratio and divided by 100. Wave 0 applies just
    // the level's ratio; at wave 2 the expected value also takes the wave number times the
    // per-wave percentage.
    const Case cases[] = {
        {100, 150, 0, 150},
        {100, 33, 0, 33},
        {7, 33, 0, 2}, // 231 / 100: truncated.
        {100, 100, 2, 100 * 2 * perWave / 100},
    };
    for (const Case& c : cases) {
        useHpRatio(c.hpRatio);
        data()->setWaveCount(c.waveCount);
        EnemyPlane* plane = spawn(addQuietPlane(c.recordHp));
        EXPECT_EQ(plane->getHP(), c.expected)
            << c.recordHp << " HP at " << c.hpRatio << "%, wave " << c.waveCount;
    }
}

TEST_F(EnemyPlaneTest, ImageWaitsOffScreenAndCarriesTheRecordsSize) {
    EnemyPlane* plane = spawn(addQuietPlane(100, kPlaneMiddle), 5);
    ASSERT_NE(plane->getPlane(), nullptr);
    // The plane starts at a fixed waiting place until something moves it.
    EXPECT_EQ(plane->getPlane()->getPosition(), kite::Vec2(600, 1200));
    EXPECT_EQ(plane->getPlane()->getLocalZOrder(), EnemyPlane::kImageZ);
    EXPECT_EQ(plane->getSize(), kPlaneMiddle);
    EXPECT_EQ(plane->getSpecial(), 5);
    EXPECT_GT(plane->getPlane()->getContentSize().width, 0) << "a stand-in of the plane's size without art";
}

TEST_F(EnemyPlaneTest, HitOfExactlyTheRemainingHpKillsWithoutReducingIt) {
    EnemyPlane* plane = spawn(addQuietPlane(100));
    EXPECT_FALSE(plane->hurt(60, kite::Vec2(10, 10)));
    EXPECT_EQ(plane->getHP(), 40);
    EXPECT_FALSE(plane->getHPState());
    // A hit equal to the 40 points left kills, so the limit is inclusive. The result and the state
    // report it, while the hit points stay at 40.
    EXPECT_TRUE(plane->hurt(40, kite::Vec2(10, 10)));
    EXPECT_EQ(plane->getHP(), 40);
    EXPECT_TRUE(plane->getHPState());
    EXPECT_FALSE(plane->getKillState()) << "the collision manager finishes it";
}

TEST_F(EnemyPlaneTest, AtMostOneSparkPerQuarterSecondButEveryHitTintsAndCounts) {
    EnemyPlane* plane = spawn(addQuietPlane(100000));
    // 50 frames are 0.83 s, and the fifth spark would need 1 s. The damage is not limited: 50 hits
    // of 10 take 500.
    for (int frame = 0; frame < 50; ++frame) {
        plane->hurt(10, kite::Vec2(5, 5));
        harness().step();
    }
    // Sparks at the first hit and after each reset at 0.25, 0.5 and 0.75 s.
    EXPECT_EQ(plane->getHitEffectsShown(), 4);
    EXPECT_EQ(plane->getHP(), 100000 - 500);
    EXPECT_EQ(plane->getPlane()->getNumberOfRunningActions(), 1u) << "each hit restarts the one flash";
}

TEST_F(EnemyPlaneTest, HitAtTheOriginShowsNoSparkAndKeepsTheNextOneFree) {
    EnemyPlane* plane = spawn(addQuietPlane(1000));
    plane->hurt(1, kite::Vec2(0, 0));
    EXPECT_EQ(plane->getHitEffectsShown(), 0);
    // Just one coordinate is zero, so this is a real point and gets its spark.
    plane->hurt(1, kite::Vec2(0, 1));
    EXPECT_EQ(plane->getHitEffectsShown(), 1);
    EXPECT_EQ(plane->getHP(), 998);
}

TEST_F(EnemyPlaneTest, TintFlashesRedThenBackToWhite) {
    EnemyPlane* plane = spawn(addQuietPlane(1000));
    plane->hurt(1, kite::Vec2(5, 5));
    // The flash takes 6 frames to red and 6 back.
    harness().step(6);
    EXPECT_EQ(plane->getPlane()->getColor(), kite::Color3B(255, 0, 0));
    harness().step(6);
    EXPECT_EQ(plane->getPlane()->getColor(), kite::Color3B(255, 255, 255));
    // A hit while fading back flashes red again from where the colour stands.
    plane->hurt(1, kite::Vec2(5, 5));
    // Nine frames are 6 to red and 3 of the way back, so the next hit meets a colour between red
    // and white.
    harness().step(9);
    plane->hurt(1, kite::Vec2(5, 5));
    harness().step(6);
    EXPECT_EQ(plane->getPlane()->getColor(), kite::Color3B(255, 0, 0));
    harness().step(6);
    EXPECT_EQ(plane->getPlane()->getColor(), kite::Color3B(255, 255, 255));
}

TEST_F(EnemyPlaneTest, StopShootingEndsThePlaneOnce) {
    const int armed = 1; // The packaged first plane carries a gun.
    ASSERT_FALSE(g_planeAttributes.front().bullet_formation_id.empty());
    EnemyPlane* plane = spawn(armed);
    kite::Sprite* image = plane->getPlane();
    // Takes the image out of the scene, but the plane must keep holding it, since the pointer is
    // compared afterwards. The second call finds the image already without a parent.
    plane->stopShooting();
    EXPECT_TRUE(plane->getKillState());
    EXPECT_EQ(image->getParent(), nullptr);
    EXPECT_EQ(plane->getPlane(), image) << "the image stays reachable";
    plane->stopShooting();
    EXPECT_TRUE(plane->getKillState());
}

TEST_F(EnemyPlaneTest, UnknownPlaneIsLoggedAndHasAnEmptyImage) {
    EnemyPlane* plane = spawn(100000);
    EXPECT_TRUE(logs().contains("config/EnemyPlane.json has no plane 100000"));
    // An unknown id still yields an image, so code that moves or reads it needs no null check;
    // zero hit points mark the missing record.
    ASSERT_NE(plane->getPlane(), nullptr);
    EXPECT_EQ(plane->getHP(), 0);
}

} // namespace
