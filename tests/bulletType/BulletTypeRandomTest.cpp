// The random spread: drawn once per formation object, repeated by every volley, released by time.
#include "bulletType/BulletTypeRandom.h"
#include "BulletTestFixture.h"

#include "kite/Random.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr float kDegToRad = 0.017453292f;

BulletForm_Random randomRow(int count, int radius, int startAngle, int endAngle, int maxVelocity = 600) {
    BulletForm_Random row;
    row.bullet_count = count;
    row.max_velocity = maxVelocity;
    row.x = 5;
    row.y = -10;
    row.radius = radius;
    row.start_angle = startAngle;
    row.end_angle = endAngle;
    return row;
}

} // namespace

class BulletTypeRandomTest : public BulletTest {
protected:
    // Frames (counted from 1) in which the formation gained a bullet, with that bullet's rotation.
    struct Release {
        int frame;
        float rotation;
    };
    std::vector<Release> releases(BulletTypeRandom* formation, int frames) {
        std::vector<Release> out;
        size_t seen = 0;
        for (int frame = 1; frame <= frames; ++frame) {
            m_harness.step();
            const std::vector<Bullet*> bullets = bulletsOf(formation);
            for (; seen < bullets.size(); ++seen)
                out.push_back({frame, bullets[seen]->getRotation()});
        }
        return out;
    }
};

TEST_F(BulletTypeRandomTest, SpreadIsDrawnFromTheGameStreamAndSortedByReleaseTime) {
    // Seed 7 of the game's stream; the spread of six within 120 units between 240 and 300 degrees.
    kite::Random::getInstance().setSeed(7);
    const int id = addRandom(randomRow(6, 120, 240, 300));
    auto* formation = fire<BulletTypeRandom>(id, kEntityEnemy, 1000, 1000000);
    ASSERT_NE(formation, nullptr);
    struct Point {
        float distance, angleDegrees, releaseTime;
    };
    // Drawn in pairs (distance, angle) from lrand48 seeded with 7, then ordered by release time.
    const Point expected[] = {
        {93.86259f, 293.46279f, 0.0435624f}, {59.35257f, 257.85437f, 0.1010790f},
        {31.97330f, 280.92211f, 0.1467112f}, {31.85887f, 247.74665f, 0.1469019f},
        {19.19540f, 283.22646f, 0.1680077f}, {1.20666f, 245.60069f, 0.1979889f},
    };
    const std::vector<BulletTypeRandom::RandomPt>& pts = formation->getRandomPts();
    ASSERT_EQ(pts.size(), std::size(expected));
    for (size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pts[i].distance, expected[i].distance, 1e-3f);
        EXPECT_NEAR(pts[i].angle / kDegToRad, expected[i].angleDegrees, 1e-3f);
        // Released when a bullet at 600 units per second (unscaled) from the centre would pass it.
        EXPECT_NEAR(pts[i].releaseTime, expected[i].releaseTime, 1e-5f);
    }
}

TEST_F(BulletTypeRandomTest, EveryVolleyRepeatsTheSpreadAtItsReleaseTimes) {
    // Slow bullets (25 units per second) released up to 0.4 s into the volley: none leaves the screen.
    auto* formation = fire<BulletTypeRandom>(addRandom(randomRow(8, 24, 200, 340, 60)), kEntityEnemy, 510, 0);
    const std::vector<BulletTypeRandom::RandomPt>& pts = formation->getRandomPts();
    const std::vector<Release> all = releases(formation, 100);
    ASSERT_GE(all.size(), 16u);
    // The first volley starts in frame 1; its timer is not reset per shot, so shot k leaves in the
    // first frame after the previous shot in which the timer exceeds its release time.
    int previous = 0;
    for (size_t k = 0; k < 8; ++k) {
        int frame = previous + 1;
        while (static_cast<float>(frame) * kFrame <= pts[k].releaseTime)
            ++frame;
        EXPECT_EQ(all[k].frame, frame) << "shot " << k;
        EXPECT_FLOAT_EQ(all[k].rotation, 90.0f - pts[k].angle * 57.29578f) << "shot " << k;
        previous = frame;
    }
    // The volley ends in the frame after its last shot; 0.51 s later (31 frames) the next one
    // starts and repeats the same shots at the same times.
    const int secondStart = all[7].frame + 1 + 31;
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(all[8 + k].frame, secondStart - 1 + all[k].frame) << "shot " << k;
        EXPECT_FLOAT_EQ(all[8 + k].rotation, all[k].rotation) << "shot " << k;
    }
}

TEST_F(BulletTypeRandomTest, ShotsStartAtTheShooterPlusTheOffset) {
    auto* formation =
        fire<BulletTypeRandom>(addRandom(randomRow(3, 120, 240, 300)), kEntityEnemy, 1000, 1000000);
    for (int k : {-1, 0, 2, 3}) // Only 0 .. count - 1 fire.
        formation->shootBullet(k);
    const std::vector<Bullet*> bullets = bulletsOf(formation);
    ASSERT_EQ(bullets.size(), 2u);
    for (Bullet* bullet : bullets)
        EXPECT_EQ(bullet->getPosition(), m_shooter->getPosition() + kite::Vec2(5, -10));
    EXPECT_FLOAT_EQ(bullets[1]->getRotation(), 90.0f - formation->getRandomPts()[2].angle * 57.29578f);
}

TEST_F(BulletTypeRandomTest, TwoFormationsOfOneRowGetTheirOwnSpreads) {
    const int id = addRandom(randomRow(5, 160, 230, 310));
    auto* first = fire<BulletTypeRandom>(id, kEntityEnemy, 1000, 1000000);
    auto* second = fire<BulletTypeRandom>(id, kEntityEnemy, 1000, 1000000);
    ASSERT_NE(first, second);
    ASSERT_EQ(first->getRandomPts().size(), 5u);
    ASSERT_EQ(second->getRandomPts().size(), 5u);
    EXPECT_NE(first->getRandomPts()[0].angle, second->getRandomPts()[0].angle);
    for (const auto* formation : {first, second})
        for (const auto& pt : formation->getRandomPts()) {
            EXPECT_GE(pt.distance, 0.0f);
            EXPECT_LE(pt.distance, 160.0f);
            EXPECT_GE(pt.angle, 230 * kDegToRad);
            EXPECT_LE(pt.angle, 310 * kDegToRad);
        }
}
