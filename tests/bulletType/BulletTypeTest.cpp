// What every gun pattern shares: the exit point of a flight, the volley clock, and where the
// bullets live and are registered.
#include "BulletTestFixture.h"
#include "bulletType/BulletTypeLine.h"

#include "kite/Director.h"

#include <cmath>

namespace {

// Tests that count bullets over time pass 24 instead of the default 600: the container must not
// lose a bullet at the screen's edge while they count.
BulletForm_Line singleShot(int angle = 90, int maxVelocity = 600) {
    BulletForm_Line row;
    row.bullet_count = 1;
    row.max_velocity = maxVelocity;
    row.angle = angle;
    return row;
}

} // namespace

class BulletTypeTest : public BulletTest {};

TEST_F(BulletTypeTest, FlightEndsWhereTheRayLeavesTheScreen) {
    const float pi = 3.14159265f;
    struct Case {
        const char* what;
        kite::Vec2 start;
        float heading;
        kite::Vec2 exit;
    };
    // The screen is 480 by 800 and the nearest border ahead decides. In the steep case the top is
    // 100 above the start, reached after moving only 100 / sqrt(3), about 57.7, sideways, while
    // the right border is 240 away. With no border ahead the flight gets a fixed length of
    // 10000000.
    const Case cases[] = {
        {"straight up from the middle", {240, 400}, pi / 2, {240, 800}},
        {"straight down", {100, 400}, 3 * pi / 2, {100, 0}},
        {"right", {240, 300}, 0, {480, 300}},
        {"on the left border heading left: at once", {0, 300}, pi, {0, 300}},
        {"diagonal into the top right corner", {80, 400}, pi / 4, {480, 800}},
        {"steep: the top comes before the side", {240, 700}, pi / 3, {240 + 100 / std::sqrt(3.0f), 800}},
        {"outside, heading away: no border ahead", {500, 400}, 0, {500 + 10000000.0f, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kite::Vec2 exit = BulletType::calculateDstPos(c.start, c.heading);
        // The tolerance grows with the coordinate because floats near ten million are a whole unit
        // apart; a fixed 0.001 would ask for more than they can hold.
        EXPECT_NEAR(exit.x, c.exit.x, 1e-3f * std::max(1.0f, std::fabs(c.exit.x)));
        EXPECT_NEAR(exit.y, c.exit.y, 1e-3f);
    }
}

TEST_F(BulletTypeTest, NearlyParallelLinesDoNotMeet) {
    // Within 0.01 of the squared lengths the lines count as parallel.
    EXPECT_EQ(BulletType::findIntersection({0, 0}, {1, 0}, {5, 5}, {1, 0.05f}), -1.0f);
    // Opposite directions of different length are parallel too: their cross product is zero, and
    // -1 reports that there is no meeting point.
    EXPECT_EQ(BulletType::findIntersection({0, 0}, {1, 0}, {5, 5}, {-3, 0}), -1.0f);
    // The result counts steps of the second direction from the second point: ten steps of (1,
    // -0.5) lead from (5, 5) down to (15, 0). Along the first line the same point would be at 15.
    EXPECT_FLOAT_EQ(BulletType::findIntersection({0, 0}, {1, 0}, {5, 5}, {1, -0.5f}), 10.0f);
    EXPECT_FLOAT_EQ(BulletType::findIntersection({0, 10}, {1, 0}, {5, 5}, {0, 1}), 5.0f);
}

TEST_F(BulletTypeTest, ClockWaitsForTheStartDelayThenFiresEveryInterval) {
    // A delay of 110 ms is passed in frame 7 and the first volley follows in that frame; an
    // interval of 240 ms then takes 15 frames to exceed.
    auto* line = fire<BulletTypeLine>(addLine(singleShot(90, 24)), kEntityEnemy, 240, 110);
    // A volley is seen as growth of the container, so each frame compares the count before and
    // after its step.
    std::vector<int> volleys;
    for (int frame = 1; frame <= 40; ++frame) {
        const size_t before = bulletsOf(line).size();
        m_harness.step();
        if (bulletsOf(line).size() > before)
            volleys.push_back(frame);
    }
    // Six frames make only 100 ms, the seventh 116.7, past the delay of 110. From there 14 frames
    // make 233 ms and 15 make 250, so volleys come 15 frames apart.
    EXPECT_EQ(volleys, (std::vector<int>{7, 22, 37}));
}

TEST_F(BulletTypeTest, StopFreezesTheClockAndStartResumesIt) {
    auto* line = fire<BulletTypeLine>(addLine(singleShot(90, 24)), kEntityEnemy, 1000, 500);
    m_harness.step(10);
    const float clock = line->getClock();
    EXPECT_FALSE(line->isStarted());
    line->stopShootingBullet();
    // A full second, twice the start delay: a clock that kept running would have fired by now.
    m_harness.step(60);
    EXPECT_FLOAT_EQ(line->getClock(), clock);
    EXPECT_TRUE(bulletsOf(line).empty());
    line->startShootingBullet();
    line->startShootingBullet(); // Twice is once.
    m_harness.step(21);          // 31 frames in all: past 0.5 s.
    EXPECT_TRUE(line->isStarted());
    // One volley only, as the next is due a second after the first.
    EXPECT_EQ(bulletsOf(line).size(), 1u);
}

TEST_F(BulletTypeTest, TimesComeInMilliseconds) {
    auto* line = fire<BulletTypeLine>(addLine(singleShot()), kEntityEnemy, 1500, 250);
    EXPECT_FLOAT_EQ(line->getShotInterval(), 1.5f);
    EXPECT_FLOAT_EQ(line->getStartDelay(), 0.25f);
}

TEST_F(BulletTypeTest, BulletsLiveAndRegisterByWhoFired) {
    struct Case {
        EntityType type;
        // Only enemy bullets go to the shared bullet layer; for the hero and the wing the
        // container is a child of the formation itself.
        bool inBulletLayer;
        // Held by reference, so the checks below see the registry as it changes after the shot and
        // after the step.
        const CollisionRegistry<Bullet>& registry;
    };
    const Case cases[] = {
        {kEntityHero, false, m_collision->getHeroBullets()},
        {kEntityEnemy, true, m_collision->getEnemyBullets()},
        {kEntityWing, false, m_collision->getWingBullets()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* line = fire<BulletTypeLine>(addLine(singleShot()), c.type, 1000, 1000000);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getContainer()->getParent(),
                  c.inBulletLayer ? m_bulletLayer : static_cast<kite::Node*>(line));
        line->shootBullet(0);
        ASSERT_EQ(bulletsOf(line).size(), 1u);
        Bullet* bullet = bulletsOf(line)[0];
        EXPECT_EQ(bullet->getEntityType(), c.type);
        // A new bullet waits in the pending set first and becomes live only in the next frame's
        // collision pass, so this check must come before the step.
        EXPECT_TRUE(c.registry.getPendingAdd().contains(bullet));
        m_harness.step(); // The collision pass takes it in.
        EXPECT_TRUE(c.registry.getLive().contains(bullet));
    }
}

TEST_F(BulletTypeTest, EnemyContainerWithoutBulletLayerStaysUnattachedButFlies) {
    // The layer has to go before the formation is created, because the container's parent is
    // already settled when fire returns.
    m_scene->removeChild(m_bulletLayer);
    auto* line = fire<BulletTypeLine>(addLine(singleShot()), kEntityEnemy, 1000, 1000000);
    EXPECT_EQ(line->getContainer()->getParent(), nullptr);
    line->shootBullet(0);
    Bullet* bullet = bulletsOf(line).at(0);
    const float y = bullet->getPosition().y;
    m_harness.step(3);
    // The bullet climbs although its container has no parent, so its flight does not depend on
    // being attached to the scene.
    EXPECT_GT(bullet->getPosition().y, y);
}
