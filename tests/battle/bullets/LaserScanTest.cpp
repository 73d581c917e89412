// Laser sweeps: how each direction lies and moves, how long a crossing takes on a given screen,
// the band of enemy bullets it wipes out, its end, and the campaign battle's laser events.
#include "battle/bullets/LaserScan.h"

#include "battle/BattlefieldFixture.h"
#include "battle/bullets/Bullet.h"
#include "battle/planes/HeroPlane.h"

#include "kite/EventDispatcher.h"
#include "kite/Sprite.h"
#include "kite/Vector.h"

#include <algorithm>
#include <cmath>

namespace {

// Follows laser sweeps from their starting edge to the end of the crossing and checks the
// collision manager's part in it. Most tests hang a sweep in a bare scene and register it by hand
// with addSweep(), and the last one lets the campaign scene do both in answer to events. A
// registered sweep waits in a pending list, becomes live when the manager refreshes, and is queued
// for removal at the end of its crossing.
class LaserScanTest : public BattlefieldTest {
protected:
    void TearDown() override {
        // The hero is a shared instance, so one that a test has moved and set up would otherwise
        // still be there for the next test.
        HeroPlane::purge();
        BattlefieldTest::TearDown();
    }

    // A sweep in a bare battle scene, registered as the battle scene registers it.
    LaserScan* addSweep(LaserDir dir) {
        LaserScan* sweep = LaserScan::create(dir);
        EXPECT_NE(sweep, nullptr);
        m_scene->addChild(sweep, GameScene::kLaserZ);
        collision()->addLaserScan(sweep);
        return sweep;
    }

    // The cast is unchecked and relies on the container holding just its three sprites, in the
    // order body, near end, far end.
    static kite::Sprite* picture(const LaserScan* sweep, size_t i) {
        return static_cast<kite::Sprite*>(sweep->getContainer()->getChildren().at(i));
    }

    // Null until the test assigns the result of runBareScene(), which has to happen before
    // addSweep() is called.
    kite::Scene* m_scene = nullptr;
};

struct Layout {
    LaserDir dir;
    kite::Vec2 start;
    kite::Vec2 end;
    float rotation;
    float span; // Between the two end pieces, along the line.
};

} // namespace

TEST_F(LaserScanTest, EachDirectionStartsAtItsEdgeAndCrossesTheScreen) {
    m_scene = runBareScene();
    const float w = 480, h = 800;
    // Up and down lie across the width and move along the height, while left and right do the
    // reverse. The last row passes a value outside the four directions, which must behave like up.
    const Layout layouts[] = {
        {kLaserUp, {w / 2, 0}, {w / 2, h}, 0, w},
        {kLaserDown, {w / 2, h}, {w / 2, 0}, 180, w},
        {kLaserLeft, {w, h / 2}, {0, h / 2}, -90, h},
        {kLaserRight, {0, h / 2}, {w, h / 2}, 90, h},
        {static_cast<LaserDir>(7), {w / 2, 0}, {w / 2, h}, 0, w},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << "direction " << layout.dir);
        LaserScan* sweep = addSweep(layout.dir);
        EXPECT_EQ(sweep->getLaserDir(), layout.dir);
        EXPECT_EQ(sweep->getPosition(), kite::Vec2(0, 0));
        EXPECT_EQ(sweep->getLaserPos(), layout.start);
        EXPECT_EQ(sweep->getContainer()->getRotation(), layout.rotation);

        ASSERT_EQ(sweep->getContainer()->getChildrenCount(), 3u);
        kite::Sprite* body = picture(sweep, 0);
        kite::Sprite* near = picture(sweep, 1);
        kite::Sprite* far = picture(sweep, 2);
        EXPECT_EQ(body->getAnchorPoint(), kite::Vec2(0.5f, 1)) << "the body hangs behind the line";
        // The body is stretched to the span: 480 / 480 = 1 for up and down, 800 / 480 or about
        // 1.67 for left and right.
        EXPECT_FLOAT_EQ(body->getScaleX(), layout.span / w);
        EXPECT_EQ(near->getAnchorPoint(), kite::Vec2(0, 0.5f));
        // The end pieces are anchored at their outer edges, at plus and minus half the span, so
        // they reach inwards and stay within the line's length. For up that is -240 and 240.
        EXPECT_EQ(near->getPosition(), kite::Vec2(-layout.span / 2, 0));
        EXPECT_FALSE(near->isFlippedX());
        EXPECT_EQ(far->getAnchorPoint(), kite::Vec2(1, 0.5f));
        EXPECT_EQ(far->getPosition(), kite::Vec2(layout.span / 2, 0));
        EXPECT_TRUE(far->isFlippedX());

        // Halfway through the crossing the line stands mid-screen.
        const int frames = static_cast<int>(LaserScan::sweepDuration(layout.dir) * 60);
        // Up takes 2 seconds, or 120 frames, so after 60 the line should stand near y = 400.
        harness().step(frames / 2);
        const kite::Vec2 middle = (layout.start + layout.end) * 0.5f;
        // Five units is less than one frame of travel (800 / 120 is about 6.7 going up, 480 / 60
        // is 8 going sideways), so being a full frame off would fail.
        EXPECT_NEAR(sweep->getLaserPos().x, middle.x, 5);
        EXPECT_NEAR(sweep->getLaserPos().y, middle.y, 5);
        // Steps the remaining half and two spare frames. The line must then rest exactly on its
        // end point.
        harness().step(frames - frames / 2 + 2);
        EXPECT_EQ(sweep->getLaserPos(), layout.end);
    }
}

TEST_F(LaserScanTest, CrossingTakesWholeSecondsOfTheScreenAt267UnitsASecond) {
    struct Case {
        kite::Size visible;
        LaserDir dir;
        float seconds;
    };
    // The fraction is dropped: 800 / 267 is just under 3 and gives 2, and 1280 / 267 is about 4.8
    // and gives 4. The last two rows sit on the boundary, where 534 is exactly 2 seconds and 533
    // falls to 1.
    const Case cases[] = {
        {{480, 800}, kLaserUp, 2},    {{480, 800}, kLaserDown, 2},   {{480, 800}, kLaserLeft, 1},
        {{480, 800}, kLaserRight, 1}, {{480, 1280}, kLaserUp, 4},    {{480, 1280}, kLaserDown, 4},
        {{720, 1280}, kLaserLeft, 2}, {{720, 1280}, kLaserRight, 2}, {{480, 534}, kLaserUp, 2},
        {{480, 533}, kLaserUp, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.visible.width << " x " << c.visible.height << ", direction " << c.dir);
        setGlobalSizes(c.visible);
        EXPECT_EQ(LaserScan::sweepDuration(c.dir), c.seconds);
    }
}

TEST_F(LaserScanTest, EndOfTheCrossingUnregistersTheSweepAndDropsTheLine) {
    m_scene = runBareScene();
    LaserScan* sweep = addSweep(kLaserUp); // 2 s on 800 units.
    kite::Node* line = sweep->getContainer();
    // The manager is not hung in the scene in this test, so the waiting sweep is made live by
    // hand.
    collision()->refreshNew();
    ASSERT_EQ(collision()->getLaserScans().getLive().size(), 1u);

    // The crossing takes 120 frames: 118 stop just before its end, and the 4 below go just past
    // it.
    harness().step(118);
    EXPECT_EQ(line->getParent(), sweep) << "still crossing";
    EXPECT_TRUE(collision()->getLaserScans().getPendingRemoval().empty());

    harness().step(4);
    EXPECT_EQ(line->getParent(), nullptr);
    const auto& condemned = collision()->getLaserScans().getPendingRemoval();
    // The sweep takes its line down itself but is merely queued for removal. It stays in the queue
    // here because no collision pass runs to settle it.
    ASSERT_EQ(condemned.size(), 1u);
    EXPECT_EQ(condemned.at(0), sweep);
    EXPECT_EQ(sweep->getLaserPos(), kite::Vec2(240, 800)) << "the line's last position stays readable";
}

// The collision pass wipes out every enemy bullet strictly within 20 units of a registered
// sweep's line, across the line's axis only.
TEST_F(LaserScanTest, SweepWipesOutEnemyBulletsInItsBandOnly) {
    struct Probe {
        float offset; // From the line, across it.
        bool wiped;
    };
    // The limit is strict on both sides of the line: 19.5 is wiped out and exactly 20 survives.
    const Probe probes[] = {{0, true}, {19.5f, true}, {-19.5f, true}, {20, false}, {-20, false}, {60, false}};
    struct Case {
        LaserDir dir;
        kite::Vec2 line;
        kite::Vec2 across; // Unit step across the line.
        kite::Vec2 along;  // Where along the line the probes sit.
    };
    // The probes stand well away from the line's middle, so distance along the line must not
    // matter. For left, the probe at offset 19.5 is at (319.5, 700) while the line is at (300,
    // 400).
    const Case cases[] = {
        {kLaserUp, {240, 500}, {0, 1}, {-200, 0}},
        {kLaserDown, {240, 500}, {0, 1}, {200, 0}},
        {kLaserLeft, {300, 400}, {1, 0}, {0, 300}},
        {kLaserRight, {300, 400}, {1, 0}, {0, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dir);
        // The hero and the collision manager are shared, so both are dropped to keep bullets and
        // sweeps of the previous direction out of this one.
        HeroPlane::purge();
        CollisionManager::purge();
        m_scene = runBareScene();
        // The hero keeps to the bottom left, away from every probe.
        HeroPlane* hero = HeroPlane::getInstance();
        hero->setAttributes(1, false);
        hero->setAllPosition(kite::Vec2(20, 20));
        m_scene->addChild(hero, GameScene::kHeroZ);
        // Hanging the manager in the scene lets the harness run its collision pass on each step.
        m_scene->addChild(collision(), GameScene::kCollisionZ);

        LaserScan* sweep = addSweep(c.dir);
        // Hold the line still where the probes expect it.
        sweep->getContainer()->stopAllActions();
        sweep->getContainer()->setPosition(c.line);
        BulletAttributes row = g_bulletAttributes.front();
        kite::Vector<Bullet*> bullets; // Held, so that wiped-out bullets can still be asked.
        for (const Probe& probe : probes) {
            Bullet* bullet = Bullet::create(row);
            bullet->setEntityType(kEntityEnemy);
            bullet->setPosition(c.line + c.along + c.across * probe.offset);
            // The bullet needs a parent, since losing it is one of the two signs of being wiped
            // out checked below.
            m_scene->getChildByTag(GameScene::kBulletNodeTag)->addChild(bullet);
            collision()->addEnemyBullet(bullet);
            bullets.pushBack(bullet);
        }

        // More than one frame, because new entries first wait in a pending list before they take
        // part in a pass.
        harness().step(3);

        const auto& live = collision()->getEnemyBullets().getLive();
        for (size_t i = 0; i < bullets.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "offset " << probes[i].offset);
            // A wiped bullet must be out of the live list and out of the tree, and a surviving one
            // must be in both.
            const bool stillLive = std::find(live.begin(), live.end(), bullets.at(i)) != live.end();
            EXPECT_EQ(!stillLive, probes[i].wiped);
            EXPECT_EQ(bullets.at(i)->getParent() == nullptr, probes[i].wiped);
        }
    }
}

TEST_F(LaserScanTest, CampaignLaserEventsSendSweepsInTheirDirections) {
    GameScene* scene = runScene(GameScene::create());
    const std::pair<const char*, LaserDir> events[] = {{"laser_up", kLaserUp},
                                                       {"laser_down", kLaserDown},
                                                       {"laser_left", kLaserLeft},
                                                       {"laser_right", kLaserRight}};
    for (const auto& [name, dir] : events) {
        SCOPED_TRACE(name);
        const size_t before = scene->getChildrenCount();
        scene->getEventDispatcher()->dispatchCustomEvent(name);
        ASSERT_EQ(scene->getChildrenCount(), before + 1);
        LaserScan* sweep = nullptr;
        // No frame is stepped between events, so sweeps from earlier events are still children of
        // the scene. The direction picks out the one that belongs to this event.
        for (kite::Node* child : scene->getChildren())
            if (auto* candidate = dynamic_cast<LaserScan*>(child);
                candidate && candidate->getLaserDir() == dir)
                sweep = candidate;
        ASSERT_NE(sweep, nullptr);
        EXPECT_EQ(sweep->getLocalZOrder(), GameScene::kLaserZ);
        // The sweep is still in the waiting list, as no collision pass has run since the event.
        const auto& waiting = collision()->getLaserScans().getPendingAdd();
        EXPECT_NE(std::find(waiting.begin(), waiting.end(), sweep), waiting.end())
            << "registered with the referee";
    }
}
