// Enemy formations: shape offsets, where straight flights leave the screen, the drop codes,
// and the start points, paths and timings of each formation kind.
#include "battle/planes/PlaneType.h"

#include "battle/BattlefieldFixture.h"

#include <cmath>

namespace {

// One shape with the expected steps of each plane: a along the flight and b across it. Both lists
// need at least count entries, because they are read by plane index.
struct OffsetCase {
    int type;
    int count;
    std::vector<int> a;
    std::vector<int> b;
};

TEST(PlaneTypeOffsetTest, ShapesOffsetPlanesAcrossAndAlong) {
    // Here b is the index minus half the count, rounded down: five planes run from -2 to 2, four
    // from -2 to 1. For the V, a is the distance from the middle plane, and for W and M it
    // alternates between 0 and one step, with opposite signs. A single plane gets no offset.
    const OffsetCase cases[] = {
        {PlaneType::kShapeV, 5, {2, 1, 0, 1, 2}, {-2, -1, 0, 1, 2}},
        {PlaneType::kShapeW, 4, {0, -1, 0, -1}, {-2, -1, 0, 1}},
        {PlaneType::kShapeM, 4, {0, 1, 0, 1}, {-2, -1, 0, 1}},
        {PlaneType::kShapeV, 1, {0}, {0}},
    };
    for (const OffsetCase& c : cases) {
        for (int i = 0; i < c.count; ++i) {
            // 99 is not expected in any case, so a result that is never written shows up as a
            // failure.
            int a = 99;
            int b = 99;
            PlaneType::calculateOffset(c.type, i, c.count, a, b);
            EXPECT_EQ(a, c.a[static_cast<size_t>(i)]) << "type " << c.type << " plane " << i;
            EXPECT_EQ(b, c.b[static_cast<size_t>(i)]) << "type " << c.type << " plane " << i;
        }
    }
}

// Angles are counted from the right and anticlockwise, with y pointing up: 0 flies right, 90 up,
// 180 left and 270 down.
struct ExitCase {
    const char* what;
    kite::Size screen;
    kite::Vec2 start;
    float degrees;
    kite::Vec2 exit;
};

TEST(PlaneTypeExitTest, StraightFlightsLeaveAtTheFirstEdgeAhead) {
    // The nearest edge ahead wins. At 45 degrees from (240, 400) the right edge is 240 away across
    // and the top 400 away, so the flight leaves at (480, 400 + 240). A start outside the screen
    // must not count the edge it comes in by: from (240, 900) downwards the exit is at y = 0 and
    // not at the top.
    const ExitCase cases[] = {
        {"down from above the top edge", {480, 853}, {240, 900}, 270, {240, 0}},
        {"up from the centre", {480, 800}, {240, 400}, 90, {240, 800}},
        {"diagonal meets the right edge first", {480, 800}, {240, 400}, 45, {480, 640}},
        {"right from beyond the left edge", {480, 800}, {-50, 400}, 0, {480, 400}},
        {"down-left from above the top", {480, 800}, {400, 900}, 225, {0, 500}},
        {"left from beyond the right edge", {480, 800}, {530, 100}, 180, {0, 100}},
    };
    // The screen size is global and these tests have no fixture to reset it, so the old value is
    // put back at the end. Otherwise later tests would run on the last size used here.
    const kite::Size saved = g_visibleSize;
    for (const ExitCase& c : cases) {
        setGlobalSizes(c.screen);
        kite::Vec2 exit;
        // The factor is pi / 180, since the function takes radians. The rounding in it is the
        // reason for the small tolerance below.
        PlaneType::calculateDstPos(c.start, c.degrees * 0.017453292f, exit);
        EXPECT_NEAR(exit.x, c.exit.x, 0.01f) << c.what;
        EXPECT_NEAR(exit.y, c.exit.y, 0.01f) << c.what;
    }
    setGlobalSizes(saved);
}

// The arguments are a point on the edge, the edge's direction, the start, the heading and the
// normal pointing into the screen. A heading along that normal enters the screen and gives -1. A
// parallel edge gives kNoEdge, and an edge ahead gives the distance, here 900 from y = 900 down to
// 0.
TEST(PlaneTypeExitTest, EdgesBehindOrParallelGiveNoHit) {
    // Moving down across the top edge from above: that edge is ignored.
    EXPECT_EQ(PlaneType::findIntersection({0, 800}, {1, 0}, {240, 900}, {0, -1}, {0, -1}), -1.0f);
    // Parallel to the right edge.
    EXPECT_EQ(PlaneType::findIntersection({480, 800}, {0, -1}, {240, 900}, {0, -1}, {-1, 0}),
              PlaneType::kNoEdge);
    EXPECT_FLOAT_EQ(PlaneType::findIntersection({480, 0}, {-1, 0}, {240, 900}, {0, -1}, {0, 1}), 900.0f);
}

class PlaneTypeTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        // The base set-up must run first, since the scene and the table row are built on what it
        // prepares.
        m_scene = runBareScene();
        m_plane = addQuietPlane();
    }

    // Creates a formation and puts it into the running scene, without which its flights and timers
    // would not advance. The default code "0,0" drops nothing. Use it only for rows that should
    // work; tests of broken rows call createPlane directly, because a null result fails here.
    PlaneType* launch(int formationType, int formationId, const std::string& special = "0,0") {
        PlaneType* formation = PlaneType::createPlane(m_plane, formationType, formationId, special);
        EXPECT_NE(formation, nullptr);
        if (formation)
            m_scene->addChild(formation, 3);
        return formation;
    }

    // Reads the position of the plane's picture, because the picture is what the formation moves.
    static kite::Vec2 imagePos(PlaneType* formation, size_t i) {
        return formation->getPlanes().at(i)->getPlane()->getPosition();
    }

    // v = max_velocity x visible height / 1920; 480 on an 800-high screen gives 200 units/s.
    static constexpr int kVelocity200 = 480;

    kite::Scene* m_scene = nullptr;
    int m_plane = 0;
};

TEST_F(PlaneTypeTest, SpecialCodeGoesToTheIndexedPlaneOrToAll) {
    // The text holds the drop code and then the plane, counted from 1. Plane 0 means all of them,
    // and a number beyond the end goes to the last plane, so "2,9" marks the fifth of five.
    struct Case {
        const char* special;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"1,3", {0, 0, 1, 0, 0}}, {"2,0", {2, 2, 2, 2, 2}}, {"2,9", {0, 0, 0, 0, 2}},
        {"0,2", {0, 0, 0, 0, 0}}, {"5,1", {5, 0, 0, 0, 0}},
    };
    // The arguments are the count, the speed, the start and the end point in percent of the
    // screen, the spacing, the heading in degrees and the wait in milliseconds. An end point of 0,
    // 0 means there is none, and the planes fly straight on until they leave.
    const int row = addVmw(5, kVelocity200, 50, 100, 0, 0, 20, 0, 270, 0);
    for (const Case& c : cases) {
        PlaneType* formation = launch(PlaneType::kLine, row, c.special);
        ASSERT_EQ(formation->getPlanes().size(), 5u);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(formation->getPlanes().at(i)->getSpecial(), c.codes[i]) << c.special << " plane " << i;
    }
}

TEST_F(PlaneTypeTest, CreationCountsEveryPlaneAsLiveAndInTheBattleTotal) {
    const int line = addVmw(4, kVelocity200, 50, 100, 0, 0, 0, 30, 270, 0);
    PlaneForm_Curve curve;
    curve.plane_count = 3;
    curve.time_interval = 500;
    curve.end_pt = kite::Vec2(120, 50);
    const int curveRow = addRecord(g_planeForm_Curve, curve);
    launch(PlaneType::kLine, line);
    PlaneType* curved = launch(PlaneType::kCurve, curveRow);
    // The curve has spawned nothing yet but already counts all of its planes.
    EXPECT_EQ(curved->getSpawnedCount(), 0);
    // The line gives 4 and the curve 3. If planes were counted as they spawn, this would read 4
    // and could reach zero while the curve still had planes to send.
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 7);
    EXPECT_EQ(data()->getEnemyNum(), 7);
    // Only planes that exist can wait to be added, so this list holds the four of the line and
    // none of the curve.
    EXPECT_EQ(collision()->getEnemyPlanes().getPendingAdd().size(), 4u);
}

TEST_F(PlaneTypeTest, BrokenRowsCreateNothingAndUnknownKindsAnEmptyFormation) {
    EXPECT_EQ(PlaneType::createPlane(m_plane, PlaneType::kLine, 100000, "0,0"), nullptr);
    EXPECT_TRUE(logs().contains("config/PlaneForm_VMW.json has no record 100000"));
    EXPECT_EQ(PlaneType::createPlane(100000, PlaneType::kLine, 1, "0,0"), nullptr);
    EXPECT_TRUE(logs().contains("config/EnemyPlane.json has no record 100000"));
    // The flight time is the distance divided by the speed, so a speed of 0 has no usable time and
    // the row is refused with a message.
    const int stalled = addVmw(3, 0, 50, 100, 0, 0, 0, 0, 270, 0);
    EXPECT_EQ(PlaneType::createPlane(m_plane, PlaneType::kLine, stalled, "0,0"), nullptr);
    EXPECT_TRUE(logs().contains("\"max_velocity\" must be above 0"));

    // Unlike a broken row, an unknown kind gives a formation without planes. It can join the scene
    // and must leave the live count alone.
    PlaneType* empty = launch(7, 1);
    EXPECT_EQ(empty->getPlaneCount(), 0);
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 0);
}

TEST_F(PlaneTypeTest, LineWithEndPointFliesWaitsDropsAndRetires) {
    // From (240, 800) + i x (10, 20) to (240, 400) + i x (10, 20) at 200 units/s: 2 s, then 0.5 s
    // of waiting, then 2 s down to y = 0 for the first plane.
    const int row = addVmw(2, kVelocity200, 50, 100, 50, 50, 10, 20, 270, 500);
    PlaneType* formation = launch(PlaneType::kLine, row);
    EXPECT_EQ(imagePos(formation, 0), kite::Vec2(240, 800));
    EXPECT_EQ(imagePos(formation, 1), kite::Vec2(250, 820));
    EXPECT_EQ(formation->getPlanes().at(0)->getPlane()->getRotation(), 0.0f);

    harness().step(121); // 2 s of flight: the frame after the start plus 120.
    EXPECT_TRUE(imagePos(formation, 0).fuzzyEquals(kite::Vec2(240, 400), 0.01f));
    EXPECT_TRUE(imagePos(formation, 1).fuzzyEquals(kite::Vec2(250, 420), 0.01f));
    harness().step(29);
    EXPECT_TRUE(imagePos(formation, 0).fuzzyEquals(kite::Vec2(240, 400), 0.01f)) << "still waiting";
    // The wait of 30 frames ends at frame 151 and this reaches frame 210. About one second of the
    // drop is over, which is 200 units, and the tolerance of 4 covers a frame's movement of 3.3.
    harness().step(60);
    EXPECT_NEAR(imagePos(formation, 0).y, 200, 4);
    EXPECT_EQ(imagePos(formation, 0).x, 240);

    // This is frame 272. The first plane drops 400 units in 120 frames and retired at 271. The
    // second has 420 units to go, which takes 126 frames, so it retires at 277, within the 8
    // frames added below.
    harness().step(62);
    EXPECT_TRUE(formation->getPlanes().at(0)->getKillState()) << "retired at y = 0";
    EXPECT_FALSE(formation->getPlanes().at(1)->getKillState()) << "starts 20 higher, drops 0.1 s longer";
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 1);
    harness().step(8);
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 0);
    EXPECT_EQ(formation->getPlanesInPlay(), 0);
    // Retired planes leave the live count at once but stay in the removal list until the collision
    // manager takes them out.
    EXPECT_EQ(collision()->getEnemyPlanes().getPendingRemoval().size(), 2u);
}

TEST_F(PlaneTypeTest, StraightLineTurnsToItsHeadingAndLeavesAtTheEdge) {
    // At 225 degrees from (400, 880): leaves through the left edge... or the bottom, whichever
    // comes first; the image turns 270 - 225 = 45 degrees clockwise.
    const int row = addVmw(1, kVelocity200, 50, 100, 0, 0, 0, 0, 225, 0);
    PlaneType* formation = launch(PlaneType::kLine, row);
    kite::Sprite* image = formation->getPlanes().at(0)->getPlane();
    EXPECT_FLOAT_EQ(image->getRotation(), 45.0f);
    kite::Vec2 exit;
    PlaneType::calculateDstPos(kite::Vec2(240, 800), 225 * 0.017453292f, exit);
    EXPECT_NEAR(exit.x, 0, 0.01f);
    EXPECT_NEAR(exit.y, 560, 0.01f);
    // The way from (240, 800) to (0, 560) is 339.4 units, or 101.8 frames at 200 units/s, rounded
    // up to 102. The plane must still fly after 100 frames and be retired after 104.
    const int frames = static_cast<int>(std::ceil(exit.distance(kite::Vec2(240, 800)) / 200.0f * 60.0f));
    harness().step(frames - 2);
    EXPECT_FALSE(formation->getPlanes().at(0)->getKillState());
    harness().step(4);
    EXPECT_TRUE(formation->getPlanes().at(0)->getKillState());
}

TEST_F(PlaneTypeTest, TurnedShapeRotatesItsOffsetsWithTheHeading) {
    // A V of 3 flying right (angle 0) from (0, 400): offsets (30 a, 40 b) with a = 1, 0, 1 and
    // b = -1, 0, 1; the image turns 270 degrees clockwise to face right.
    const int row = addVmw(3, kVelocity200, 0, 50, 0, 0, 30, 40, 0, 0);
    PlaneType* formation = launch(PlaneType::kShapeV, row);
    EXPECT_EQ(imagePos(formation, 0), kite::Vec2(30, 360));
    EXPECT_EQ(imagePos(formation, 1), kite::Vec2(0, 400));
    EXPECT_EQ(imagePos(formation, 2), kite::Vec2(30, 440));
    EXPECT_EQ(formation->getPlanes().at(0)->getPlane()->getRotation(), 270.0f);
    // 450 units to the right edge at 200 units/s for the outer planes.
    harness().step(134);
    EXPECT_FALSE(formation->getPlanes().at(0)->getKillState());
    EXPECT_NEAR(imagePos(formation, 0).y, 360, 0.01f);
    harness().step(2);
    EXPECT_TRUE(formation->getPlanes().at(0)->getKillState());
}

TEST_F(PlaneTypeTest, UprightShapeKeepsItsOffsetsToTheEndPoint) {
    // A W of 4 to an end point: offsets (20 b, 50 a) with b = -2 .. 1 and a = 0, -1, 0, -1.
    const int row = addVmw(4, kVelocity200, 50, 100, 50, 75, 20, 50, 270, 1000);
    PlaneType* formation = launch(PlaneType::kShapeW, row);
    // The shape is laid out around (240, 800), so plane 0 starts at 240 - 2 x 20 = 200, and planes
    // 1 and 3 hang 50 lower.
    const kite::Vec2 starts[] = {{200, 800}, {220, 750}, {240, 800}, {260, 750}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(imagePos(formation, i), starts[i]) << "plane " << i;
    harness().step(61); // 200 units at 200 units/s.
    // The end point is (240, 600) and each plane keeps its offset to it, so all four fly 200 units
    // and arrive together. The wait of one second holds them there for the check.
    const kite::Vec2 ends[] = {{200, 600}, {220, 550}, {240, 600}, {260, 550}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(imagePos(formation, i).fuzzyEquals(ends[i], 0.01f)) << "plane " << i;
}

class PlaneTypeCurveTest : public PlaneTypeTest {
protected:
    // Positions are percent of the screen. On 480 x 800 the curve starts at (48, 800) and bends by
    // the points (48, 400) and (432, 400), while the end, the spawn interval and the times vary
    // with the test.
    int addCurve(int count, int intervalMs, kite::Vec2 end, int moveMs, int waitMs) {
        PlaneForm_Curve curve;
        curve.plane_count = count;
        curve.x = 10;
        curve.y = 100;
        curve.time_interval = intervalMs;
        curve.start_angle = 270;
        curve.rot_angle = 90;
        curve.control_pt1 = kite::Vec2(10, 50);
        curve.control_pt2 = kite::Vec2(90, 50);
        curve.end_pt = end;
        curve.move_time = moveMs;
        curve.wait_time = waitMs;
        return addRecord(g_planeForm_Curve, curve);
    }
};

TEST_F(PlaneTypeCurveTest, SpawnsOnePlanePerIntervalResettingTheClock) {
    // 90 ms: 5 frames are 0.083 s, 6 frames 0.1 s. A reset clock spawns every 6 frames; a clock
    // reduced by the interval would spawn at 6, 11, 17.
    const int row = addCurve(3, 90, kite::Vec2(50, 50), 5000, 0);
    PlaneType* formation = launch(PlaneType::kCurve, row, "1,2");
    std::vector<int> spawnFrames;
    for (int frame = 1; frame <= 30; ++frame) {
        // Comparing the count before and after a single step gives the exact frame of each spawn,
        // which is what tells the two kinds of clock apart.
        const int before = formation->getSpawnedCount();
        harness().step();
        if (formation->getSpawnedCount() != before)
            spawnFrames.push_back(frame);
    }
    EXPECT_EQ(spawnFrames, (std::vector<int>{6, 12, 18}));
    // The spawning timer has to stop after the last plane, or it would run on with nothing left to
    // send.
    EXPECT_FALSE(formation->isScheduled(&PlaneType::updateCurve));
    EXPECT_EQ(formation->getPlanes().at(1)->getSpecial(), 1);
    EXPECT_EQ(formation->getPlanes().at(0)->getSpecial(), 0);
    kite::Sprite* image = formation->getPlanes().at(0)->getPlane();
    // The first plane appeared at frame 6, so after 30 frames it has flown 24 of the 300 frames in
    // 5 s. The turn of 90 degrees is spread evenly over them, which makes 7.2 degrees so far.
    EXPECT_NEAR(image->getRotation(), -270.0f - 90.0f + 90.0f * (24.0f / 300.0f), 0.01f);
}

TEST_F(PlaneTypeCurveTest, EndOnScreenWaitsAndDropsAtFiveHundredUnitsPerSecond) {
    // Curve of 1 s to (240, 400), 0.5 s wait, 400 units down at 500 units/s (0.8 s).
    const int row = addCurve(1, 10, kite::Vec2(50, 50), 1000, 500);
    PlaneType* formation = launch(PlaneType::kCurve, row);
    harness().step(1); // Spawns; its path starts counting next frame.
    ASSERT_EQ(formation->getSpawnedCount(), 1);
    EnemyPlane* plane = formation->getPlanes().at(0);
    EXPECT_EQ(plane->getPlane()->getPosition(), kite::Vec2(48, 800));
    harness().step(60);
    EXPECT_TRUE(plane->getPlane()->getPosition().fuzzyEquals(kite::Vec2(240, 400), 0.01f));
    EXPECT_FLOAT_EQ(plane->getPlane()->getRotation(), -360.0f + 90.0f);
    // Waiting takes 30 frames and the drop 400 / 500 s, or 48 frames, 78 in all. After 76 the
    // plane is still in play, and 3 more take it past the end.
    harness().step(30 + 46);
    EXPECT_FALSE(plane->getKillState());
    harness().step(3);
    EXPECT_TRUE(plane->getKillState());
}

TEST_F(PlaneTypeCurveTest, EndOffScreenRetiresWhenTheCurveEnds) {
    // 110 percent of 480 is x = 528, beyond the right edge. The row asks for a wait of 500 ms, but
    // a curve that ends outside has no wait and no drop: the plane retires right after its 60
    // frames.
    const int row = addCurve(1, 10, kite::Vec2(110, 50), 1000, 500);
    PlaneType* formation = launch(PlaneType::kCurve, row);
    harness().step(1);
    EnemyPlane* plane = formation->getPlanes().at(0);
    harness().step(59);
    EXPECT_FALSE(plane->getKillState());
    harness().step(2);
    EXPECT_TRUE(plane->getKillState());
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 0);
}

TEST_F(PlaneTypeTest, ZigzagFliesToTheCornerTurnsDownAndLeavesAlongTheLastLeg) {
    // From (-120, 720) to the corner (360, 640) on 480 x 800. The mirrored corner is x = 120,
    // where the start-corner line is at y = 680; the lead r is (1 - 0.75 + 0.25) x 1200 /
    // (1 - 2 x 0.25) = 1200 ms, so the legs take 144, 30, 72 and 72 frames.
    PlaneForm_Z z;
    z.plane_count = 1;
    z.x = -25;
    z.y = 90;
    z.corner_x = 75;
    z.corner_y = 80;
    z.time_interval = 10;
    z.move_count = 2;
    z.move_time = 1200;
    z.rot_time = 500;
    z.delta = 60;
    const int row = addRecord(g_planeForm_Z, z);
    PlaneType* formation = launch(PlaneType::kZigzag, row);
    // The spawn interval of 10 ms is shorter than a frame, so the plane appears in the first step
    // and its legs count from the next one.
    harness().step(1);
    ASSERT_EQ(formation->getSpawnedCount(), 1);
    EnemyPlane* plane = formation->getPlanes().at(0);
    kite::Sprite* image = plane->getPlane();
    EXPECT_EQ(image->getPosition(), kite::Vec2(-120, 720));
    // The first leg falls 80 units over 480, so d is about -9.5 degrees. The picture turns by 180
    // minus twice that angle at the corner, about 161 degrees, which makes it face along the
    // mirrored way back.
    const float d = std::atan2(-80.0f, 480.0f) * 57.29578f;
    EXPECT_FLOAT_EQ(image->getRotation(), -90.0f - d);

    harness().step(144);
    EXPECT_TRUE(image->getPosition().fuzzyEquals(kite::Vec2(360, 640), 0.5f)) << "at the corner";
    harness().step(30);
    EXPECT_TRUE(image->getPosition().fuzzyEquals(kite::Vec2(360, 580), 0.5f)) << "turned down by delta";
    EXPECT_NEAR(image->getRotation(), -90.0f - d + (180.0f - 2.0f * std::fabs(d)), 0.01f);
    // The way back keeps the slope of the way in, so 240 units across cost 40 in height: from 580
    // to 540 here, and to 500 at the end of the last leg.
    harness().step(72);
    EXPECT_TRUE(image->getPosition().fuzzyEquals(kite::Vec2(120, 540), 0.5f)) << "back along the mirror";
    // The last leg takes 72 frames. The plane is still in play after 70 of them and has retired
    // after 74.
    harness().step(70);
    EXPECT_FALSE(plane->getKillState());
    harness().step(4);
    EXPECT_TRUE(plane->getKillState());
    EXPECT_TRUE(image->getPosition().fuzzyEquals(kite::Vec2(-120, 500), 0.5f)) << "out along the last leg";
}

// The way back mirrors the way in, so a corner straight above or below the start leaves no
// sideways movement to mirror. Such a row is refused, and the message names both values.
TEST_F(PlaneTypeTest, ZigzagWithoutALegBackIsAConfigError) {
    PlaneForm_Z z;
    z.plane_count = 1;
    z.x = 30;
    z.corner_x = 30;
    z.move_count = 2;
    const int row = addRecord(g_planeForm_Z, z);
    EXPECT_EQ(PlaneType::createPlane(m_plane, PlaneType::kZigzag, row, "0,0"), nullptr);
    EXPECT_TRUE(logs().contains("\"corner_x\" (30) must differ from \"x\" (30)"));
}

TEST_F(PlaneTypeTest, RetiringAPlaneStopsItOnceAndLowersTheLiveCount) {
    const int row = addVmw(2, kVelocity200, 50, 100, 0, 0, 0, 0, 270, 0);
    PlaneType* formation = launch(PlaneType::kLine, row);
    EnemyPlane* first = formation->getPlanes().at(0);
    EnemyPlane* second = formation->getPlanes().at(1);
    kite::Sprite* image = first->getPlane();
    // removePlane is given the picture and finds the plane through it. The first call takes the
    // picture off its plane, so the second finds no owner, and the live count falls by one and not
    // by two.
    formation->removePlane(image);
    formation->removePlane(image); // The image has left its plane; nothing more happens.
    EXPECT_TRUE(first->getKillState());
    EXPECT_EQ(image->getParent(), nullptr);
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 1);
    // A plane already dying is left to the collision manager, which scores it.
    second->hurt(1000, kite::Vec2(1, 1));
    // The hit has already started this plane's end. Retiring it here as well would lower the live
    // count a second time once the collision manager deals with it, so both the kill state and the
    // count must stay as they are.
    formation->removePlane(second->getPlane());
    EXPECT_FALSE(second->getKillState());
    EXPECT_EQ(collision()->getEnemyPlaneCount(), 1);
}

} // namespace
