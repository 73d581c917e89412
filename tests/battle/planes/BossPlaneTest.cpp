// The boss plane: the warning and its music, invulnerability while warning, entering and
// changing form, the form-ending hit, the health bar, damage fires and the red flash, the
// sweep and its edge snapping, the frame-counted death, the boss rush's power-ups, the guns of
// each form, the campaign scheduler's call and the packaged boss scenes.
#include "battle/planes/BossPlane.h"

#include "battle/BossFixture.h"
#include "battle/art/Effect.h"
#include "battle/art/EffectManager.h"
#include "battle/pickups/ItemSprite.h"
#include "battle/planes/BossRecord.h"
#include "battle/waves/EnemyManager.h"

#include "kite/RefPtr.h"
#include "kite/SceneReader.h"
#include "kite/Timeline.h"
#include "kite/ui/LoadingBar.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Helpers on top of the BossTest fixture. They hold no state and read the boss, the hero and the
// collision holder through their public getters, so each test sees the live values at the moment
// of the call.
class BossPlaneTest : public BossTest {
protected:
    // The guns of form `form` (nullptr where a gun is missing).
    static std::vector<BulletType*> gunsOfForm(BossPlane* boss, int form) {
        // Plane ids count from 1, so form 0 with plane id 7 reads record 6. A gun's tag is the
        // base plus one step per form plus its index. A missing gun stays in the list as nullptr,
        // which keeps index i equal to the gun's place in the record; callers must check before
        // use.
        std::vector<BulletType*> guns;
        const int planeId = boss->getAttributes().plane_id[static_cast<size_t>(form)];
        const PlaneAttributes& set = g_planeAttributes[static_cast<size_t>(planeId - 1)];
        for (size_t i = 0; i < set.bullet_formation_id.size(); ++i)
            guns.push_back(dynamic_cast<BulletType*>(boss->getChildByTag(
                BossPlane::kGunTagBase + BossPlane::kGunTagStep * form + static_cast<int>(i))));
        return guns;
    }

    // Samples the first gun of the hero's level 0 and takes it to stand for the hero's fire as a
    // whole.
    bool heroFiring() { return isFiring(gunsOfLevel(m_hero, 0).front()); }

    static int powerUpsDropped() {
        // The effect holder carries other nodes too, so the cast filters for items and the
        // comparison then adds 1 for a power-up and 0 for another item.
        int n = 0;
        for (kite::Node* child : collision()->getEffectHolder()->getChildren())
            if (auto* item = dynamic_cast<ItemSprite*>(child))
                n += item->getType() == kItemPowerUp;
        return n;
    }

    // Where the damage fires were asked to burn, in the boss node's space.
    static std::vector<kite::Vec2> firePoints(const BossPlane* boss) {
        // Emission points are stored unscaled. Multiplying by the effect scale brings them into
        // the same units as the hit rectangles of the boss record, which the fire test compares
        // them with.
        std::vector<kite::Vec2> points;
        for (kite::Node* fire : boss->getFireNode()->getChildren())
            for (kite::Node* part : fire->getChildren())
                if (auto* effect = dynamic_cast<Effect*>(part))
                    points.push_back(effect->getEmissionPoint() * Effect::kScale);
        return points;
    }

    static size_t fires(const BossPlane* boss) { return boss->getFireNode()->getChildrenCount(); }

    // Takes `percent` of the maximum off the hit points.
    static bool hitPercent(BossPlane* boss, double percent) {
        // The damage is cut to a whole number: 25 % of 1000 takes 250, 25 % of 1001 takes 250 as
        // well. The result is that of hurt(), so it is true just for a killing hit.
        return boss->hurt(static_cast<int>(boss->getMaxHP() * percent / 100.0), inside(boss));
    }
};

// ---- Warning and entry ----------------------------------------------------------------------

TEST_F(BossPlaneTest, WarningAnnouncesTheBossThenGivesWayToItsMusic) {
    // The event list runs on through both passes of the loop, so each pass compares with the count
    // it found at its start. The sound calls are cleared instead and can be compared with plain
    // numbers.
    recordEvents({"warning", "removeWarning"});
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "with sound");
        // The data object offers a toggle here, so it is called just when the state differs from
        // the wanted one.
        if (data()->getMuteState() != muted)
            data()->changeMuteState();
        kite::AudioEngine::getInstance()->clearRecordedCalls();
        const size_t before = events().size();
        BossPlane* boss = launch();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(events().size(), before + 1);
        EXPECT_EQ(events().back(), "warning");
        EXPECT_TRUE(data()->getBossExist());
        EXPECT_EQ(soundCalls("playBackgroundMusic", "sound/warning.ogg"), muted ? 0 : 1);
        // The music is stopped in the muted pass too; mute holds back the playing, not the
        // stopping.
        EXPECT_EQ(soundCalls("stopBackgroundMusic", ""), 1);

        // The warning lasts "delay_time" (3 s).
        harness().step(178);
        EXPECT_EQ(events().size(), before + 1);
        stepUntil([&] { return events().size() > before + 1; }, 4);
        EXPECT_EQ(events().back(), "removeWarning");
        EXPECT_EQ(soundCalls("playBackgroundMusic", "sound/boss.ogg"), muted ? 0 : 1);
        // The second stop ends the warning's music before the boss's own begins.
        EXPECT_EQ(soundCalls("stopBackgroundMusic", ""), 2);
        // Takes the boss of this pass out of the scene, so that the next pass starts without it.
        boss->removeFromParentAndCleanup(true);
    }
}

TEST_F(BossPlaneTest, EntersFromAboveTheScreenToItsStopThenFights) {
    BossPlane* boss = launch();
    ASSERT_NE(boss, nullptr);
    const float w = g_visibleSize.width;
    const float h = g_visibleSize.height;
    // The body starts above the screen at 1.5 heights and flies straight down to 0.72 heights,
    // with x staying at the middle.
    const kite::Vec2 stop(0.5f * w, 0.72f * h);
    EXPECT_EQ(boss->getPlane()->getPosition(), kite::Vec2(stop.x, 1.5f * h));
    EXPECT_EQ(boss->getBossNode()->getPosition(), boss->getPlane()->getPosition());
    EXPECT_FALSE(boss->getPlane()->isVisible()) << "the body only carries the position";
    EXPECT_EQ(boss->getHPBar(), nullptr) << "no health bar before the entry is over";

    const int frames = stepUntilFighting(boss);
    // 3 s of warning, 2.5 s of flight and a 1 s pause.
    EXPECT_NEAR(frames, 390, 3);
    EXPECT_NEAR(boss->getPlane()->getPositionY(), stop.y, 1.0f);
    ASSERT_NE(boss->getHPBar(), nullptr);
    EXPECT_EQ(boss->getHPBar()->getPosition(), kite::Vec2(w / 2, h - BossPlane::kBarTopMargin));
    ASSERT_NE(boss->getBar(0), nullptr);
    ASSERT_NE(boss->getBar(1), nullptr);
    ASSERT_NE(boss->getMarker(), nullptr);
    // The marker's x is (percent - 50) hundredths of the bar width. A full bar gives +50, which is
    // half the width to the right of the centre.
    EXPECT_EQ(boss->getMarker()->getPosition(), kite::Vec2(BossPlane::kBarWidth / 2, 0));
    EXPECT_EQ(boss->getMarker()->getLocalZOrder(), BossPlane::kMarkerZ);
}

// ---- Invulnerability and forms --------------------------------------------------------------

TEST_F(BossPlaneTest, HitsDoNothingWhileWarningEnteringOrTransformingAndTheHeroHoldsFire) {
    BossPlane* boss = launch();
    ASSERT_NE(boss, nullptr);
    const int maxHp = boss->getMaxHP();
    ASSERT_GT(maxHp, 0);

    // Warning: the hero stops shooting.
    harness().step(90);
    EXPECT_TRUE(m_hero->getWarning());
    EXPECT_FALSE(heroFiring());
    // Ten times the maximum would end the form at once if it counted, so unchanged hit points
    // prove that the hit was dropped and not just reduced.
    EXPECT_FALSE(boss->hurt(maxHp * 10, inside(boss)));
    EXPECT_EQ(boss->getHP(), maxHp);

    // Entering.
    harness().step(150);
    EXPECT_LT(boss->getPlane()->getPositionY(), 1.5f * g_visibleSize.height) << "on its way in";
    EXPECT_FALSE(boss->hurt(maxHp * 10, inside(boss)));
    EXPECT_EQ(boss->getHP(), maxHp);
    EXPECT_FALSE(heroFiring());

    stepUntilFighting(boss);
    EXPECT_FALSE(m_hero->getWarning());
    EXPECT_TRUE(heroFiring());
    EXPECT_FALSE(boss->hurt(100, inside(boss)));
    EXPECT_EQ(boss->getHP(), maxHp - 100);

    // Transforming: the timeline of the boss's scene plays once.
    EXPECT_FALSE(boss->hurt(boss->getHP(), inside(boss)));
    ASSERT_NE(boss->getTimeline(), nullptr);
    EXPECT_TRUE(boss->getTimeline()->isPlaying());
    EXPECT_TRUE(m_hero->getWarning());
    // Stops two frames short of the end, so that the boss is still changing and the hero still
    // holds fire.
    harness().step(kTransformFrames - 2);
    EXPECT_FALSE(heroFiring());
    EXPECT_FALSE(boss->hurt(maxHp * 10, inside(boss)));
    // The hit points were refilled when the form ended, so a hit that counted during the change
    // would show here.
    EXPECT_EQ(boss->getHP(), maxHp);
    // Of the five frames allowed at most two may be used, which pins the length of the change to
    // the timeline.
    EXPECT_LE(stepUntilFighting(boss, 5), 2);
    EXPECT_EQ(boss->getFormIndex(), 1);
    EXPECT_TRUE(heroFiring());
    EXPECT_FALSE(boss->hurt(1, inside(boss)));
    EXPECT_EQ(boss->getHP(), maxHp - 1);
}

TEST_F(BossPlaneTest, FormEndingHitLosesItsExcessAndTheSecondFormStartsAtTheFirstFormsMaximum) {
    // Exactly the rest, one more, and ten times the whole first form.
    const int maxHp = g_planeAttributes[static_cast<size_t>(g_bossAttributes[0].plane_id[0] - 1)].HP;
    const int secondFormRecordHp =
        g_planeAttributes[static_cast<size_t>(g_bossAttributes[0].plane_id[1] - 1)].HP;
    // With equal records the test could not tell whether the second form takes its maximum from
    // its own record or from the first form.
    ASSERT_NE(maxHp, secondFormRecordHp) << "the case needs forms of different strength";
    for (int extra : {0, 1, 10 * maxHp}) {
        SCOPED_TRACE(extra);
        BossPlane* boss = fightingBoss();
        ASSERT_NE(boss, nullptr);
        ASSERT_EQ(boss->getMaxHP(), maxHp);
        // Half is taken off first, so that the form-ending hit is sized by the hit points left and
        // not by the maximum.
        ASSERT_FALSE(boss->hurt(maxHp / 2, inside(boss)));
        EXPECT_FALSE(boss->hurt(boss->getHP() + extra, inside(boss)));
        EXPECT_TRUE(boss->isSecondFormReached());
        EXPECT_EQ(boss->getFormIndex(), 1);
        EXPECT_EQ(boss->getFormAttributes().id, g_bossAttributes[0].plane_id[1]);
        // Full hit points for each value of extra show that the excess is not carried over. With a
        // maximum of 1000 and 500 left, a hit of 501 still leaves 1000 and not 999.
        EXPECT_EQ(boss->getHP(), maxHp);
        EXPECT_EQ(boss->getMaxHP(), maxHp);
        EXPECT_FLOAT_EQ(boss->getBar(0)->getPercent(), BossPlane::kEmptyBarPercent);
        EXPECT_FLOAT_EQ(boss->getBar(1)->getPercent(), 100);
        // The marker still stands where the emptied first bar put it, at 0 - 50 hundredths of the
        // width, although the second bar is full. It moves with the next hit.
        EXPECT_EQ(boss->getMarker()->getPosition(), kite::Vec2(-BossPlane::kBarWidth / 2, 0));

        // The second form takes exactly the first form's maximum.
        stepUntilFighting(boss, kTransformFrames + 5);
        // One hit point less than the maximum must not kill, and the single point after it must.
        // The two together fix the strength of the second form exactly.
        EXPECT_FALSE(boss->hurt(maxHp - 1, inside(boss)));
        EXPECT_EQ(boss->getHP(), 1);
        EXPECT_NEAR(boss->getBar(1)->getPercent(), 100.0f / static_cast<float>(maxHp), 1e-4f);
        EXPECT_TRUE(boss->hurt(1, inside(boss)));
        EXPECT_EQ(boss->getHP(), 1) << "the killing hit leaves the hit points to the collision pass";
        // The bar is emptied by the killing hit even though the hit points stay at 1, so the two
        // disagree from here on.
        EXPECT_FLOAT_EQ(boss->getBar(1)->getPercent(), BossPlane::kEmptyBarPercent);
        boss->removeFromParentAndCleanup(true);
    }
}

TEST_F(BossPlaneTest, BarAndMarkerFollowTheHitPointsOfTheCurrentForm) {
    BossPlane* boss = fightingBoss();
    ASSERT_NE(boss, nullptr);
    hitPercent(boss, 25);
    EXPECT_FLOAT_EQ(boss->getBar(0)->getPercent(), 75);
    // 75 % left puts the marker at 75 - 50 = 25 hundredths of the width right of the centre.
    EXPECT_FLOAT_EQ(boss->getMarker()->getPositionX(), 25 * BossPlane::kBarWidth * 0.01f);
    reachSecondForm(boss);
    hitPercent(boss, 60);
    EXPECT_FLOAT_EQ(boss->getBar(0)->getPercent(), BossPlane::kEmptyBarPercent);
    EXPECT_FLOAT_EQ(boss->getBar(1)->getPercent(), 40);
    // The same rule holds in the second form: 40 % left gives 40 - 50 = -10. The first bar stays
    // empty and takes no part.
    EXPECT_FLOAT_EQ(boss->getMarker()->getPositionX(), -10 * BossPlane::kBarWidth * 0.01f);
}

TEST_F(BossPlaneTest, ABossWithOneFormDiesWhenItsOnlyBarIsEmpty) {
    // The record keeps just its first form. With no form to change to, the hit that would
    // otherwise start the change returns true as the killing hit.
    const int id = addBoss([](BossAttributes& boss) { boss.plane_id.resize(1); });
    BossPlane* boss = fightingBoss(id);
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->hurt(boss->getHP(), inside(boss)));
    EXPECT_EQ(boss->getFormIndex(), 0);
}

// ---- Damage fire and the red flash ----------------------------------------------------------

TEST_F(BossPlaneTest, DamageFireStartsOncePerThresholdInEachForm) {
    BossPlane* boss = fightingBoss();
    ASSERT_NE(boss, nullptr);
    // Each hit adds to the ones before it, so the cases depend on their order.
    struct Case {
        int permille; // Of the maximum, taken off by one hit.
        size_t firesAfter;
    };
    // Thresholds are left strictly: exactly 80 % still shows no fire.
    const Case firstForm[] = {{200, 0}, {1, 1}, {1, 1}, {198, 1}, {1, 2}, {398, 3}, {1, 3}, {2, 4}, {100, 4}};
    for (const Case& c : firstForm) {
        // This is a whole-number division, so the hits land exactly on a threshold when the
        // maximum is a multiple of 1000. Otherwise each hit takes slightly less.
        boss->hurt(boss->getMaxHP() * c.permille / 1000, inside(boss));
        EXPECT_EQ(fires(boss), c.firesAfter) << "at " << boss->getHP() * 100.0 / boss->getMaxHP() << " %";
    }
    const kite::Rect set1(static_cast<float>(boss->getAttributes().originX1),
                          static_cast<float>(boss->getAttributes().originY1),
                          static_cast<float>(boss->getAttributes().width1),
                          static_cast<float>(boss->getAttributes().height1));
    // Fires burn in the middle 60 % of the rectangle's width and over its full height. The 0.01
    // allows for rounding in the float products.
    for (const kite::Vec2& p : firePoints(boss)) {
        EXPECT_GE(p.x, set1.getMinX() + 0.2f * set1.size.width - 0.01f);
        EXPECT_LE(p.x, set1.getMinX() + 0.8f * set1.size.width + 0.01f);
        EXPECT_GE(p.y, set1.getMinY() - 0.01f);
        EXPECT_LE(p.y, set1.getMaxY() + 0.01f);
    }

    // A new form puts the fires out; all four thresholds can burn again.
    EXPECT_FALSE(boss->hurt(boss->getHP(), inside(boss)));
    EXPECT_EQ(fires(boss), 0u);
    // The flags must be cleared together with the fire nodes; a flag left set would keep its
    // threshold from burning in the second form.
    for (size_t i = 0; i < BossPlane::kFireThresholds.size(); ++i)
        EXPECT_FALSE(boss->isDamageFireShown(i));
    stepUntilFighting(boss, kTransformFrames + 5);
    // 15 % left lies below the lowest threshold, so a single hit has to pass through the whole
    // table and not stop at the first match.
    hitPercent(boss, 85);
    EXPECT_EQ(fires(boss), 4u) << "one hit past every threshold lights them all";

    // In the second form the fires burn in the second rectangle.
    const kite::Rect set2(static_cast<float>(boss->getAttributes().originX2),
                          static_cast<float>(boss->getAttributes().originY2),
                          static_cast<float>(boss->getAttributes().width2),
                          static_cast<float>(boss->getAttributes().height2));
    const std::vector<kite::Vec2> points = firePoints(boss);
    EXPECT_FALSE(points.empty()) << "the fire effect emits at its point";
    for (const kite::Vec2& p : points) {
        EXPECT_GE(p.x, set2.getMinX() + 0.2f * set2.size.width - 0.01f);
        EXPECT_LE(p.x, set2.getMinX() + 0.8f * set2.size.width + 0.01f);
        EXPECT_GE(p.y, set2.getMinY() - 0.01f);
        EXPECT_LE(p.y, set2.getMaxY() + 0.01f);
    }
}

TEST_F(BossPlaneTest, RedFlashAtMostOncePerOnePointFourSeconds) {
    BossPlane* boss = fightingBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->isFlashing());
    boss->hurt(10, inside(boss));
    EXPECT_TRUE(boss->isFlashing());
    // 13 frames are about 0.22 s, just past the peak of the red.
    harness().step(13);
    EXPECT_EQ(boss->getBossNode()->getColor().r, 255);
    EXPECT_LE(boss->getBossNode()->getColor().g, 25) << "red after 0.2 s";
    // A hit during the flash starts no second one: the node is white again after 0.4 s.
    boss->hurt(10, inside(boss));
    // Now 26 frames, or 0.43 s, have passed since the first hit. Had the hit at frame 13 started a
    // flash of its own, the node would be at its reddest here instead of white.
    harness().step(13);
    EXPECT_EQ(boss->getBossNode()->getColor(), kite::Color3B(255, 255, 255));
    // Frame 81, or 1.35 s. The colour has long been white, but isFlashing() covers the whole wait
    // of 1.4 s, which ends at frame 84.
    harness().step(55);
    EXPECT_TRUE(boss->isFlashing());
    boss->hurt(10, inside(boss));
    // The hit just before must not lengthen the wait, so it ends within five frames. If that hit
    // had restarted it, another 84 frames would pass.
    EXPECT_LE(stepUntil([boss] { return !boss->isFlashing(); }, 10), 5);
    boss->hurt(10, inside(boss));
    EXPECT_TRUE(boss->isFlashing());
}

TEST_F(BossPlaneTest, HitSparkAtMostOncePerQuarterSecondAndNeverForAPointlessHit) {
    BossPlane* boss = fightingBoss();
    ASSERT_NE(boss, nullptr);
    kite::Node* sparks = m_scene->getChildByTag(GameScene::kHitEffectTag);
    const size_t before = sparks->getChildrenCount();
    // A hit at exactly (0, 0) still goes through hurt() but shows no spark, and it must not use up
    // the quarter second either: the next hit inside the boss gets its spark in the same frame.
    boss->hurt(1, kite::Vec2(0, 0));
    boss->hurt(1, kite::Vec2(0, 0));
    EXPECT_EQ(sparks->getChildrenCount(), before) << "bombs hit at (0, 0)";
    boss->hurt(1, inside(boss));
    boss->hurt(1, inside(boss));
    EXPECT_EQ(sparks->getChildrenCount(), before + 1) << "one spark for two hits in a frame";
    // Hit every frame for 2 s: a spark per quarter second. Sparks are kept to be told apart.
    std::vector<kite::RefPtr<kite::Node>> seen(sparks->getChildren().begin(), sparks->getChildren().end());
    auto isNew = [&seen](kite::Node* spark) {
        for (const kite::RefPtr<kite::Node>& known : seen)
            if (known.get() == spark)
                return false;
        return true;
    };
    for (int frame = 0; frame < 120; ++frame) {
        harness().step();
        boss->hurt(1, inside(boss));
        for (kite::Node* spark : sparks->getChildren())
            if (isNew(spark))
                seen.emplace_back(spark);
    }
    // The list began with the old children and the first spark, so taking off the old ones leaves
    // that spark in the count: 1 + 2 s / 0.25 s = 9.
    const int shown = static_cast<int>(seen.size() - before);
    EXPECT_NEAR(shown, 9, 1);
}

// ---- Sweep ----------------------------------------------------------------------------------

TEST_F(BossPlaneTest, BossCloserToAnEdgeThanHalfItsWidthSnapsToItAndTurnsOnTheFirstUpdate) {
    struct Case {
        int x;      // Percent of the visible width.
        int scales; // Percent.
        float snapX;
    };
    // The plain boss is 100 wide from its centre to its side, and the scale multiplies that: 150 %
    // gives 150 and 110 % gives 110. The snap position is that distance from the nearer edge. The
    // cases at 0 and 100 % enter with the centre on the edge itself.
    const float w = g_visibleSize.width;
    const Case cases[] = {
        {5, 100, 100}, {95, 100, w - 100}, {5, 150, 150}, {0, 100, 100}, {100, 110, w - 110}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const int id = addBoss([&c](BossAttributes& boss) {
            boss.x = c.x;
            boss.scales = c.scales;
        });
        BossPlane* boss = launch(id);
        ASSERT_NE(boss, nullptr);
        // Turns the expected position back into a half width: left of the middle it is the
        // position itself, on the right it is the distance to the right edge.
        EXPECT_EQ(boss->getHalfWidth(), static_cast<int>(c.snapX < w / 2 ? c.snapX : w - c.snapX));
        // Up to the frame before the first update, the boss stands where it entered.
        stepUntil([boss] { return !boss->isInvulnerable(); }, kEntryFrameLimit);
        // The direction has to be read before the step, because the first update both moves the
        // boss to the edge and reverses it.
        const int direction = boss->getDirection();
        harness().step();
        EXPECT_FLOAT_EQ(boss->getPlane()->getPositionX(), c.snapX);
        EXPECT_EQ(boss->getDirection(), -direction);
        // The body, the visible node and the explosion node are separate nodes, so each has to be
        // moved with the snap.
        EXPECT_EQ(boss->getBossNode()->getPosition(), boss->getPlane()->getPosition());
        EXPECT_EQ(boss->getExplosionNode()->getPosition(), boss->getPlane()->getPosition());
        boss->removeFromParentAndCleanup(true);
    }
}

TEST_F(BossPlaneTest, SweepsAtItsVelocityAndTurnsAtTheEdges) {
    BossPlane* boss = fightingBoss();
    ASSERT_NE(boss, nullptr);
    const float v = static_cast<float>(boss->getVelocity());
    const float x0 = boss->getPlane()->getPositionX();
    const int direction = boss->getDirection();
    // 30 frames are half a second, so a velocity of 100 moves the boss by 50. The check needs a
    // start far enough from the edge that no turn falls into this time.
    harness().step(30);
    EXPECT_NEAR(boss->getPlane()->getPositionX(), x0 + static_cast<float>(direction) * v * 0.5f, 0.1f);
    // Across the screen and back: it never leaves the area where it fits.
    const float half = static_cast<float>(boss->getHalfWidth());
    int turns = 0;
    int last = boss->getDirection();
    // 600 frames are 10 s, long enough for the two turns asked for below. Adding the comparison
    // counts one for each change of direction between two frames.
    for (int frame = 0; frame < 600; ++frame) {
        harness().step();
        const float x = boss->getPlane()->getPositionX();
        EXPECT_GE(x, half);
        EXPECT_LE(x, g_visibleSize.width - half);
        turns += boss->getDirection() != last;
        last = boss->getDirection();
    }
    EXPECT_GE(turns, 2);
    // The hit box is placed by the first form's offset from the visible node, so it has to follow
    // that node after the sweep.
    EXPECT_EQ(boss->getCollideRect().origin,
              boss->getBossNode()->getPosition() +
                  kite::Vec2(static_cast<float>(boss->getAttributes().originX1),
                             static_cast<float>(boss->getAttributes().originY1)));
}

// Art that reaches past the table's hit box turns the sweep where its wider form would touch
// the edge; art wider than the screen stays centred.
TEST_F(BossPlaneTest, SweepKeepsTheWholeArtOfBothFormsOnScreen) {
    struct Case {
        int hullWidth;     // The first form's art, centred.
        float secondScale; // The second form stretches it so.
        int expectedHalf;
    };
    const int screenHalf = static_cast<int>(g_visibleSize.width / 2);
    // The larger of the table's half width and that of the art counts. 150 / 2 = 75 stays below
    // the table's 100; 360 / 2 = 180 replaces it; stretched by 1.2 it becomes 216. 600 / 2 = 300
    // is limited to half the screen, where both turning points meet in the middle.
    const Case cases[] = {{150, 1.0f, 100}, {360, 1.0f, 180}, {360, 1.2f, 216}, {600, 1.0f, screenHalf}};
    // Scene files are read once, so each case draws a boss scene of its own.
    int sceneId = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hullWidth);
        const std::string n = std::to_string(sceneId);
        // The boss number appears in both the folder and the file name, and the record's boss_id
        // below has to be the same number. The hull is anchored at its centre, so it reaches
        // equally far to both sides. The scale at the last frame of the timeline is the look of
        // the second form.
        writeFile("fighters/boss" + n + "/NodeBoss" + n + ".csb",
                  R"({"format": "kite-scene", "version": 1,
  "root": {"kind": "Node", "name": "Boss", "children": [
    {"kind": "Node", "name": "hull", "size": [)" +
                      std::to_string(c.hullWidth) + R"(, 100], "anchor": [0.5, 0.5]}]},
  "timeline": {"duration": 30, "tracks": [{"node": "hull", "property": "scale",
    "frames": [{"frame": 0, "value": [1, 1]}, {"frame": 30, "value": [)" +
                      std::to_string(c.secondScale) + ", 1]}]}]}}");
        // The number is captured by value, so raising it for the next case cannot change this
        // record.
        const int id = addBoss([sceneId](BossAttributes& boss) { boss.boss_id = sceneId; });
        ++sceneId;
        BossPlane* boss = fightingBoss(id);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->getHalfWidth(), c.expectedHalf);
        const float half = static_cast<float>(c.expectedHalf);
        for (int frame = 0; frame < 600; ++frame) {
            harness().step();
            const float x = boss->getPlane()->getPositionX();
            // An ASSERT ends the test at the first bad frame instead of reporting up to 600 of
            // them.
            ASSERT_GE(x, half) << "frame " << frame;
            ASSERT_LE(x, g_visibleSize.width - half) << "frame " << frame;
        }
        boss->removeFromParentAndCleanup(true);
    }
}

// ---- Death ----------------------------------------------------------------------------------

TEST_F(BossPlaneTest, DeathDarkensShrinksSpinsAndSinksWithBlastsOnItsFramesThenTheBossLeaves) {
    data()->setPlayMode(kModeStory);
    // Small enough that the shrinking reaches its floor.
    const int id = addBoss([](BossAttributes& boss) { boss.scales = 60; });
    BossPlane* boss = fightingBoss(id);
    ASSERT_NE(boss, nullptr);
    recordEvents({"boss"});
    // Taken before the death begins, because the kill itself cuts the velocity to a fifth, rounded
    // down.
    const int velocity = boss->getVelocity();
    reachSecondForm(boss);
    const std::vector<BulletType*> guns = gunsOfForm(boss, 1);
    ASSERT_FALSE(guns.empty());
    kill(boss);
    EXPECT_TRUE(boss->getKillState());
    EXPECT_EQ(boss->getVelocity(), static_cast<int>(velocity * 0.2));
    EXPECT_FALSE(boss->getHPBar()->isVisible());
    // A missing gun gets a 0 here, so the clocks and the guns keep the same indices.
    std::vector<float> clocks;
    for (BulletType* gun : guns)
        clocks.push_back(gun ? gun->getClock() : 0);
    // This step is frame 1 of the death, which is why the loop below starts at 2. A gun that still
    // ran would have moved its clock in it.
    harness().step();
    for (size_t i = 0; i < guns.size(); ++i) {
        if (guns[i]) {
            EXPECT_EQ(guns[i]->getClock(), clocks[i]) << "a dead boss's gun " << i << " is silent";
        }
    }

    // The boss leaves its parent on the final frame, and the loop and the checks after it still
    // read it. The reference keeps it, and with it the node behind look, alive until the test
    // ends.
    kite::RefPtr<BossPlane> keep(boss);
    kite::Node* look = boss->getBossNode();
    // The reduced velocity is used: 0.7 of it per second, divided over 60 frames.
    const float sink = static_cast<float>(boss->getVelocity()) * 0.7f / 60.0f;
    struct Blast {
        int frame;
        int effectId;
        const char* sound;
    };
    const Blast blasts[] = {{20, 1, "sound/explode.ogg"},     {40, 1, "sound/explode.ogg"},
                            {60, 1, "sound/explode.ogg"},     {80, 1, "sound/explode.ogg"},
                            {100, 1, "sound/explode.ogg"},    {120, 1, "sound/explode.ogg"},
                            {150, 2, "sound/bossExplode.ogg"}};
    size_t nextBlast = 0;
    for (int frame = 2; frame <= BossDeath::kFinalFrame; ++frame) {
        SCOPED_TRACE(frame);
        const float y = boss->getPlane()->getPositionY();
        const size_t effectsBefore = boss->getExplosionNode()->getChildrenCount();
        const int smallBefore = soundCalls("playEffect", "sound/explode.ogg");
        const int bigBefore = soundCalls("playEffect", "sound/bossExplode.ogg");
        harness().step();
        ASSERT_EQ(boss->getDeathFrame(), frame);
        // The brightness falls by 3 a frame and is black from frame 85 on, where 255 - 3 * 85 = 0.
        // The limit keeps later frames from wrapping round in the unsigned byte.
        const uint8_t level = static_cast<uint8_t>(std::max(0, 255 - 3 * frame));
        EXPECT_EQ(look->getColor(), kite::Color3B(level, level, level));
        // Starting at 0.6 and losing 0.002 a frame, the scale meets its floor of 0.3 at frame 150.
        EXPECT_NEAR(look->getScale(), std::max(0.3f, 0.6f - 0.002f * static_cast<float>(frame)), 1e-4f);
        EXPECT_NEAR(look->getRotation(), 0.2f * static_cast<float>(frame), 1e-3f);
        // The sinking is not checked on the final frame, on which the boss is taken out of the
        // scene.
        if (frame < BossDeath::kFinalFrame) {
            EXPECT_NEAR(boss->getPlane()->getPositionY(), y - sink, 1e-3f);
        }
        // The index is tested first, so the table is not read past its end once the last blast has
        // gone off.
        const bool blastFrame = nextBlast < std::size(blasts) && blasts[nextBlast].frame == frame;
        if (blastFrame) {
            const Blast& blast = blasts[nextBlast++];
            const bool big = std::string(blast.sound) == "sound/bossExplode.ogg";
            EXPECT_EQ(soundCalls("playEffect", "sound/explode.ogg"), smallBefore + (big ? 0 : 1));
            EXPECT_EQ(soundCalls("playEffect", "sound/bossExplode.ogg"), bigBefore + (big ? 1 : 0));
            // A new blast is appended, so it is the last child of the explosion node.
            auto* effect = dynamic_cast<EffectManager*>(boss->getExplosionNode()->getChildren().back());
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->getAttributes().id, blast.effectId);
        } else {
            EXPECT_EQ(soundCalls("playEffect", "sound/explode.ogg"), smallBefore);
            EXPECT_EQ(soundCalls("playEffect", "sound/bossExplode.ogg"), bigBefore);
            // Finished blasts may leave during this step, so the count may fall but must not grow.
            EXPECT_LE(boss->getExplosionNode()->getChildrenCount(), effectsBefore) << "no blast";
        }
        // The big blast hides the boss from frame 150 on, but the boss stays in the scene and
        // counts as existing until the final frame, which gives the blast time to play.
        EXPECT_EQ(look->isVisible(), frame < 150);
        EXPECT_EQ(data()->getBossExist(), frame < BossDeath::kFinalFrame);
        EXPECT_EQ(boss->getParent() != nullptr, frame < BossDeath::kFinalFrame);
    }
    EXPECT_EQ(nextBlast, std::size(blasts));
    EXPECT_TRUE(boss->isFinished());
    EXPECT_TRUE(events().empty()) << "a campaign boss calls no next boss";
    EXPECT_EQ(powerUpsDropped(), 0) << "power-ups only in the boss rush";
}

TEST_F(BossPlaneTest, BossRushDropsAPowerUpEveryTenSecondsAtTheBossAlsoWhileItDies) {
    data()->setPlayMode(kModeBoss);
    recordEvents({"boss"});
    BossPlane* boss = fightingBoss();
    ASSERT_NE(boss, nullptr);
    // The clock starts with the fight, not with the launch: 10 s are 600 frames counted from here,
    // and the entry adds nothing.
    const int frames = stepUntil([] { return powerUpsDropped() > 0; }, 700);
    EXPECT_NEAR(frames, 600, 2);
    ASSERT_EQ(powerUpsDropped(), 1);
    kite::Node* item = collision()->getEffectHolder()->getChildren().back();
    EXPECT_EQ(item->getPosition(), boss->getPlane()->getPosition());
    EXPECT_EQ(item->getLocalZOrder(), 3);
    // The timer starts again from zero at the drop. One frame is about 0.017 s, so it may have run
    // for one frame at most.
    EXPECT_LT(boss->getPowerItemTimer(), 0.02f);

    // Nine seconds on, the boss is killed: the next power-up drops during its death.
    harness().step(540);
    EXPECT_EQ(powerUpsDropped(), 1);
    kill(boss);
    EXPECT_EQ(powerUpsDropped(), 1) << "the clock stands still while the boss changes form";
    // The limit below 100 shows that the 9 s gathered in the fight still count. A timer reset by
    // the kill would need 600 frames.
    const int dying = stepUntil([] { return powerUpsDropped() > 1; }, 200);
    EXPECT_LT(dying, 100);
    EXPECT_TRUE(boss->getKillState());
    EXPECT_TRUE(events().empty());
    // The next boss is called at the end of the death and not by the killing hit, as the empty
    // list just before shows.
    stepUntil([&] { return !events().empty(); }, BossDeath::kFinalFrame);
    EXPECT_EQ(events(), std::vector<std::string>{"boss"}) << "the end of the death calls the next boss";
    EXPECT_TRUE(bossesIn(m_container).empty());
}

// ---- Set-up failures and the campaign's call ------------------------------------------------

TEST_F(BossPlaneTest, UnknownBossOrFormsBuildNothing) {
    const int empty = addBoss([](BossAttributes& boss) { boss.plane_id.clear(); });
    // The first form is unknown and the second valid, so a good second form does not rescue the
    // boss.
    const int unknownForm = addBoss([](BossAttributes& boss) { boss.plane_id = {100000, 1}; });
    struct Case {
        int id;
        const char* logged;
    };
    // Ids count from 1, so 0 lies below the first record and the size plus 1 lies just past the
    // last.
    const Case cases[] = {
        {0, "config/BossPlane.json has no boss 0"},
        {static_cast<int>(g_bossAttributes.size()) + 1, "config/BossPlane.json has no boss"},
        {empty, "\"plane_id\" is empty"},
        {unknownForm, "\"plane_id\"[0] names no record of config/EnemyPlane.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Cleared for each case, so that a message from an earlier case cannot satisfy this one.
        logs().clear();
        EXPECT_EQ(launch(c.id), nullptr);
        EXPECT_TRUE(logs().contains(c.logged));
    }
    // A failed launch must leave nothing half done: no boss in the container, none waiting for the
    // collision lists and no flag saying that a boss exists.
    EXPECT_TRUE(bossesIn(m_container).empty());
    EXPECT_TRUE(collision()->getBossPlanes().getPendingAdd().empty());
    EXPECT_FALSE(data()->getBossExist());
}

TEST_F(BossPlaneTest, CampaignSchedulerCallsItsLevelsBossOnceTheListIsDone) {
    const int level = addTollgate({addEmptyEntry()}, {1000});
    // The boss has to be written into the new level before the manager is given that level.
    g_tollgate.back().boss_id = 3;
    EnemyManager* manager = EnemyManager::create();
    ASSERT_NE(manager, nullptr);
    manager->setTollgate(level);
    // The manager's clock runs once it is in the scene, so the wait below would time out without
    // this.
    m_scene->addChild(manager, GameScene::kWaveSchedulerZ);
    stepUntil([manager] { return manager->isBossCalled(); }, 200);
    const std::vector<BossPlane*> bosses = bossesIn(manager->getContainer());
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0]->getAttributes().id, 3);
    EXPECT_EQ(bosses[0]->getLocalZOrder(), WaveScheduler::kFormationZ);
    // The boss is still waiting to be added to the collision list at this point, so the pending
    // entries are where it can be found.
    ASSERT_EQ(collision()->getBossPlanes().getPendingAdd().size(), 1u);
    EXPECT_EQ(collision()->getBossPlanes().getPendingAdd().front(), bosses[0]);
    const BossRecord* record = BossRecord::find(manager->getContainer());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getCalled(), 1);
    // The form a boss starts with counts as reached as soon as it is called.
    EXPECT_EQ(record->getFormsReached(), 1);
    // 10 s outlast the whole entry of 6.5 s, so a scheduler that called again would be caught.
    harness().step(600);
    EXPECT_EQ(bossesIn(manager->getContainer()).size(), 1u) << "one boss per level";
}

TEST_F(BossPlaneTest, RecordFollowsTheFormsAndTheKill) {
    BossPlane* boss = fightingBoss();
    ASSERT_NE(boss, nullptr);
    const BossRecord* record = BossRecord::find(m_container);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getFormsReached(), 1);
    reachSecondForm(boss);
    EXPECT_EQ(record->getFormsReached(), 2);
    // A change of form must not be counted as a kill, and the kill frame keeps its marker value
    // until there is one.
    EXPECT_EQ(record->getKilled(), 0);
    EXPECT_EQ(record->getKillFrame(), BossRecord::kNoKill);
    kill(boss);
    EXPECT_EQ(record->getKilled(), 1);
    // The record takes the frame of the killing hit, not that of the end of the death, which comes
    // later.
    EXPECT_EQ(record->getKillFrame(), static_cast<long long>(harness().frame()));
}

// ---- The packaged boss scenes ---------------------------------------------------------------

#ifdef SKYRAID_BUILT_ASSETS_DIR
class PackagedBossArtTest : public HeroTest {
protected:
    // Scene files are cached after the first read, so the cache is emptied once the search path is
    // added. Otherwise a scene read before could hide the packaged one.
    void SetUp() override {
        HeroTest::SetUp();
        kite::FileUtils::getInstance()->addSearchPath(SKYRAID_BUILT_ASSETS_DIR "/");
        kite::SceneReader::purgeCache();
        m_scene = runBareScene();
    }
};

TEST_F(PackagedBossArtTest, EveryBossShowsItsSceneWithATransformationAndBothBars) {
    // Walks the loaded table itself, so a boss added to it is covered without a change here.
    for (const BossAttributes& record : g_bossAttributes) {
        SCOPED_TRACE(record.id);
        logs().clear();
        // The boss is created directly and plays no warning or entry. The bars normally appear
        // after the entry, so initHPBar() has to be called by hand further down.
        BossPlane* boss = BossPlane::create(record.id);
        ASSERT_NE(boss, nullptr);
        m_scene->addChild(boss);
        EXPECT_GT(boss->getBossNode()->getChildrenCount(), 1u) << "the boss scene loads";
        ASSERT_NE(boss->getTimeline(), nullptr);
        EXPECT_GT(boss->getTimeline()->getDuration(), 0) << "a change of form to play";
        boss->initHPBar();
        EXPECT_NE(boss->getBar(0), nullptr);
        EXPECT_NE(boss->getBar(1), nullptr);
        // A missing image or scene may be logged without stopping the set-up, so a log line that
        // names the boss folder counts as a failure.
        for (const std::string& line : logs().lines())
            EXPECT_EQ(line.find("fighters/boss"), std::string::npos) << line;
        boss->removeFromParentAndCleanup(true);
    }
}
#endif

} // namespace
