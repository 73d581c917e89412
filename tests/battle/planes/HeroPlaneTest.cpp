// The hero plane: the relative drag and its clamp, the wingmen beside it, power levels and the
// crazy mode, health in truncated percent with the danger overlay, the signs of a hit, birth,
// the fly-out, the pick-up animations and the battle record.
#include "battle/planes/HeroPlane.h"

#include "battle/HeroFixture.h"
#include "battle/scene/BattleLauncher.h"
#include "battle/scene/GameScene.h"

#include "kite/AudioEngine.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/RunReport.h"

#include <string>

namespace {

kite::EventDispatcher* dispatcher() {
    return kite::Director::getInstance()->getEventDispatcher();
}

// The hero hears power-ups as an event and is not called directly, so it must already be listening
// when this runs. The tests read the new level right after the call with no frame in between, so
// they also rely on the event being handled during the dispatch.
void powerUp(int times = 1) {
    for (int i = 0; i < times; ++i)
        dispatcher()->dispatchCustomEvent("power_up");
}

// Counts the recorded effect starts for exactly this file name. Each comparison adds 0 or 1 to the
// sum, so a sound that was played twice counts twice.
int soundsPlayed(const std::string& file) {
    int n = 0;
    for (const kite::AudioCall& call : kite::AudioEngine::getInstance()->getRecordedCalls())
        n += call.what == "playEffect" && call.file == file;
    return n;
}

class HeroPlaneTest : public HeroTest {};

// ---- Set-up and drag ------------------------------------------------------------------------

TEST_F(HeroPlaneTest, FliesInAQuarterOfTheScreenAndTakesTouchesOnlyAfterwards) {
    m_scene = runBareScene();
    HeroPlane* hero = addHero(m_scene);
    kite::Node* plane = hero->getPlane();
    EXPECT_EQ(plane->getPosition(), kite::Vec2(240, 0));
    EXPECT_EQ(plane->getLocalZOrder(), HeroPlane::kPlaneZ);

    // A drag during the fly-in moves nothing: the plane only follows its fly-in.
    harness().step(10);
    // No frame runs between this reading and the check after the move, so the fly-in cannot change
    // the height meanwhile. Any difference would have to come from the touch.
    const float yBefore = plane->getPositionY();
    harness().touchDown(kite::Vec2(100, 100));
    harness().touchMove(kite::Vec2(160, 100));
    EXPECT_EQ(plane->getPosition(), kite::Vec2(240, yBefore));
    harness().touchUp(kite::Vec2(160, 100));
    EXPECT_FALSE(hero->isTouchBound());

    // The fly-in rises from the bottom edge to a quarter of the 800-high screen: 800 / 4 = 200.
    // The drag is bound once the plane has arrived, and the ignored touch has left no shift in x.
    harness().step(kFlyInFrames);
    EXPECT_TRUE(hero->isTouchBound());
    EXPECT_EQ(plane->getPosition(), kite::Vec2(240, 200));
}

// Each move adds the finger's step since the previous move to the plane's clamped position.
// Overshoot past an edge is therefore forgotten: after the plane stops at (180, 0), a finger step
// of (80, 100) gives (260, 100) at once. Measured from the touch-down point instead, the finger
// would be 700 units to the left and the plane would still stick to the left edge.
TEST_F(HeroPlaneTest, DragFollowsTheFingersMovementAndStopsAtTheScreenEdges) {
    HeroPlane* hero = flownInHero();
    kite::Node* plane = hero->getPlane();
    struct Move {
        kite::Vec2 finger;
        kite::Vec2 plane;
    };
    // The finger goes down far from the plane: only its movement counts.
    harness().touchDown(kite::Vec2(60, 600));
    EXPECT_EQ(plane->getPosition(), kite::Vec2(240, 200));
    const Move moves[] = {
        {{90, 580}, {270, 180}},    // Relative, not to the finger.
        {{90, 580}, {270, 180}},    // A move that does not move leaves the plane.
        {{900, 580}, {480, 180}},   // Right edge.
        {{-900, 580}, {0, 180}},    // Left edge.
        {{-720, 5000}, {180, 800}}, // Top edge.
        {{-720, -9000}, {180, 0}},  // Bottom edge, between the HUD's corner buttons.
        {{-640, -8900}, {260, 100}},
    };
    for (const Move& move : moves) {
        harness().touchMove(move.finger);
        EXPECT_EQ(plane->getPosition(), move.plane) << move.finger.x << ", " << move.finger.y;
    }
    harness().touchUp(kite::Vec2(-640, -8900));
    EXPECT_EQ(plane->getPosition(), kite::Vec2(260, 100));
}

TEST_F(HeroPlaneTest, DragKeepsThePlaneOffTheShieldAndBombButtonsInTheBottomCorners) {
    HeroPlane* hero = flownInHero();
    kite::Node* plane = hero->getPlane();
    // The drag is a movement and not a target, so the expected position is the start plus the
    // drag, after the clamps of the screen and the buttons.
    struct Case {
        const char* name;
        kite::Vec2 from;
        kite::Vec2 drag;
        kite::Vec2 plane;
    };
    // The buttons are 98 units square from the bottom corners of a 480-wide playfield.
    const Case cases[] = {
        {"down onto the shield button rests on its top", {50, 300}, {0, -500}, {50, 98}},
        {"down onto the bomb button rests on its top", {430, 300}, {0, -500}, {430, 98}},
        {"down to just above a button is free", {50, 300}, {0, -201}, {50, 99}},
        {"down between the buttons reaches the bottom edge", {240, 300}, {0, -500}, {240, 0}},
        {"left along the bottom stops at the shield's side", {240, 40}, {-500, 0}, {98, 40}},
        {"right along the bottom stops at the bomb's side", {240, 40}, {500, 0}, {382, 40}},
        {"from the bottom, slanting into a corner, stops at its side", {150, 50}, {-100, -20}, {98, 30}},
        {"from above, slanting past the screen's corner, rests on top", {150, 150}, {-200, -200}, {0, 98}},
        {"beside a button above its top is free", {240, 120}, {-240, 0}, {0, 120}},
    };
    for (const Case& c : cases) {
        // Places the plane directly, so no case depends on where the last one ended. The finger
        // starts at the same point each time, which works because only its movement counts.
        hero->setAllPosition(c.from);
        harness().touchDown(kite::Vec2(240, 400));
        harness().touchMove(kite::Vec2(240, 400) + c.drag);
        EXPECT_EQ(plane->getPosition(), c.plane) << c.name;
        harness().touchUp(kite::Vec2(240, 400) + c.drag);
    }
}

TEST_F(HeroPlaneTest, WingmenFlyBesideThePlaneAndFollowTheDrag) {
    HeroPlane* hero = flownInHero(1);
    const auto& wings = hero->getWingAttributes();
    ASSERT_EQ(wings.size(), 2u);
    ASSERT_EQ(hero->getWingmen().size(), 2u);
    // Compares each wingman's picture with the plane's expected position plus the offset from the
    // attributes. The list order has to match the attributes, because both are read with the same
    // index.
    auto expectBeside = [&](const kite::Vec2& p) {
        for (size_t i = 0; i < wings.size(); ++i) {
            EnemyPlane* wingman = hero->getWingmen().at(i);
            EXPECT_EQ(wingman->getPlane()->getPosition(), p + wings[i].pos) << "wingman " << i;
        }
    };
    expectBeside(kite::Vec2(240, 200));
    for (size_t i = 0; i < wings.size(); ++i) {
        EnemyPlane* wingman = hero->getWingmen().at(i);
        EXPECT_EQ(wingman->getParent(), hero->getWingContainer());
        EXPECT_EQ(wingman->getTag(), static_cast<int>(i));
        // The picture is mirrored on the right side only.
        EXPECT_EQ(wingman->getPlane()->isFlippedX(), wings[i].pos.x > 0);
    }
    // The finger moves by (-40, 50), which takes the plane from (240, 200) to (200, 250).
    harness().touchDown(kite::Vec2(240, 400));
    harness().touchMove(kite::Vec2(200, 450));
    expectBeside(kite::Vec2(200, 250));
    // Clamped: the wingmen stay beside the plane even when it stops at the edge.
    harness().touchMove(kite::Vec2(-500, 450));
    expectBeside(kite::Vec2(0, 250));
}

// The box is centred on the plane and reaches 25 units each way, so a plane at (100, 300) gives a
// lower left corner of (75, 275).
TEST_F(HeroPlaneTest, TheBoxIsFiftySquareAroundThePlane) {
    HeroPlane* hero = flownInHero();
    hero->setAllPosition(kite::Vec2(100, 300));
    EXPECT_EQ(hero->getBBox(), kite::Rect(75, 275, 50, 50));
}

// An unknown id must not leave the hero without a picture, since other code reads getPlane(). With
// no table row there are no levels to climb, so the power-up is ignored and the level stays 0, and
// the frames that follow must run without wingmen.
TEST_F(HeroPlaneTest, AHeroThatIsNotInTheTableIsReportedAndStaysABarePlane) {
    m_scene = runBareScene();
    HeroPlane* hero = addHero(m_scene, 99);
    EXPECT_TRUE(logs().contains("config/HeroPlane.json has no hero 99"));
    ASSERT_NE(hero->getPlane(), nullptr);
    powerUp();
    harness().step(kFlyInFrames);
    EXPECT_EQ(hero->getPowerLevel(), 0);
    EXPECT_TRUE(hero->getWingmen().empty());
}

// ---- Power levels and the crazy mode --------------------------------------------------------

TEST_F(HeroPlaneTest, PowerUpsStepUpALevelAndOnlyTheCurrentLevelsGunsFire) {
    HeroPlane* hero = flownInHero(1);
    harness().step(10); // The guns start 1 s after birth.
    const std::vector<int>& planeIds = hero->getAttributes().plane_id;
    const int last = static_cast<int>(planeIds.size()) - 1;
    // The loop below covers the levels between the first and the top one. With fewer than three
    // levels it would not run at all and the test would pass without checking anything.
    ASSERT_GE(last, 2);
    for (int level = 1; level < last; ++level) {
        powerUp();
        EXPECT_EQ(hero->getPowerLevel(), level);
        EXPECT_EQ(hero->getWeaponSet().id, planeIds[static_cast<size_t>(level)]);
        EXPECT_FALSE(hero->isCrazy());
        // Looks at the lower levels as well, because their guns are kept after a level up and have
        // to be silenced. Guns left running would fire together with the new ones.
        for (int other = 0; other <= level; ++other)
            for (BulletType* gun : gunsOfLevel(hero, other)) {
                ASSERT_NE(gun, nullptr) << "level " << other;
                EXPECT_EQ(isFiring(gun), other == level) << "level " << other << " at " << level;
            }
    }
    // Each level up played the pick-up animation and sound.
    EXPECT_EQ(soundsPlayed("sound/powerup.ogg"), last - 1);
    EXPECT_NE(hero->getPlane()->getChildByTag(HeroPlane::kPowerEffectTag), nullptr);
    // The effect lasts one second, so 61 frames are just enough to see it removed from the plane.
    harness().step(61);
    EXPECT_EQ(hero->getPlane()->getChildByTag(HeroPlane::kPowerEffectTag), nullptr);
}

TEST_F(HeroPlaneTest, WingmenChangeGunsWithTheHerosLevel) {
    HeroPlane* hero = flownInHero(1);
    const auto& wings = hero->getWingAttributes();
    // Two power-ups lead from level 0 to level 2. The same number indexes each wingman's own list
    // of plane ids, so hero and wingmen change together.
    powerUp(2);
    for (size_t i = 0; i < wings.size(); ++i)
        EXPECT_EQ(hero->getWingmen().at(i)->getAttributes().id, wings[i].plane_id[2]) << "wingman " << i;
}

TEST_F(HeroPlaneTest, TheTopLevelStartsTheCrazyModeForItsTimeAndThenDropsOneLevel) {
    HeroPlane* hero = flownInHero(1);
    const int last = static_cast<int>(hero->getAttributes().plane_id.size()) - 1;
    const int crazySeconds = data()->getCrazyTime();
    ASSERT_GT(crazySeconds, 0);
    // The hero starts at level 0, so as many power-ups as the last index reach the top exactly.
    // Arriving there starts the crazy mode, and by then the guns of every level have been built.
    powerUp(last);
    EXPECT_TRUE(hero->isCrazy());
    EXPECT_TRUE(hero->areAllLevelsBuilt());
    EXPECT_TRUE(hero->isTransformPlayed());

    // A power-up at the top only plays its effect: the weapon set stays.
    const int topSet = hero->getWeaponSet().id;
    // Taken while the crazy overlay is on the hero, and compared further down when it is on again,
    // so both counts include it. The pick-up effects hang on the plane and not on the hero, so
    // they do not disturb the number.
    const size_t children = hero->getChildrenCount();
    powerUp();
    EXPECT_EQ(hero->getPowerLevel(), last);
    EXPECT_EQ(hero->getWeaponSet().id, topSet);

    // Checks both sides of the limit: 10 frames before the crazy time ends the mode still runs,
    // and 10 frames after it the hero is one level lower.
    harness().step(crazySeconds * 60 - 10);
    EXPECT_TRUE(hero->isCrazy());
    harness().step(20);
    EXPECT_EQ(hero->getPowerLevel(), last - 1);
    EXPECT_FALSE(hero->isTransformPlayed());
    EXPECT_EQ(hero->getChildByTag(HeroPlane::kCrazyOverlayTag), nullptr);
    for (BulletType* gun : gunsOfLevel(hero, last))
        EXPECT_FALSE(isFiring(gun));
    for (BulletType* gun : gunsOfLevel(hero, last - 1))
        EXPECT_TRUE(isFiring(gun));

    // Every level exists now: the next power-up switches back without building anything.
    powerUp();
    EXPECT_TRUE(hero->isCrazy());
    EXPECT_EQ(hero->getChildrenCount(), children);
    for (BulletType* gun : gunsOfLevel(hero, last))
        EXPECT_TRUE(isFiring(gun));
    // The second crazy mode gets its full time again and also falls by one level, not back to the
    // start.
    harness().step(crazySeconds * 60 + 10);
    EXPECT_EQ(hero->getPowerLevel(), last - 1);
}

TEST_F(HeroPlaneTest, WhileABossWarningRunsPowerUpsRaiseTheLevelButTheHeroStaysSilent) {
    HeroPlane* hero = flownInHero(1);
    // Passes the moment when the guns would start by themselves. Without these frames the silence
    // checked below could simply be the delay after birth.
    harness().step(10);
    hero->setWarning(true);
    powerUp();
    EXPECT_EQ(hero->getPowerLevel(), 1);
    for (int level = 0; level <= 1; ++level)
        for (BulletType* gun : gunsOfLevel(hero, level))
            EXPECT_FALSE(isFiring(gun)) << "level " << level;
    const int last = static_cast<int>(hero->getAttributes().plane_id.size()) - 1;
    // The hero is at level 1 already, so last - 1 further power-ups reach the top. The crazy mode
    // counts as on, but neither the transformation nor the overlay is shown during the warning.
    powerUp(last - 1);
    EXPECT_TRUE(hero->isCrazy());
    EXPECT_FALSE(hero->isTransformPlayed());
    EXPECT_EQ(hero->getChildByTag(HeroPlane::kCrazyOverlayTag), nullptr);
    // The crazy time runs on during the warning, so the level still drops by one. That drop must
    // not wake the guns of the lower level either.
    harness().step(data()->getCrazyTime() * 60 + 10);
    EXPECT_EQ(hero->getPowerLevel(), last - 1);
    for (BulletType* gun : gunsOfLevel(hero, last - 1))
        EXPECT_FALSE(isFiring(gun));
}

// Each hero has its own end frame in a scene of 200 frames. The way into the crazy mode plays from
// 0 to that frame and the way back plays the rest, so for hero 1 these are 0 to 130 and then 130
// to 200. Neither part may loop, or the plane would keep changing shape.
TEST_F(HeroPlaneTest, EachHeroTransformsToItsOwnFrameAndBack) {
    const struct {
        int heroId;
        int endFrame;
    } cases[] = {{1, 130}, {2, 150}, {3, 170}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroId);
        // Starts the game afresh for each hero, so the level, crazy mode and timelines of the
        // previous one cannot leak in. The scenes have to be written again before the hero is
        // made.
        start(kite::Size(480, 800), 1);
        writeHeroScenes(200);
        data()->setHeroIndex(c.heroId);
        HeroPlane* hero = flownInHero(c.heroId);
        EXPECT_EQ(hero->getTransformEndFrame(), c.endFrame);
        powerUp(static_cast<int>(hero->getAttributes().plane_id.size()) - 1);
        kite::ActionTimeline* into = hero->getTransformTimeline();
        ASSERT_NE(into, nullptr);
        EXPECT_EQ(into->getStartFrame(), 0);
        EXPECT_EQ(into->getEndFrame(), c.endFrame);
        EXPECT_FALSE(into->isLooping());
        EXPECT_EQ(into->getTimeSpeed(), 2.0f);
        harness().step(data()->getCrazyTime() * 60 + 10);
        kite::ActionTimeline* back = hero->getTransformTimeline();
        ASSERT_NE(back, nullptr);
        // The way back uses a timeline of its own. Reading the first one again would show the old
        // range of frames.
        EXPECT_NE(back, into);
        EXPECT_EQ(back->getStartFrame(), c.endFrame);
        EXPECT_EQ(back->getEndFrame(), 200);
        EXPECT_FALSE(back->isLooping());
    }
}

TEST_F(HeroPlaneTest, ThePreviewTransformsButNeverEndsTheCrazyModeNorPlaysPickUps) {
    writeHeroScenes(200);
    m_scene = runBareScene();
    // The third argument makes this a preview hero and not a playing one. It takes no touches,
    // shows no shield and stays at the bottom edge even after the time of a fly-in.
    HeroPlane* hero = addHero(m_scene, 2, false);
    harness().step(kFlyInFrames);
    EXPECT_FALSE(hero->isTouchBound());
    EXPECT_FALSE(hero->isShieldShown());
    EXPECT_EQ(hero->getPlane()->getPosition(), kite::Vec2(240, 0));
    const int last = static_cast<int>(hero->getAttributes().plane_id.size()) - 1;
    powerUp(last);
    EXPECT_TRUE(hero->isCrazy());
    EXPECT_TRUE(hero->isTransformPlayed());
    EXPECT_FALSE(hero->areAllLevelsBuilt());
    EXPECT_EQ(hero->getPlane()->getChildByTag(HeroPlane::kPowerEffectTag), nullptr);
    EXPECT_EQ(soundsPlayed("sound/powerup.ogg"), 0);
    // Waits a full second longer than the crazy time. A playing hero would have dropped to last -
    // 1 by now, but the preview stays at the top level.
    harness().step(data()->getCrazyTime() * 60 + 60);
    EXPECT_EQ(hero->getPowerLevel(), last);
}

// ---- Health and damage ----------------------------------------------------------------------

TEST_F(HeroPlaneTest, HealthReadsAsTruncatedPercent) {
    HeroPlane* hero = flownInHero();
    // The percent is whole-number division of what is left by the maximum: 19 x 100 / 1000 gives
    // 1, and 20 x 100 / 1000 gives 2. subHP returns true only when the damage is larger than what
    // was left, so 100 of 100 returns false although the health is 0.
    const struct {
        int maxHp;
        int damage;
        int percent;
        bool ranOut;
    } cases[] = {
        {1000, 981, 1, false},                       // 19 of 1000.
        {1000, 980, 2, false},                       // 20 of 1000.
        {1000, 0, 100, false}, {100, 100, 0, false}, // Exactly used up: held at 0, not "below zero".
        {100, 101, 0, true},   {100, 5000, 0, true},
    };
    for (const auto& c : cases) {
        // setHP sets the maximum as well as the current health, so every case starts from 100
        // percent.
        hero->setHP(c.maxHp);
        EXPECT_EQ(hero->subHP(c.damage), c.ranOut) << c.maxHp << " - " << c.damage;
        EXPECT_EQ(hero->getHP(), c.percent) << c.maxHp << " - " << c.damage;
        EXPECT_GE(hero->getRawHP(), 0);
    }
}

// The three rams take 99 of 100 together, so the loss is measured from full health. If each ram
// took a third of what was left, about 30 would remain. None of them reports that the health ran
// out.
TEST_F(HeroPlaneTest, ThreeRamsLeaveOnePercent) {
    HeroPlane* hero = flownInHero();
    hero->setHP(100);
    for (int ram = 0; ram < 3; ++ram)
        EXPECT_FALSE(hero->subCollideHP());
    EXPECT_EQ(hero->getRawHP(), 1);
    EXPECT_EQ(hero->getHP(), 1);
}

TEST_F(HeroPlaneTest, TheDangerOverlayShowsJustBelowAThirdAndHidesAtIt) {
    HeroPlane* hero = flownInHero();
    ASSERT_NE(hero->getDangerNode(), nullptr);
    EXPECT_FALSE(hero->getDangerNode()->isVisible());
    // The line is drawn on the truncated percent, so the cases sit right at the step from 33 to
    // 32. For a maximum of 850, 281 left is 33.06 and reads as 33, while 280 left is 32.94 and
    // reads as 32.
    const struct {
        int maxHp;
        int leftAfterFirst; // Exactly a third (33 %): still hidden.
    } cases[] = {{100, 33}, {1000, 330}, {850, 281}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxHp);
        hero->setHP(c.maxHp);
        hero->subHP(c.maxHp - c.leftAfterFirst);
        EXPECT_FALSE(hero->isDangerShown());
        EXPECT_FALSE(hero->getDangerNode()->isVisible());
        hero->subHP(1);
        EXPECT_TRUE(hero->isDangerShown());
        EXPECT_TRUE(hero->getDangerNode()->isVisible());
        // A fresh life starts hidden again at the next hit above the line.
        hero->setHP(c.maxHp);
        // A hit of 0 takes no health but still makes the hero decide again whether the overlay is
        // visible.
        hero->subHP(0);
        EXPECT_FALSE(hero->getDangerNode()->isVisible());
    }
}

TEST_F(HeroPlaneTest, EveryHitVibratesShakesTheSkyAndCracksTheGlass) {
    HeroPlane* hero = flownInHero();
    int shakes = 0;
    // The callback writes to a local variable of this test. It has to be removed before the test
    // returns, because the dispatcher lives on and would call into a counter that is gone.
    auto* shake = kite::EventListenerCustom::create("shake", [&](kite::EventCustom*) { ++shakes; });
    dispatcher()->addEventListenerWithFixedPriority(shake, 1);
    logs().clear();
    for (int hit = 0; hit < 3; ++hit)
        hero->subHP(10);
    EXPECT_EQ(logs().count("vibrate 300 ms"), 3u);
    EXPECT_EQ(shakes, 3);
    EXPECT_EQ(hero->getGlassLayer()->getChildrenCount(), 3u);
    // The cracks may appear anywhere on the glass, so only the range can be checked: from 0 up to,
    // but not including, 480 across and 800 up.
    for (kite::Node* crack : hero->getGlassLayer()->getChildren()) {
        EXPECT_GE(crack->getPositionX(), 0.0f);
        EXPECT_LT(crack->getPositionX(), 480.0f);
        EXPECT_GE(crack->getPositionY(), 0.0f);
        EXPECT_LT(crack->getPositionY(), 800.0f);
    }
    // The cracks fade out over 2 s and go.
    harness().step(125);
    EXPECT_EQ(hero->getGlassLayer()->getChildrenCount(), 0u);
    dispatcher()->removeEventListener(shake);
}

// ---- Birth, win and pick-ups ----------------------------------------------------------------

TEST_F(HeroPlaneTest, BirthIsProtectedForTwoSecondsAndTheGunsStartAfterOne) {
    m_scene = runBareScene();
    // The counter rises with every birth, the first one included, so the test compares it with the
    // value before and not with a fixed number.
    const int rebornBefore = data()->getRebornUse();
    HeroPlane* hero = addHero(m_scene);
    EXPECT_EQ(data()->getRebornUse(), rebornBefore + 1);
    EXPECT_EQ(hero->getState(), 1);
    // The steps add up to 50, 70, 110 and 125 frames. The first two lie either side of the guns'
    // start at 60 frames, the last two either side of the end of the protection at 120.
    harness().step(50);
    for (BulletType* gun : gunsOfLevel(hero, 0))
        EXPECT_FALSE(isFiring(gun));
    harness().step(20);
    for (BulletType* gun : gunsOfLevel(hero, 0))
        EXPECT_TRUE(isFiring(gun));
    harness().step(40);
    EXPECT_EQ(hero->getState(), 1);
    harness().step(15);
    EXPECT_EQ(hero->getState(), 0);
}

TEST_F(HeroPlaneTest, ABirthDuringABossWarningStaysSilentAndProtected) {
    m_scene = runBareScene();
    // Builds the hero by hand because the warning has to be set before born() runs. An earlier
    // instance is purged first, so this test gets a hero of its own.
    HeroPlane::purge();
    HeroPlane* hero = HeroPlane::getInstance();
    hero->setAttributes(1, true);
    hero->setWarning(true);
    hero->born();
    m_scene->addChild(hero, GameScene::kHeroZ);
    // Three seconds are longer than both the gun delay and the normal protection, so neither may
    // end by its timer while the warning lasts.
    harness().step(180);
    EXPECT_EQ(hero->getState(), 1);
    for (BulletType* gun : gunsOfLevel(hero, 0))
        EXPECT_FALSE(isFiring(gun));
}

TEST_F(HeroPlaneTest, AWonLevelFliesThePlaneOutAndEndsTheDrag) {
    HeroPlane* hero = flownInHero();
    hero->win();
    // The drag is still bound after 55 frames and gone after 65, so it ends about one second after
    // the win.
    harness().step(55);
    EXPECT_TRUE(hero->isTouchBound());
    harness().step(10);
    EXPECT_FALSE(hero->isTouchBound());
    // This drag would shift the plane 60 units to the right. The fly-out must still end at x =
    // 240, and 200 units above the top edge: 800 + 200 = 1000.
    harness().touchDown(kite::Vec2(240, 400));
    harness().touchMove(kite::Vec2(300, 400));
    harness().step(125);
    EXPECT_EQ(hero->getPlane()->getPosition(), kite::Vec2(240, 1000));
    for (size_t i = 0; i < hero->getWingmen().size(); ++i)
        EXPECT_EQ(hero->getWingmen().at(i)->getPlane()->getPosition(),
                  kite::Vec2(240, 1000) + hero->getWingAttributes()[i].pos);
}

TEST_F(HeroPlaneTest, TheBombPickUpPlaysOnThePlaneForOneSecond) {
    HeroPlane* hero = flownInHero();
    // The effect is a child of the plane, so (0, 80) is relative to it and the effect moves along
    // with a drag. A bomb must not count as a power-up, hence the level check.
    dispatcher()->dispatchCustomEvent("bomb_up");
    kite::Node* effect = hero->getPlane()->getChildByTag(HeroPlane::kBombEffectTag);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getLocalZOrder(), HeroPlane::kPickupEffectZ);
    EXPECT_EQ(effect->getPosition(), kite::Vec2(0, 80));
    EXPECT_EQ(hero->getPowerLevel(), 0);
    harness().step(62);
    EXPECT_EQ(hero->getPlane()->getChildByTag(HeroPlane::kBombEffectTag), nullptr);
}

TEST_F(HeroPlaneTest, GoldGlowsAtMostOnceASecond) {
    HeroPlane* hero = flownInHero();
    // The second call falls into the first glow's second and is dropped, not queued. Only one node
    // is added.
    hero->addGoldEffect();
    hero->addGoldEffect();
    EXPECT_TRUE(hero->isGoldEffectOn());
    EXPECT_EQ(hero->getGoldEffectNode()->getChildrenCount(), 1u);
    harness().step(55);
    hero->addGoldEffect();
    EXPECT_EQ(hero->getGoldEffectNode()->getChildrenCount(), 1u);
    harness().step(10);
    EXPECT_FALSE(hero->isGoldEffectOn());
    // The limit has ended after 65 frames, but the first glow's node is still there. That is why
    // the count is now 2: the time between glows is shorter than the life of a node.
    hero->addGoldEffect();
    EXPECT_EQ(hero->getGoldEffectNode()->getChildrenCount(), 2u);
}

TEST_F(HeroPlaneTest, TheShieldShowsWhenThePlayerHasOne) {
    // Takes away exactly as many shields as the player owns, so the test does not depend on the
    // starting stock.
    data()->addShield(-data()->getShield());
    HeroPlane* withNone = flownInHero();
    EXPECT_FALSE(withNone->isShieldShown());
    data()->addShield(2);
    HeroPlane* withTwo = addHero(m_scene);
    EXPECT_TRUE(withTwo->isShieldShown());
    // Hiding is separate from owning: the player still has two shields while the display is off.
    withTwo->showShield(false);
    EXPECT_FALSE(withTwo->isShieldShown());
}

// ---- The battle's hero --------------------------------------------------------------------

TEST_F(HeroPlaneTest, TheBattleAddsItsHeroAndARevivedOneBelowTheBullets) {
    GameScene* scene = runScene(GameScene::create());
    HeroPlane* first = HeroPlane::getInstance();
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getLocalZOrder(), GameScene::kHeroZ);
    EXPECT_TRUE(first->isInBattle());
    // Entered by hand, since no fight takes place here. The report below must show it although a
    // different hero is in play by then.
    first->noteDeath();

    // Back from the revive screen: a fresh hero at z 3, counted as a rebirth.
    data()->setBornState(true);
    // Pushing a scene leaves the battle on the stack, and popping returns to the same object. A
    // step after each call lets the director carry out the change; it is the return that makes the
    // battle add the fresh hero and clear the born state.
    kite::Director::getInstance()->pushScene(kite::Scene::create());
    harness().step();
    kite::Director::getInstance()->popScene();
    harness().step();
    HeroPlane* revived = HeroPlane::getInstance();
    EXPECT_NE(revived, first);
    EXPECT_EQ(revived->getParent(), scene);
    EXPECT_EQ(revived->getLocalZOrder(), GameScene::kRebornHeroZ);
    EXPECT_FALSE(data()->getBornState());

    // The hero part mixes two sources: health and level belong to the revived hero, which is
    // fresh, while deaths and rebirths cover the whole battle.
    kite::RunReport report;
    describeBattle(report);
    const std::string json = report.toJson();
    EXPECT_NE(json.find("\"hero\""), std::string::npos) << json;
    for (const char* key : {"\"hp\": 100", "\"power_level\": 0", "\"deaths\": 1", "\"rebirths\": 1"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    EXPECT_NE(json.find("\"lives\": " + std::to_string(data()->getLife())), std::string::npos) << json;

    // A new battle starts a new record.
    runScene(GameScene::create());
    EXPECT_EQ(HeroPlane::getInstance()->getDeathCount(), 0);
    EXPECT_EQ(HeroPlane::getInstance()->getRebirthCount(), 0);
}

} // namespace
