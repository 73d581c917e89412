// The triangle pattern: an arrowhead whose middle ranks lead.
#include "bulletType/BulletTypeTriangle.h"
#include "BulletTestFixture.h"

namespace {

constexpr int kNever = 1000000;

// Interval spaces the bullets across the flight, delta is how far each rank leads the one outside
// it, and radius shifts the whole figure along the flight.
BulletForm_Triangle triangleRow(int count, int delta, int interval, int radius, int angle) {
    BulletForm_Triangle row;
    row.bullet_count = count;
    row.max_velocity = 600;
    row.radius = radius;
    row.delta = delta;
    row.interval = interval;
    row.angle = angle;
    return row;
}

} // namespace

class BulletTypeTriangleTest : public BulletTest {};

// A bullet's rank is its distance in places from the nearer end of the row, and it stands rank
// times delta further forward. In the odd case the middle bullet has rank 2, so it leads by 4 + 2
// * 20 = 44, while the ends stay at 4.
TEST_F(BulletTypeTriangleTest, MiddleRanksLead) {
    struct Case {
        const char* what;
        BulletForm_Triangle row;
        std::vector<kite::Vec2> offsets;
    };
    // Firing along +x, "forward" is x and the row runs down y.
    const Case cases[] = {
        {"odd count: ranks 0 1 2 1 0 from +radius",
         triangleRow(5, 20, 36, 4, 0),
         {{4, 72}, {24, 36}, {44, 0}, {24, -36}, {4, -72}}},
        {"even count: ranks 0 1 1 0 from -radius",
         triangleRow(4, 20, 40, 4, 0),
         {{-4, 60}, {16, 20}, {16, -20}, {-4, -60}}},
        {"firing up, the point leads upwards", triangleRow(3, 20, 40, 0, 90), {{-40, 0}, {0, 20}, {40, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* triangle = fire<BulletTypeTriangle>(addTriangle(c.row), kEntityEnemy, 1000, kNever);
        ASSERT_NE(triangle, nullptr);
        triangle->shootBullet(0);
        const std::vector<Bullet*> bullets = bulletsOf(triangle);
        ASSERT_EQ(bullets.size(), c.offsets.size());
        for (size_t i = 0; i < bullets.size(); ++i) {
            EXPECT_EQ(bullets[i]->getPosition(), m_shooter->getPosition() + c.offsets[i]) << "bullet " << i;
            EXPECT_FLOAT_EQ(bullets[i]->getRotation(), 90.0f - static_cast<float>(c.row.angle));
        }
    }
}

TEST_F(BulletTypeTriangleTest, IgnoresTheAimOfTracedBullets) {
    kite::Sprite* hero = kite::Sprite::create();
    hero->setPosition(kite::Vec2(0, 0));
    m_scene->addChild(hero);
    BulletManager::getInstance()->setAimTarget(hero);
    BulletForm_Triangle row = triangleRow(1, 20, 40, 0, 90);
    // The formation is added directly here so that its last argument, 1, can mark the bullets as
    // traced; the kind 3 has to match the triangle class that fire is asked for.
    const int id = addFormation(3, appendRow(g_bulletForm_Triangle, row), 10, 1);
    auto* triangle = fire<BulletTypeTriangle>(id, kEntityEnemy, 1000, kNever);
    triangle->shootBullet(0);
    ASSERT_EQ(bulletsOf(triangle).size(), 1u);
    // Rotation 0 is the row's own 90 degrees, straight up. Aiming at the hero in the bottom left
    // corner would have turned the bullet downwards.
    EXPECT_FLOAT_EQ(bulletsOf(triangle)[0]->getRotation(), 0.0f);
}
