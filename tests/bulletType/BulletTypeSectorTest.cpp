// The sector pattern: a fan at once, or a staggered fan released one bullet at a time.
#include "bulletType/BulletTypeSector.h"
#include "BulletTestFixture.h"

#include <cmath>

namespace {

constexpr int kNever = 1000000;

BulletForm_Sector sectorRow(int count, int startAngle, int interval, int timeInterval, int radius = 0) {
    BulletForm_Sector row;
    row.bullet_count = count;
    row.max_velocity = 24; // Ten design units per second: nothing leaves the screen in these tests.
    row.radius = radius;
    row.start_angle = startAngle;
    row.interval = interval;
    row.time_interval = timeInterval;
    return row;
}

} // namespace

class BulletTypeSectorTest : public BulletTest {
protected:
    // The frames (counted from 1) in which the formation's container gained bullets.
    std::vector<int> releaseFrames(BulletTypeSector* sector, int frames) {
        std::vector<int> released;
        size_t seen = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            m_harness.step();
            for (size_t n = bulletsOf(sector).size(); seen < n; ++seen)
                released.push_back(frame);
        }
        return released;
    }
};

TEST_F(BulletTypeSectorTest, FanFiresAtEveryStepOfTheAngle) {
    auto* sector =
        fire<BulletTypeSector>(addSector(sectorRow(5, 250, 10, 0, 30)), kEntityEnemy, 1000, kNever);
    ASSERT_NE(sector, nullptr);
    m_harness.step(); // The row is taken on the first update.
    sector->shootBullet(0);
    const std::vector<Bullet*> bullets = bulletsOf(sector);
    ASSERT_EQ(bullets.size(), 5u);
    for (int j = 0; j < 5; ++j) {
        const float degrees = 250.0f + 10.0f * static_cast<float>(j);
        const float heading = degrees * 0.017453292f;
        const kite::Vec2 expected =
            m_shooter->getPosition() + kite::Vec2(std::cos(heading), std::sin(heading)) * 30;
        EXPECT_NEAR(bullets[j]->getPosition().x, expected.x, 1e-3f) << j;
        EXPECT_NEAR(bullets[j]->getPosition().y, expected.y, 1e-3f) << j;
        EXPECT_FLOAT_EQ(bullets[j]->getRotation(), 90.0f - degrees) << j;
    }
    // Each flies outward along its own spoke.
    const kite::Vec2 start = bullets[4]->getPosition();
    m_harness.step(6);
    const kite::Vec2 d = bullets[4]->getPosition() - start;
    EXPECT_NEAR(std::atan2(d.y, d.x) * 57.29578f, 290.0f - 360.0f, 0.5f);
}

TEST_F(BulletTypeSectorTest, FanOnTheClockFiresEveryShotInterval) {
    // The first volley follows the start delay at once; 240 ms then takes 15 frames to exceed.
    auto* sector = fire<BulletTypeSector>(addSector(sectorRow(3, 255, 15, 0)), kEntityEnemy, 240, 0);
    const std::vector<int> frames = releaseFrames(sector, 40);
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 16, 16, 16, 31, 31, 31}));
}

TEST_F(BulletTypeSectorTest, StaggeredFanReleasesOneBulletAtATime) {
    // 90 ms apart: every 6th frame, the first one too. The volley ends in the frame after its last
    // bullet (19); the clock then takes 32 frames to exceed 0.52 s, and that frame (51) is the first
    // of the next volley's wait.
    auto* sector = fire<BulletTypeSector>(addSector(sectorRow(3, 250, 20, 90)), kEntityEnemy, 520, 0);
    const std::vector<int> frames = releaseFrames(sector, 70);
    EXPECT_EQ(frames, (std::vector<int>{6, 12, 18, 56, 62, 68}));
    // Each bullet is the matching spoke of the fan.
    const std::vector<Bullet*> bullets = bulletsOf(sector);
    ASSERT_EQ(bullets.size(), 6u);
    EXPECT_FLOAT_EQ(bullets[0]->getRotation(), 90.0f - 250.0f);
    EXPECT_FLOAT_EQ(bullets[2]->getRotation(), 90.0f - 290.0f);
    EXPECT_FLOAT_EQ(bullets[3]->getRotation(), 90.0f - 250.0f);
}

TEST_F(BulletTypeSectorTest, StaggeredBulletStartsFromTheShooterAtItsRelease) {
    auto* sector = fire<BulletTypeSector>(addSector(sectorRow(2, 270, 0, 40)), kEntityEnemy, 1000, 0);
    m_harness.step(2); // Bullets in frames 3 and 6.
    m_shooter->setPosition(kite::Vec2(100, 300));
    m_harness.step(1);
    ASSERT_EQ(bulletsOf(sector).size(), 1u);
    EXPECT_EQ(bulletsOf(sector)[0]->getPosition(), kite::Vec2(100, 300));
    m_shooter->setPosition(kite::Vec2(50, 250));
    m_harness.step(3);
    ASSERT_EQ(bulletsOf(sector).size(), 2u);
    EXPECT_EQ(bulletsOf(sector)[1]->getPosition(), kite::Vec2(50, 250));
}
