// The line pattern: where the row starts, which way it flies, and aiming at the hero.
#include "bulletType/BulletTypeLine.h"
#include "BulletTestFixture.h"

#include <cmath>

namespace {

constexpr int kNever = 1000000; // A start delay no test reaches: volleys are fired by hand.

// The bullets stand interval apart across the firing direction, and radius shifts the whole row
// along it. The angle is in degrees counter-clockwise from +x, so 90 fires up.
BulletForm_Line lineRow(int count, int interval, int radius, int angle, int x = 0, int y = 0) {
    BulletForm_Line row;
    row.bullet_count = count;
    row.max_velocity = 600;
    row.x = x;
    row.y = y;
    row.radius = radius;
    row.interval = interval;
    row.angle = angle;
    return row;
}

// The heading a bullet flies at, in degrees, from its move over a few frames.
float flownHeading(kite::testing::Harness& harness, Bullet* bullet) {
    // Stepping the harness moves every bullet, so a caller that also needs the start position must
    // read it before this call. atan2 answers between -180 and 180 degrees, so a row angle of 250
    // comes back as -110.
    const kite::Vec2 from = bullet->getPosition();
    harness.step(5);
    const kite::Vec2 d = bullet->getPosition() - from;
    return std::atan2(d.y, d.x) * 57.29578f;
}

} // namespace

class BulletTypeLineTest : public BulletTest {};

TEST_F(BulletTypeLineTest, RowStartsAcrossTheFiringDirection) {
    struct Case {
        const char* what;
        BulletForm_Line row;
        std::vector<kite::Vec2> offsets; // From the shooter.
    };
    // Bullet 0 stands at the left end as seen along the flight: at -x when firing up, at +y when
    // firing along +x. Two bullets 15 apart would stand at 7.5 and -7.5; dropping the fraction
    // toward zero gives 7 and -7.
    const Case cases[] = {
        {"odd row firing up: spaced across, centred", lineRow(3, 20, 0, 90), {{-20, 0}, {0, 0}, {20, 0}}},
        {"odd row sits at +radius", lineRow(3, 20, 8, 0), {{8, 20}, {8, 0}, {8, -20}}},
        {"even row sits at -radius, half a spacing off the axis",
         lineRow(2, 20, 8, 0),
         {{-8, 10}, {-8, -10}}},
        {"even row truncates each coordinate", lineRow(2, 15, 0, 0), {{0, 7}, {0, -7}}},
        {"offset added after the rotation", lineRow(1, 0, 0, 90, 30, -40), {{30, -40}}},
        {"single bullet firing down", lineRow(1, 20, 0, 270), {{0, 0}}},
        {"even row firing up", lineRow(4, 20, 0, 90), {{-30, 0}, {-10, 0}, {10, 0}, {30, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* line = fire<BulletTypeLine>(addLine(c.row), kEntityEnemy, 1000, kNever);
        ASSERT_NE(line, nullptr);
        line->shootBullet(0);
        const std::vector<Bullet*> bullets = bulletsOf(line);
        ASSERT_EQ(bullets.size(), c.offsets.size());
        for (size_t i = 0; i < bullets.size(); ++i) {
            EXPECT_EQ(bullets[i]->getPosition(), m_shooter->getPosition() + c.offsets[i]) << "bullet " << i;
            // Rotation 0 points up and grows clockwise, against the sense of the row angle: angle
            // 0 gives 90 and angle 270 gives -180.
            EXPECT_FLOAT_EQ(bullets[i]->getRotation(), 90.0f - static_cast<float>(c.row.angle));
        }
    }
}

TEST_F(BulletTypeLineTest, RowStartsFromWhereTheShooterIsAtTheVolley) {
    auto* line = fire<BulletTypeLine>(addLine(lineRow(1, 0, 0, 90)), kEntityEnemy, 1000, kNever);
    // Moved between creation and volley, so a start position kept from creation would fail the
    // check.
    m_shooter->setPosition(kite::Vec2(100, 200));
    line->shootBullet(0);
    ASSERT_EQ(bulletsOf(line).size(), 1u);
    EXPECT_EQ(bulletsOf(line)[0]->getPosition(), kite::Vec2(100, 200));
}

TEST_F(BulletTypeLineTest, BulletsFlyParallelAtTheRowAngle) {
    auto* line = fire<BulletTypeLine>(addLine(lineRow(3, 40, 0, 250)), kEntityEnemy, 1000, kNever);
    line->shootBullet(0);
    const std::vector<Bullet*> bullets = bulletsOf(line);
    ASSERT_EQ(bullets.size(), 3u);
    const kite::Vec2 start = bullets[0]->getPosition();
    const float heading = flownHeading(m_harness, bullets[0]);
    EXPECT_NEAR(heading, 250.0f - 360.0f, 0.1f);
    // All three moved by the same amount: parallel, same speed.
    const kite::Vec2 moved = bullets[0]->getPosition() - start;
    // Table velocities are scaled before use. If 24 means ten units per second, as the sector
    // tests note, 600 means 250, or about 20.8 units in five frames of 1/60 s.
    EXPECT_NEAR(moved.length(), 5 * kFrame * 600 * g_velocitySacle, 0.01f);
}

TEST_F(BulletTypeLineTest, EmptyRowFiresNothing) {
    for (int count : {0, -3}) {
        // With no delay and a 100 ms interval the clock itself reaches several volleys within the
        // 30 frames, besides the one fired by hand.
        auto* line = fire<BulletTypeLine>(addLine(lineRow(count, 20, 0, 90)), kEntityEnemy, 100, 0);
        line->shootBullet(0);
        m_harness.step(30);
        EXPECT_TRUE(bulletsOf(line).empty()) << count;
        // The delay has passed, so the container is empty because of the count and not because the
        // clock stood still.
        EXPECT_TRUE(line->isStarted());
    }
}

TEST_F(BulletTypeLineTest, TracedRowAimsEachBulletAtTheHeroAtTheVolley) {
    kite::Sprite* hero = kite::Sprite::create();
    hero->setPosition(kite::Vec2(240, 100));
    m_scene->addChild(hero);
    BulletManager::getInstance()->setAimTarget(hero);
    auto* line = fire<BulletTypeLine>(addLine(lineRow(3, 100, 0, 90), 1), kEntityEnemy, 1000, kNever);
    line->shootBullet(0);
    hero->setPosition(kite::Vec2(0, 0)); // Moving after the volley changes nothing.
    const std::vector<Bullet*> bullets = bulletsOf(line);
    ASSERT_EQ(bullets.size(), 3u);
    for (Bullet* bullet : bullets) {
        // Measured to where the hero stood at the volley, since the sprite has moved by now.
        const kite::Vec2 toHero = kite::Vec2(240, 100) - bullet->getPosition();
        const float expected = std::atan2(toHero.y, toHero.x) * 57.29578f;
        EXPECT_NEAR(bullet->getRotation(), 90.0f - expected, 0.01f);
    }
    // The outer bullets converge on the hero instead of flying parallel.
    const float left = flownHeading(m_harness, bullets[0]);
    // Bullet 0 starts 100 to the left of a shooter at (240, 400), so the hero lies 100 right and
    // 300 below it: about -71.6 degrees, not the row's 90.
    EXPECT_NEAR(left, std::atan2(-300.0f, 100.0f) * 57.29578f, 0.1f);
}

TEST_F(BulletTypeLineTest, TracedRowWithoutHeroKeepsTheRowAngle) {
    // No aim target is set in this test, so the traced row falls back to its own 270 degrees.
    auto* line = fire<BulletTypeLine>(addLine(lineRow(1, 0, 0, 270), 1), kEntityEnemy, 1000, kNever);
    line->shootBullet(0);
    ASSERT_EQ(bulletsOf(line).size(), 1u);
    EXPECT_FLOAT_EQ(bulletsOf(line)[0]->getRotation(), -180.0f);
}
