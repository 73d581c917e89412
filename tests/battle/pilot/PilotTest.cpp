// The automatic pilot: its judgement on small views (dodge, column, item), its hands (one touch
// begun on a hero that takes touches, moved every frame, nothing but touches), and its flying
// in a scripted field of aimed bullets and in whole battles.
#include "battle/pilot/Pilot.h"

#include "battle/HeroFixture.h"
#include "battle/PilotedBattle.h"
#include "battle/bullets/BulletContainer.h"
#include "battle/pilot/PilotBrain.h"
#include "ui/GameApp.h"

#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Touch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

kite::EventDispatcher* dispatcher() {
    return kite::Director::getInstance()->getEventDispatcher();
}

// ---- Judgement --------------------------------------------------------------------------

PilotView emptyView(const kite::Vec2& hero) {
    PilotView view;
    view.screen = kite::Size(480, 800);
    view.hero = hero;
    return view;
}

// Flies the brain alone for `frames` frames: the hero moves by each decision (kept on the
// screen), bullets and planes by their velocities. Returns the closest a bullet came.
float flyBrain(PilotView& view, int frames, const std::function<void(PilotView&)>& eachFrame = nullptr) {
    PilotBrain brain;
    float closest = 1e9f;
    for (int frame = 0; frame < frames; ++frame) {
        const kite::Vec2 step = brain.decide(view);
        EXPECT_LE(step.length(), PilotBrain::kMaxStep + 1e-3f);
        view.hero = view.hero + step;
        view.hero.x = std::clamp(view.hero.x, 0.0f, view.screen.width);
        view.hero.y = std::clamp(view.hero.y, 0.0f, view.screen.height);
        for (PilotView::Mover& bullet : view.bullets) {
            bullet.position = bullet.position + bullet.velocity;
            closest = std::min(closest, bullet.position.distance(view.hero));
        }
        for (PilotView::Body& plane : view.planes)
            plane.box.origin = plane.box.origin + plane.velocity;
        if (eachFrame)
            eachFrame(view);
    }
    return closest;
}

TEST(PilotBrainTest, StepsOutOfTheWayOfBulletsComingAtTheHero) {
    const struct {
        const char* name;
        kite::Vec2 from;
        kite::Vec2 velocity;
    } cases[] = {
        {"straight down", {240, 320}, {0, -5}},
        {"fast and close", {240, 250}, {0, -8}},
        {"from the side", {100, 200}, {6, 0}},
        {"diagonal", {120, 330}, {3, -3.25f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PilotView view = emptyView(kite::Vec2(240, 200));
        view.bullets.push_back({c.from, c.velocity});
        EXPECT_GT(flyBrain(view, 60), PilotBrain::kHitRadius);
    }
}

TEST(PilotBrainTest, SlipsThroughARowOfBulletsWithAGap) {
    PilotView view = emptyView(kite::Vec2(100, 200));
    // A wall coming down with one gap at x = 340.
    for (float x = 0; x <= 480; x += 30)
        if (std::fabs(x - 330) > 40)
            view.bullets.push_back({{x, 500}, {0, -4}});
    EXPECT_GT(flyBrain(view, 100), PilotBrain::kHitRadius);
}

TEST(PilotBrainTest, FliesUnderTheNearestEnemyColumnAndKeepsBelowIt) {
    PilotView view = emptyView(kite::Vec2(240, 200));
    view.planes.push_back({kite::Rect(100, 600, 64, 64), {}});
    view.planes.push_back({kite::Rect(400, 650, 64, 64), {}});
    // Not on the screen yet: no target.
    view.planes.push_back({kite::Rect(230, 900, 64, 64), {}});
    flyBrain(view, 120);
    EXPECT_NEAR(view.hero.x, 132, 2);
    EXPECT_NEAR(view.hero.y, 160, 2);
}

TEST(PilotBrainTest, NeverRamsAPlaneThatDivesAtIt) {
    PilotView view = emptyView(kite::Vec2(240, 200));
    view.planes.push_back({kite::Rect(208, 700, 64, 64), {0, -6}});
    bool rammed = false;
    flyBrain(view, 150, [&](PilotView& v) {
        const kite::Rect& box = v.planes.front().box;
        const kite::Rect hero(v.hero.x - 25, v.hero.y - 25, 50, 50);
        rammed = rammed || box.intersectsRect(hero);
    });
    EXPECT_FALSE(rammed);
}

TEST(PilotBrainTest, CollectsAnItemBeforeAnythingElse) {
    PilotView view = emptyView(kite::Vec2(240, 200));
    view.planes.push_back({kite::Rect(100, 600, 64, 64), {}});
    view.items.push_back({400, 300});
    flyBrain(view, 60);
    EXPECT_LT(view.hero.distance(kite::Vec2(400, 300)), 10);
}

// ---- Hands and flying ---------------------------------------------------------------------

class PilotTest : public HeroTest {
protected:
    // Counts every phase of every touch, and lets the touch go on to the hero.
    struct TouchWatch {
        int began = 0;
        int moved = 0;
        int ended = 0;
        kite::EventListenerTouchOneByOne* listener = nullptr;
    };
    void watchTouches(TouchWatch& watch) {
        watch.listener = kite::EventListenerTouchOneByOne::create();
        watch.listener->setSwallowTouches(false);
        watch.listener->onTouchBegan = [&watch](kite::Touch* touch, kite::Event*) {
            EXPECT_EQ(touch->getID(), Pilot::kTouchId);
            ++watch.began;
            return true;
        };
        watch.listener->onTouchMoved = [&watch](kite::Touch*, kite::Event*) { ++watch.moved; };
        watch.listener->onTouchEnded = [&watch](kite::Touch*, kite::Event*) { ++watch.ended; };
        dispatcher()->addEventListenerWithFixedPriority(watch.listener, -1);
    }

    // Turrets along the top that fire single bullets aimed at the hero every `intervalMs`.
    void addAimedTurrets(const std::vector<float>& xs, int intervalMs) {
        BulletAttributes bullet;
        bullet.image = "bullet/not_drawn.png";
        bullet.power = 10;
        bullet.trace = 1;
        const int bulletId = addRecord(g_bulletAttributes, bullet);
        BulletForm_Line line;
        line.bullet_count = 1;
        line.max_velocity = 720; // 5 units per frame on an 800 high screen.
        line.angle = 270;
        BulletFormation formation;
        formation.bullet_id = bulletId;
        formation.formation_type = 1;
        formation.formation_id = addRecord(g_bulletForm_Line, line);
        PlaneAttributes set;
        set.image = "fighters/test_missing.png";
        set.HP = 100;
        set.type = kPlaneSmall;
        set.bullet_formation_id = {addRecord(g_bulletFormation, formation)};
        set.shoot_interval = {intervalMs};
        set.shoot_delay = {0};
        const int setId = addRecord(g_planeAttributes, set);
        for (size_t i = 0; i < xs.size(); ++i) {
            EnemyPlane* turret = EnemyPlane::create(0);
            turret->setPlaneAttributes(setId, kEntityEnemy);
            turret->setPlanePos(kite::Vec2(xs[i], 720.0f - 40.0f * static_cast<float>(i % 2)));
            m_scene->addChild(turret, GameScene::kWaveSchedulerZ);
        }
    }

    // Steps `frames` frames and counts enemy bullets that come within 20 units of the hero
    // (each one counts once and is taken away), as the collision pass would.
    int countHits(HeroPlane* hero, int frames) {
        int hits = 0;
        for (int frame = 0; frame < frames; ++frame) {
            harness().step();
            const kite::Vec2 h = hero->getPlane()->getPosition();
            std::vector<std::pair<BulletContainer*, Bullet*>> struck;
            for (kite::Node* container : m_scene->getChildByTag(GameScene::kBulletNodeTag)->getChildren())
                for (kite::Node* bullet : container->getChildren())
                    if (bullet->getPosition().distanceSquared(h) < 400)
                        struck.emplace_back(static_cast<BulletContainer*>(container),
                                            static_cast<Bullet*>(bullet));
            for (const auto& [container, bullet] : struck)
                container->land(bullet);
            hits += static_cast<int>(struck.size());
        }
        return hits;
    }

    struct FieldRun {
        int hits = 0;
        kite::Vec2 heroEnd;
    };
    FieldRun flyAimedField(bool piloted) {
        start(kite::Size(480, 800), 1);
        HeroPlane* hero = flownInHero();
        addAimedTurrets({60, 170, 310, 420}, 600);
        kite::RefPtr<Pilot> pilot;
        if (piloted) {
            pilot = Pilot::create();
            pilot->engage();
        }
        FieldRun run;
        run.hits = countHits(hero, 1500);
        run.heroEnd = hero->getPlane()->getPosition();
        return run;
    }
};

TEST_F(PilotTest, GripsOnceTheHeroTakesTouchesThenMovesEveryFrame) {
    m_scene = runBareScene();
    TouchWatch watch;
    watchTouches(watch);
    kite::RefPtr<Pilot> pilot = Pilot::create();
    pilot->engage();
    HeroPlane* hero = addHero(m_scene);
    // Flying in: nothing to hold yet.
    harness().step(40);
    EXPECT_EQ(watch.began, 0);
    EXPECT_FALSE(pilot->isTouching());
    harness().step(30);
    EXPECT_EQ(watch.began, 1);
    const int movedBefore = watch.moved;
    harness().step(30);
    EXPECT_EQ(watch.began, 1);
    EXPECT_EQ(watch.moved - movedBefore, 30);
    EXPECT_EQ(pilot->getTouchesBegun(), 1);
    // It heads for the middle of the lower screen, through the drag.
    EXPECT_LT(hero->getPlane()->getPositionY(), 200);

    // A won level: the hero stops taking touches and the pilot lets go.
    hero->win();
    harness().step(70);
    EXPECT_FALSE(pilot->isTouching());
    EXPECT_EQ(watch.ended, 1);
    pilot->disengage();
}

TEST_F(PilotTest, MovesTheHeroOnlyThroughTouches) {
    HeroPlane* hero = flownInHero();
    kite::RefPtr<Pilot> pilot = Pilot::create();
    pilot->engage();
    harness().step(5);
    ASSERT_TRUE(pilot->isTouching());

    // With touches reaching nobody, the pilot cannot move the plane.
    dispatcher()->setEnabled(false);
    hero->setAllPosition(kite::Vec2(60, 500));
    harness().step(30);
    EXPECT_EQ(hero->getPlane()->getPosition(), kite::Vec2(60, 500));

    dispatcher()->setEnabled(true);
    harness().step(60);
    EXPECT_GT(hero->getPlane()->getPosition().distance(kite::Vec2(60, 500)), 100);

    pilot->disengage();
    EXPECT_FALSE(pilot->isTouching());
    const kite::Vec2 left = hero->getPlane()->getPosition();
    harness().step(30);
    EXPECT_EQ(hero->getPlane()->getPosition(), left);
}

TEST_F(PilotTest, LetsGoWhileTheBattleIsCoveredAndGripsAgainAfter) {
    GameScene* battle = runScene(GameScene::create());
    kite::RefPtr<Pilot> pilot = Pilot::create();
    pilot->engage();
    harness().step(70);
    EXPECT_TRUE(pilot->isTouching());
    // A pause or lose screen in front: the battle stands still and the finger is lifted.
    kite::Director::getInstance()->pushScene(kite::Scene::create());
    harness().step(2);
    EXPECT_FALSE(pilot->isTouching());
    kite::Director::getInstance()->popScene();
    harness().step(2);
    EXPECT_TRUE(pilot->isTouching());
    EXPECT_EQ(pilot->getTouchesBegun(), 2);

    // A hero that died (the collision pass removes it) is not flown.
    HeroPlane::getInstance()->removeFromParentAndCleanup(true);
    harness().step(2);
    EXPECT_FALSE(pilot->isTouching());
    (void)battle;
}

TEST_F(PilotTest, APilotedHeroTakesFarFewerAimedBulletsThanAStillOne) {
    const FieldRun still = flyAimedField(false);
    const FieldRun piloted = flyAimedField(true);
    EXPECT_GT(still.hits, 60) << "the field must threaten a still hero";
    EXPECT_LT(piloted.hits * 5, still.hits) << "piloted " << piloted.hits << ", still " << still.hits;
    EXPECT_EQ(still.heroEnd, kite::Vec2(240, 200));

    // The same field flies the same way again.
    const FieldRun again = flyAimedField(true);
    EXPECT_EQ(again.hits, piloted.hits);
    EXPECT_EQ(again.heroEnd, piloted.heroEnd);
}

TEST_F(PilotTest, PressesTheBombInACrowdOfBullets) {
    data()->addBomb(3);
    // The HUD's buttons come from its layout, whose pictures only the built assets hold.
    kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_BUILT_ASSETS_DIR);
    runScene(GameScene::create());
    m_scene = kite::Director::getInstance()->getRunningScene();
    kite::RefPtr<Pilot> pilot = Pilot::create();
    pilot->engage();
    harness().step(90); // The hero has flown in; the HUD's start cool-down is over.
    const int bombs = data()->getBomb();
    ASSERT_GT(bombs, 0);
    // A wall of fast aimed fire: more bullets close to the hero than dodging can clear.
    addAimedTurrets({40, 80, 120, 160, 200, 240, 280, 320, 360, 400, 440}, 150);
    harness().step(240);
    EXPECT_GE(pilot->getBombsPressed(), 1);
    EXPECT_LT(data()->getBomb(), bombs) << "the press went through the HUD's own button";
    EXPECT_LE(pilot->getBombsPressed(), 1) << "one bomb per cool-down";
}

TEST(PilotBattleTest, AutoplayLetsThePilotFlyTheBattleTheHostStartsAt) {
    for (bool autoplay : {false, true}) {
        SCOPED_TRACE(autoplay);
        kite::testing::HarnessOptions options;
        options.assetsRoot = SKYRAID_ASSETS_DIR;
        kite::testing::Harness harness(options);
        kite::setLogToStderr(false);
        DataManager::purge();
        {
            GameApp app;
            app.setStartSceneName("battle:1");
            app.setAutoplay(autoplay);
            ASSERT_TRUE(app.applicationDidFinishLaunching());
            harness.step(150);
            const kite::Vec2 flownIn(g_visibleSize.width / 2, g_visibleSize.height / 4);
            EXPECT_EQ(HeroPlane::getInstance()->getPlane()->getPosition() != flownIn, autoplay);
        }
        HeroPlane::purge();
        DataManager::purge();
        kite::setLogToStderr(true);
    }
    resetGlobalSizes();
}

TEST(PilotBattleTest, APilotedCampaignBattleHoldsTheHeroAndReplaysExactly) {
    const PilotedResult still = runBattleFlownBy(false, "battle:1", 7, 1200);
    const PilotedResult piloted = runBattleFlownBy(true, "battle:1", 7, 1200);
    EXPECT_EQ(still.touchesBegun, 0);
    EXPECT_GE(piloted.touchesBegun, 1);
    // It holds the hero from the end of the fly-in to the last frame.
    EXPECT_GT(piloted.touchMoves, 1100);
    EXPECT_NE(piloted.heroEnd, still.heroEnd);
    EXPECT_NE(piloted.report.find("\"hero\""), std::string::npos);

    const PilotedResult again = runBattleFlownBy(true, "battle:1", 7, 1200);
    EXPECT_EQ(again.report, piloted.report);
    EXPECT_EQ(again.heroEnd, piloted.heroEnd);
    EXPECT_EQ(again.touchMoves, piloted.touchMoves);
}

} // namespace
