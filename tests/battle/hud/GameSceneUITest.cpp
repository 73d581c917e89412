// The battle HUD: its layout, counters that follow the game data, the touch areas of its
// controls, the cool-downs, each hero's bomb, the stills behind the pause and tutorial
// scenes, the boss warning, and its place in the three battle scenes.
#include "battle/hud/GameSceneUI.h"
#include "ui/GuideLayer.h"
#include "ui/PauseScene.h"

#include "battle/BattlefieldFixture.h"
#include "battle/art/Effect.h"
#include "battle/art/EffectManager.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/BossGameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "bulletType/BulletType.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/FileUtils.h"
#include "kite/GLES2Backend.h"
#include "kite/HeadlessGL.h"
#include "kite/ProgressTimer.h"
#include "kite/Renderer.h"
#include "kite/SceneReader.h"
#include "kite/ui/Button.h"
#include "kite/ui/Helper.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextBMFont.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kReadyFrames = 63; // The 1 s start cool-down and the frame its sequence starts in.

// What the HUD asked of the collision manager's weapons.
struct WeaponCalls {
    // One entry per call, in call order, so that a test can check the whole sequence of the
    // barrage.
    std::vector<int> bands;
    int blackHoles = 0;
    std::vector<EnemyPlane*> bombers;
    int clears = 0;
    int shieldBombs = 0;
};

// The HUD takes ownership of its weapons, so the test could not easily read them back. The calls
// are therefore written to a WeaponCalls owned by the fixture, which must outlive the HUD.
class RecordingWeapons : public HudWeapons {
public:
    explicit RecordingWeapons(WeaponCalls& calls) : m_calls(calls) {}
    void bombArea(int band) override { m_calls.bands.push_back(band); }
    void blackHole() override { ++m_calls.blackHoles; }
    void setBomb2Plane(EnemyPlane* bomber) override { m_calls.bombers.push_back(bomber); }
    void clearBomb2Plane() override { ++m_calls.clears; }
    void setShieldBomb() override { ++m_calls.shieldBombs; }

private:
    WeaponCalls& m_calls;
};

// The null backend, except that the drawn frame cannot be read back.
class UnreadableFrameBackend : public kite::NullRenderBackend {
public:
    // An empty capture stands for a read-back that failed and leads the HUD down its failure path.
    kite::FrameCapture readFrame() override { return kite::FrameCapture(); }
};

// The centre of `node`'s box plus (`dx`, `dy`) box sizes, in world coordinates.
kite::Vec2 pointBy(kite::Node* node, float dx, float dy) {
    // Offsets count from the centre, so 0.5 is the edge: a dx of 0.6 lies a tenth of the width
    // outside the box, and 0.4 lies a tenth inside.
    const kite::Size& size = node->getContentSize();
    return node->convertToWorldSpace(kite::Vec2(size.width * (0.5f + dx), size.height * (0.5f + dy)));
}

std::string textOf(kite::Node* layout, const char* name) {
    auto* label = dynamic_cast<kite::ui::TextBMFont*>(kite::ui::Helper::seekNodeByName(layout, name));
    // A missing label gives a text that no counter shows, so the test fails with a readable
    // message where a null pointer would have crashed it.
    return label ? label->getString() : "<no label>";
}

// Looks at direct children only, in the order of the parent's list, and skips those of other
// types.
template <class T> std::vector<T*> childrenOf(kite::Node* parent) {
    std::vector<T*> found;
    for (kite::Node* child : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(child))
            found.push_back(t);
    return found;
}

class GameSceneUITest : public BattlefieldTest {
protected:
    void SetUp() override { startBattlefield(); }

    void TearDown() override {
        // The hero and the scene cache are shared between tests, so they are dropped before the
        // base fixture is taken down.
        HeroPlane::purge();
        kite::SceneReader::purgeCache();
        BattlefieldTest::TearDown();
    }

    // A bare battle scene with a touch recorder behind everything, on the rendered art.
    void startBattlefield() {
        start(kite::Size(480, 800), 1);
        kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_BUILT_ASSETS_DIR "/");
        // Tests call startBattlefield() again for each case in a loop, so the recorded calls and
        // touches have to go back to zero with it.
        m_calls = WeaponCalls();
        m_touchesBehind = 0;
        m_scene = runBareScene();
        kite::Node* behind = kite::Node::create();
        m_scene->addChild(behind, 0);
        auto* listener = kite::EventListenerTouchOneByOne::create();
        // The node lies at order 0, behind the HUD, so this counts the touches that the HUD lets
        // through. A touch the HUD swallows does not show up here.
        listener->onTouchBegan = [this](kite::Touch*, kite::Event*) {
            ++m_touchesBehind;
            return true;
        };
        m_scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, behind);
    }

    // A hero of `heroId` with 1000 hit points, not in the scene.
    HeroPlane* makeHero(int heroId) {
        data()->setHeroIndex(heroId);
        // Dropping the shared hero makes the next getInstance() build a new one, so nothing is
        // left over from an earlier case. The hero index is set before that.
        HeroPlane::purge();
        HeroPlane* hero = HeroPlane::getInstance();
        hero->setAttributes(heroId, true);
        hero->setHP(1000);
        return hero;
    }

    GameSceneUI* addHud(bool controls = true, int tollgate = 1) {
        GameSceneUI* hud = GameSceneUI::create(tollgate, controls);
        EXPECT_NE(hud, nullptr);
        // The recorder is in place before the HUD enters the scene, so no bomb can reach other
        // weapons first.
        hud->setWeapons(std::make_unique<RecordingWeapons>(m_calls));
        m_scene->addChild(hud, GameScene::kHudZ, GameScene::kHudTag);
        return hud;
    }

    // A HUD whose controls have run their start cool-down, for hero `heroId`.
    GameSceneUI* readyHud(int heroId = 1) {
        // The hero comes before the HUD. The frames after it use up the start cool-down, and tests
        // that count frames begin at zero from here.
        makeHero(heroId);
        GameSceneUI* hud = addHud();
        harness().step(kReadyFrames);
        EXPECT_TRUE(hud->isBombReady());
        EXPECT_TRUE(hud->isShieldReady());
        return hud;
    }

    // addBomb() and addShield() take a change and not a total, so the difference to the present
    // number is added: going from 3 to 0 adds -3.
    static void setBombs(int n) { data()->addBomb(n - data()->getBomb()); }
    static void setShields(int n) { data()->addShield(n - data()->getShield()); }

    void dispatch(const char* eventName) { m_scene->getEventDispatcher()->dispatchCustomEvent(eventName); }

    size_t logCount(const std::string& text) { return logs().count(text); }

    // Whether a gun's clock moves over one frame (a stopped gun's clock stands still).
    bool clockMoves(BulletType* gun) {
        // Runs one frame itself, which callers have to include in their frame counts. A gun that
        // starts during the frame also counts as moving, even if its clock still reads the same.
        const float before = gun->getClock();
        const bool startedBefore = gun->isStarted();
        harness().step();
        return gun->getClock() != before || gun->isStarted() != startedBefore;
    }

    kite::Scene* m_scene = nullptr;
    WeaponCalls m_calls;
    int m_touchesBehind = 0;
};

// ---- Layout and counters ------------------------------------------------------------------

TEST_F(GameSceneUITest, LayoutOfTheLevelHasEveryWidgetAndADialInEachButton) {
    makeHero(1);
    GameSceneUI* hud = addHud();
    // A widget the HUD fails to find would be reported under its name, so a log without it means
    // the layout is complete.
    for (const std::string& line : logs().lines())
        EXPECT_EQ(line.find("GameSceneUI"), std::string::npos) << line;
    kite::Node* layout = hud->getLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getContentSize(), g_visibleSize);
    for (const char* name : {"score", "hudun_num", "hedan_num", "hero_num", "gold"})
        EXPECT_NE(dynamic_cast<kite::ui::TextBMFont*>(kite::ui::Helper::seekNodeByName(layout, name)),
                  nullptr)
            << name;
    ASSERT_NE(hud->getHPBar(), nullptr);
    ASSERT_NE(hud->getPauseButton(), nullptr);
    ASSERT_NE(hud->getBombButton(), nullptr);
    ASSERT_NE(hud->getShieldButton(), nullptr);
    // The HUD's own listeners decide; a touch-enabled button would swallow every touch on it.
    EXPECT_FALSE(hud->getBombButton()->isTouchEnabled());
    EXPECT_FALSE(hud->getShieldButton()->isTouchEnabled());
    EXPECT_FALSE(hud->getPauseButton()->isTouchEnabled());

    ASSERT_NE(hud->getShieldDial(), nullptr);
    ASSERT_NE(hud->getBombDial(), nullptr);
    // The dials belong to the nodes around the buttons and sit at their origin. The two run in
    // opposite directions, as the last checks show.
    EXPECT_EQ(hud->getShieldDial()->getParent()->getName(), "Node_Shield");
    EXPECT_EQ(hud->getBombDial()->getParent()->getName(), "Node_Bomb");
    EXPECT_EQ(hud->getShieldDial()->getPosition(), kite::Vec2(0, 0));
    EXPECT_FALSE(hud->getShieldDial()->isReverseDirection());
    EXPECT_TRUE(hud->getBombDial()->isReverseDirection());
}

TEST_F(GameSceneUITest, MissingLayoutIsNamedAndTheHudStillRuns) {
    // A copy of the first level that differs only in its layout file. addRecord() appends it and
    // gives the index that the HUD is then created with.
    Tollgate level = g_tollgate.front();
    level.ui = "battle1/NoSuchHud.csb";
    const int tollgate = addRecord(g_tollgate, level);
    makeHero(1);
    GameSceneUI* hud = addHud(true, tollgate);
    EXPECT_TRUE(logs().contains("battle1/NoSuchHud.csb"));
    // Without a layout the widget getters give null, so code using them has to check first.
    EXPECT_EQ(hud->getPauseButton(), nullptr);
    EXPECT_EQ(hud->getShieldDial(), nullptr);
    // Without dials the cool-downs still run, and the bomb still goes off.
    setBombs(1);
    harness().step(kReadyFrames);
    EXPECT_TRUE(hud->isBombReady());
    hud->onBomb();
    EXPECT_EQ(data()->getBomb(), 0);
    // One second into the bomb's five, so the cool-down must still be running although there is no
    // dial to show it.
    harness().step(60);
    EXPECT_FALSE(hud->isBombReady());

    logs().clear();
    // An index beyond the table. The HUD names the table's file in the log, not a layout, because
    // no record was found to take a layout from.
    GameSceneUI::create(static_cast<int>(g_tollgate.size()) + 1, false);
    EXPECT_TRUE(logs().contains("config/Tollgate.json"));
}

TEST_F(GameSceneUITest, CountersFollowTheGameDataEveryFrame) {
    HeroPlane* hero = makeHero(1);
    GameSceneUI* hud = addHud();
    kite::Node* layout = hud->getLayout();
    // One frame with the old numbers first, so the values checked later must come from an update
    // and not from the setup.
    harness().step();

    data()->addGold(1234);
    data()->addScoreType(kPlaneLarge);
    data()->setLife(7);
    setBombs(4);
    setShields(2);
    // 1000 - 250 = 750 of 1000 hit points, which the bar shows as 75 per cent.
    hero->subHP(250);
    harness().step();
    EXPECT_EQ(textOf(layout, "gold"), std::to_string(data()->getGold()));
    EXPECT_GT(data()->getScore(), 0);
    EXPECT_EQ(textOf(layout, "score"), std::to_string(data()->getScore()));
    EXPECT_EQ(textOf(layout, "hero_num"), "X7");
    EXPECT_EQ(textOf(layout, "hedan_num"), "4");
    EXPECT_EQ(textOf(layout, "hudun_num"), "2");
    EXPECT_FLOAT_EQ(hud->getHPBar()->getPercent(), 75);

    // The second round goes downwards and reaches zero, which has to be written as "0" and not
    // left at the last number.
    setBombs(0);
    data()->setLife(1);
    harness().step();
    EXPECT_EQ(textOf(layout, "hedan_num"), "0");
    EXPECT_EQ(textOf(layout, "hero_num"), "X1");
}

TEST_F(GameSceneUITest, StillHudShowsTheMomentAndNeverChangesOrListens) {
    makeHero(1);
    data()->setLife(3);
    setBombs(2);
    // Without controls the labels are filled when the HUD is created, so no frame is needed before
    // reading them.
    GameSceneUI* still = addHud(false);
    EXPECT_EQ(textOf(still->getLayout(), "hero_num"), "X3");
    EXPECT_EQ(textOf(still->getLayout(), "hedan_num"), "2");
    EXPECT_EQ(still->getShieldDial(), nullptr);
    EXPECT_EQ(still->getBombHolder(), nullptr);

    // From here on the data changes and both events and a touch arrive. The still has to keep its
    // 3 lives and 2 bombs and let the tap through to the node behind.
    data()->setLife(1);
    setBombs(5);
    data()->setGuideIndex(5);
    dispatch("guide");
    dispatch("warning");
    harness().tap(pointBy(still->getPauseButton(), 0, 0));
    harness().step(3);
    EXPECT_EQ(textOf(still->getLayout(), "hero_num"), "X3");
    EXPECT_EQ(textOf(still->getLayout(), "hedan_num"), "2");
    EXPECT_TRUE(still->isVisible());
    EXPECT_EQ(still->getChildByTag(GameSceneUI::kWarningTag), nullptr);
    EXPECT_EQ(logCount("Capture screen"), 0u);
    EXPECT_EQ(m_touchesBehind, 1);
}

TEST_F(GameSceneUITest, HeroShieldIconIsShownEveryFrameWhileShieldsAreLeft) {
    HeroPlane* hero = makeHero(1);
    addHud();
    setShields(1);
    // Hiding the icon by hand makes sure that showing it is the HUD's doing in the next frame.
    hero->showShield(false);
    harness().step();
    EXPECT_TRUE(hero->isShieldShown());
    // Hidden again (as when the active shield bursts), shown again on the next frame.
    hero->showShield(false);
    harness().step();
    EXPECT_TRUE(hero->isShieldShown());

    setShields(0);
    // The HUD shows the icon while shields are left but does not show it at zero, so it stays as
    // it was set here, also over several frames.
    hero->showShield(false);
    harness().step(5);
    EXPECT_FALSE(hero->isShieldShown());
}

// ---- Touch areas and cool-downs -----------------------------------------------------------

struct PauseTouchCase {
    const char* name;
    float dx, dy; // From the button's centre, in button sizes.
    // When true, the tap must hide the HUD, take one still and not reach the node behind; when
    // false, the reverse.
    bool pauses;
};

TEST_F(GameSceneUITest, PauseAreaReachesABeyondTheButtonAndClaimsItsTouches) {
    // The offsets start at the centre, where the edge is 0.5. So -1.0 is half a width outside the
    // left edge, and -3.0 is two and a half. The area reaches out to the left, to the right and
    // downwards, but not upwards.
    const PauseTouchCase cases[] = {
        {"on the button", 0, 0, true},
        {"half a width left of it", -1.0f, 0, true},
        {"beside its right edge", 0.6f, 0, true},
        {"half a height below it", 0, -1.0f, true},
        {"two widths and a half left of it", -3.0f, 0, false},
        {"half a height above it", 0, 1.0f, false},
    };
    for (const PauseTouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A pause changes the running scene, so each case gets a battlefield of its own.
        startBattlefield();
        GameSceneUI* hud = readyHud();
        logs().clear();
        harness().tap(pointBy(hud->getPauseButton(), c.dx, c.dy));
        // The capture hides the HUD at once and delivers the still with the next frame.
        EXPECT_EQ(hud->isVisible(), !c.pauses);
        EXPECT_EQ(m_touchesBehind, c.pauses ? 0 : 1);
        harness().step();
        EXPECT_EQ(logCount("Capture screen success."), c.pauses ? 1u : 0u);
    }
}

TEST_F(GameSceneUITest, BombTouchGoesOffAndStillReachesWhatIsBehind) {
    GameSceneUI* hud = readyHud();
    setBombs(2);
    // A tenth of the width outside the button: the bomb stays, and the touch goes on to the node
    // behind.
    harness().tap(pointBy(hud->getBombButton(), 0.6f, 0));
    EXPECT_EQ(data()->getBomb(), 2);
    EXPECT_EQ(m_touchesBehind, 1);

    // Just inside the corner. The bomb goes off, yet the touch is passed on as well, so the second
    // count behind is reached.
    harness().tap(pointBy(hud->getBombButton(), 0.4f, 0.4f));
    EXPECT_EQ(data()->getBomb(), 1);
    EXPECT_EQ(m_touchesBehind, 2);
}

TEST_F(GameSceneUITest, ShieldTouchFiresTheShieldBombAndIsSwallowed) {
    GameSceneUI* hud = readyHud();
    setShields(2);
    harness().tap(pointBy(hud->getShieldButton(), -0.6f, 0));
    EXPECT_EQ(m_calls.shieldBombs, 0);
    EXPECT_EQ(m_touchesBehind, 1);

    // Inside the corner the shield bomb fires and keeps the touch. The count behind therefore
    // stays at the 1 from the miss above, unlike with the bomb button.
    harness().tap(pointBy(hud->getShieldButton(), -0.4f, -0.4f));
    EXPECT_EQ(m_calls.shieldBombs, 1);
    EXPECT_EQ(m_touchesBehind, 1);
}

TEST_F(GameSceneUITest, NeitherControlIsReadyInTheFirstSecond) {
    makeHero(1);
    setBombs(3);
    setShields(3);
    GameSceneUI* hud = addHud();
    // 58 frames, shortly before the end of the first second. The five frames further down complete
    // the 63.
    harness().step(kReadyFrames - 5);
    EXPECT_FALSE(hud->isBombReady());
    EXPECT_FALSE(hud->isShieldReady());
    harness().tap(pointBy(hud->getBombButton(), 0, 0));
    harness().tap(pointBy(hud->getShieldButton(), 0, 0));
    EXPECT_EQ(data()->getBomb(), 3);
    EXPECT_EQ(m_calls.shieldBombs, 0);
    // The refused tap must not leave an animation behind either.
    EXPECT_EQ(hud->getChildByTag(GameSceneUI::kBombAnimTag), nullptr);

    harness().step(5);
    EXPECT_TRUE(hud->isBombReady());
    EXPECT_TRUE(hud->isShieldReady());
}

TEST_F(GameSceneUITest, BombCoolsDownFiveSecondsAndUsesNothingMeanwhileOrWithoutBombs) {
    GameSceneUI* hud = readyHud(1);
    setBombs(3);
    hud->onBomb();
    EXPECT_EQ(data()->getBomb(), 2);
    // A second tap before the sequence has even started must not count.
    hud->onBomb();
    EXPECT_EQ(data()->getBomb(), 2);
    // 297 frames are just short of five seconds, so the tap that follows has to be refused.
    harness().step(5 * 60 - 3);
    hud->onBomb();
    EXPECT_EQ(data()->getBomb(), 2);
    // Twelve pulls are what a single black hole makes. More would mean that one of the refused
    // taps had started a second one.
    EXPECT_EQ(m_calls.blackHoles, 12);
    // 302 frames since the bomb, just past the five seconds, so the next tap counts again.
    harness().step(5);
    ASSERT_TRUE(hud->isBombReady());
    hud->onBomb();
    EXPECT_EQ(data()->getBomb(), 1);

    startBattlefield();
    hud = readyHud(1);
    setBombs(0);
    hud->onBomb();
    // With no bombs left the tap must not start the cool-down, or a bomb picked up right after it
    // would be blocked for five seconds.
    EXPECT_TRUE(hud->isBombReady());
    EXPECT_EQ(data()->getBomb(), 0);
    EXPECT_EQ(hud->getChildByTag(GameSceneUI::kBombAnimTag), nullptr);
    EXPECT_EQ(m_calls.blackHoles, 0);
}

TEST_F(GameSceneUITest, ShieldCoolsDownOneSecondAndDoesNothingWithoutShields) {
    GameSceneUI* hud = readyHud();
    setShields(0);
    hud->onShield();
    // The same rule for the shield: a tap without shields leaves the control ready.
    EXPECT_TRUE(hud->isShieldReady());
    EXPECT_EQ(m_calls.shieldBombs, 0);

    setShields(3);
    hud->onShield();
    // The second call comes in the same frame, before the cool-down sequence has run a step, and
    // must already be refused.
    hud->onShield();
    EXPECT_EQ(m_calls.shieldBombs, 1);
    EXPECT_FALSE(hud->isShieldReady());
    // 57 frames are short of the one second and 57 + 5 = 62 are past it, so the first tap is
    // refused and the second fires.
    harness().step(60 - 3);
    hud->onShield();
    EXPECT_EQ(m_calls.shieldBombs, 1);
    harness().step(5);
    hud->onShield();
    EXPECT_EQ(m_calls.shieldBombs, 2);
}

// ---- The three bombs ----------------------------------------------------------------------

TEST_F(GameSceneUITest, EachHeroPlaysItsOwnBombAnimationForOneSecond) {
    // In the order of the hero ids, which start at 1; the entry for hero 2 is roots[1].
    const char* roots[] = {"NodeGuangZi", "NodeHongSe", "NodeFenbao"};
    for (int heroId = 1; heroId <= 3; ++heroId) {
        SCOPED_TRACE(heroId);
        startBattlefield();
        GameSceneUI* hud = readyHud(heroId);
        setBombs(1);
        hud->onBomb();
        kite::Node* animation = hud->getChildByTag(GameSceneUI::kBombAnimTag);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getName(), roots[heroId - 1]);
        EXPECT_EQ(animation->getLocalZOrder(), GameSceneUI::kBombAnimZ);
        auto* glow = dynamic_cast<kite::Sprite*>(kite::ui::Helper::seekNodeByName(animation, "powerup3_3"));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getBlendFunc(), kite::BlendFunc::ADDITIVE);
        // The animation is there after 58 frames and gone after 62, which brackets its one second
        // at 60 frames a second.
        harness().step(58);
        EXPECT_NE(hud->getChildByTag(GameSceneUI::kBombAnimTag), nullptr);
        harness().step(4);
        EXPECT_EQ(hud->getChildByTag(GameSceneUI::kBombAnimTag), nullptr);
    }
}

TEST_F(GameSceneUITest, BarrageClimbsTheFiveBandsAndItsLastCallFallsBackToTheBottom) {
    GameSceneUI* hud = readyHud(3);
    setBombs(1);
    hud->onBomb();
    std::vector<kite::Sprite*> planes = childrenOf<kite::Sprite>(hud);
    ASSERT_EQ(planes.size(), 1u);
    kite::Sprite* plane = planes.front();
    // The plane starts half its height, cut to a whole number, below the bottom edge in the middle
    // of the screen.
    const float half = std::floor(plane->getContentSize().height / 2);
    EXPECT_EQ(plane->getPosition(), kite::Vec2(g_visibleSize.width / 2, -half));

    // Four seconds, longer than the 16 calls take: at 0.2 s each the last one comes at 3.2 s.
    harness().step(4 * 60);
    // Each band lasts 0.6 s and so gets three calls. The 16th, at 3.2 s, is past the end of the
    // fifth band at 3.0 s and falls back to 0.
    const std::vector<int> bands = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 0};
    EXPECT_EQ(m_calls.bands, bands);
    EXPECT_FLOAT_EQ(hud->getBarrageTimer(), 3.2f);
    // The plane has crossed the screen and gone, ending the sweep once.
    EXPECT_TRUE(childrenOf<kite::Sprite>(hud).empty());
    EXPECT_EQ(m_calls.clears, 1);

    struct BandCase {
        float seconds;
        int band;
    };
    // The upper end belongs to the band: 0.6 is still band 0 and 0.61 is band 1. In the same way
    // 3.0 is band 4, and 3.01 is already past the last one.
    for (const BandCase& c :
         {BandCase{0.2f, 0}, BandCase{0.6f, 0}, BandCase{0.61f, 1}, BandCase{1.2f, 1}, BandCase{1.8f, 2},
          BandCase{2.4f, 3}, BandCase{3.0f, 4}, BandCase{3.01f, 0}, BandCase{3.2f, 0}})
        EXPECT_EQ(GameSceneUI::barrageBand(c.seconds), c.band) << c.seconds;
}

TEST_F(GameSceneUITest, BarrageBlastsStandInTheirBand) {
    GameSceneUI* hud = readyHud(3);
    setBombs(1);
    hud->onBomb();
    // Calls at 0.2 s steps: the 4th (band 1) comes at 0.8 s, the 13th (band 4) at 2.6 s.
    const std::vector<std::pair<int, int>> checks = {{4, 1}, {13, 4}};
    int call = 0;
    for (const auto& [callNumber, band] : checks) {
        // Steps until the wanted call has been made, so the check does not depend on the exact
        // frame. The blast of that call is then the last EffectManager in the list.
        while (static_cast<int>(m_calls.bands.size()) < callNumber)
            harness().step();
        call = callNumber;
        std::vector<EffectManager*> blasts = childrenOf<EffectManager>(hud);
        ASSERT_FALSE(blasts.empty());
        EffectManager* newest = blasts.back();
        ASSERT_FALSE(newest->getChildren().empty());
        // Starting values far outside the screen, so the first part replaces both of them.
        float lowest = 1e9f, highest = -1e9f;
        for (kite::Node* part : newest->getChildren()) {
            auto* emitter = dynamic_cast<Effect*>(part);
            // An emitter's place on screen is its emission point times its scale, since its node
            // position does not tell where the particles start. Other parts are measured by their
            // own position.
            const float y =
                emitter ? emitter->getEmissionPoint().y * emitter->getScaleY() : part->getPositionY();
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
        // 800 / 5 = 160, so band 1 covers 160 to 320 and band 4 covers 640 to 800. One pixel on
        // either side is allowed for rounding.
        const float fifth = g_visibleSize.height / 5;
        EXPECT_GE(lowest, band * fifth - 1) << "call " << call;
        EXPECT_LE(highest, (band + 1) * fifth + 1) << "call " << call;
    }
}

TEST_F(GameSceneUITest, BomberSquadronArrivesSweepsAndLeaves) {
    GameSceneUI* hud = readyHud(2);
    setBombs(1);
    hud->onBomb();
    auto* bomber = dynamic_cast<EnemyPlane*>(hud->getBombHolder()->getChildByTag(GameSceneUI::kBomberTag));
    ASSERT_NE(bomber, nullptr);
    EXPECT_EQ(bomber->getAttributes().id, 232);
    // The weapons must be given the very plane that stands in the bomb holder, because the sweep
    // follows that one.
    ASSERT_EQ(m_calls.bombers, std::vector<EnemyPlane*>{bomber});
    kite::Sprite* image = bomber->getPlane();
    // Half a screen below the bottom edge: (240, -400) on this 480 by 800 screen.
    EXPECT_EQ(image->getPosition(), kite::Vec2(0.5f * g_visibleSize.width, -0.5f * g_visibleSize.height));

    // Nine escorts: a wedge of seven and two beside the middle of its base.
    const BulletForm_Triangle& shape = g_bulletForm_Triangle[20];
    // The spacing comes from the formation table and not from fixed numbers, so a changed table
    // entry does not break the test.
    const float i = static_cast<float>(shape.interval), r = static_cast<float>(shape.radius),
                d = static_cast<float>(shape.delta);
    std::vector<kite::Sprite*> escorts = childrenOf<kite::Sprite>(image);
    ASSERT_EQ(escorts.size(), 9u);
    const kite::Size escortSize = escorts.front()->getContentSize();
    // The expected places are offset by half an escort's size, which is added to each of them in
    // the comparison.
    const kite::Vec2 offset(escortSize.width / 2, escortSize.height / 2);
    // Compared by index, so the order counts: along the wedge from its left foot over the tip at r
    // + 3d to the right foot, then the two escorts on the base line.
    const std::vector<kite::Vec2> expected = {
        {-3 * i, r},    {-2 * i, r + d}, {-i, r + 2 * d}, {0, r + 3 * d}, {i, r + 2 * d},
        {2 * i, r + d}, {3 * i, r},      {-i, r},         {i, r},
    };
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(escorts[k]->getPosition(), expected[k] + offset) << "escort " << k;

    // After 95 frames the bomber has arrived and hovers at a fifth of the height, y = 160.
    harness().step(95);
    EXPECT_EQ(image->getPosition(), kite::Vec2(0.5f * g_visibleSize.width, 0.2f * g_visibleSize.height));
    std::vector<BulletType*> guns = childrenOf<BulletType>(bomber);
    ASSERT_FALSE(guns.empty());
    // This check runs a frame of its own, the 96th, which is why the next step subtracts 96.
    EXPECT_TRUE(clockMoves(guns.front()));

    harness().step(273 - 96); // Just past 4.5 s after the bomb.
    // The changed tag marks the turn to leave. From then on a search for kBomberTag no longer
    // finds this plane, so a following bomber can be told from it.
    EXPECT_EQ(bomber->getTag(), GameSceneUI::kLeavingBomberTag);
    EXPECT_FALSE(clockMoves(guns.front()));
    // Leaving does not end the sweep. It is cleared once the plane is gone from the holder, at 7.5
    // s.
    EXPECT_EQ(m_calls.clears, 0);
    // The clock check above was frame 274. This goes on to 455, just past the 450 frames of 7.5 s.
    harness().step(455 - 274); // Just past 7.5 s.
    EXPECT_TRUE(hud->getBombHolder()->getChildren().empty());
    EXPECT_EQ(m_calls.clears, 1);
}

TEST_F(GameSceneUITest, NextBomberArrivingWhileTheLastLeavesKeepsTheSweep) {
    GameSceneUI* hud = readyHud(2);
    setBombs(2);
    hud->onBomb();
    // The cool-down of five seconds is over, but the first bomber stays until 7.5 s, so the two
    // overlap for about two and a half seconds.
    harness().step(5 * 60 + 2);
    hud->onBomb();
    ASSERT_EQ(m_calls.bombers.size(), 2u);
    EXPECT_EQ(hud->getBombHolder()->getChildren().size(), 2u);
    // The first one goes 7.5 s after its bomb; the second still sweeps.
    harness().step(3 * 60);
    EXPECT_EQ(hud->getBombHolder()->getChildren().size(), 1u);
    EXPECT_EQ(m_calls.clears, 0);
    // The second turns to leave at 4.5 s (the first is not taken for it) and goes at 7.5 s.
    harness().step(5 * 60);
    EXPECT_TRUE(hud->getBombHolder()->getChildren().empty());
    EXPECT_EQ(m_calls.clears, 1);
}

TEST_F(GameSceneUITest, BlackHolePullsTwelveTimesAndItsLightComesAfterThreeSecondsSeven) {
    GameSceneUI* hud = readyHud(1);
    setBombs(1);
    hud->onBomb();
    // The first pull comes with the tap itself, before a frame has run.
    EXPECT_EQ(m_calls.blackHoles, 1);
    std::vector<EffectManager*> effects = childrenOf<EffectManager>(hud);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects.front()->getLocalZOrder(), GameSceneUI::kBlackHoleZ);

    // The extra frame is the one in which the sequence starts, as with the start cool-down.
    harness().step(18 + 1); // 0.3 s.
    EXPECT_EQ(m_calls.blackHoles, 2);
    // One pull at once and eleven more at 0.3 s make 3.3 s, about frame 198. At frame 220 the
    // twelve are done, and the light at 3.7 s (frame 222) is still to come.
    harness().step(220 - 19);
    EXPECT_EQ(m_calls.blackHoles, 12);
    EXPECT_EQ(childrenOf<EffectManager>(hud).size(), 1u); // No light before 3.7 s.
    // Frame 224, just past 3.7 s. The hole is still there, so hole and light are counted together.
    harness().step(4);
    effects = childrenOf<EffectManager>(hud);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects.back()->getLocalZOrder(), GameSceneUI::kBlackHoleLightZ);

    harness().step(350 - 224); // Past 5.7 s.
    EXPECT_EQ(m_calls.blackHoles, 12);
    EXPECT_TRUE(childrenOf<EffectManager>(hud).empty()); // The hole ends at 5 s, its light at 5.7 s.
}

// ---- Stills behind the pause and tutorial scenes ------------------------------------------

struct CaptureCase {
    const char* name;
    bool guide;
    // False replaces the backend by one whose drawn frame cannot be read, so the capture fails.
    bool readable;
    bool pushes; // A screen is pushed over the battle on the still.
};

TEST_F(GameSceneUITest, PauseAndGuideCaptureLogTheOutcomeAndReachTheirScene) {
    const CaptureCase cases[] = {
        {"pause", false, true, true},
        {"pause, unreadable frame", false, false, false},
        {"guide", true, true, true},
        {"guide, unreadable frame", true, false, false},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        startBattlefield();
        if (!c.readable)
            kite::Director::getInstance()->getRenderer()->setBackend(
                std::make_unique<UnreadableFrameBackend>());
        GameSceneUI* hud = readyHud();
        data()->setGuideIndex(6);
        // The log is cleared after the HUD is ready, so the counts below belong to this one
        // capture.
        logs().clear();
        if (c.guide) {
            dispatch("guide");
        } else {
            // Two taps in one frame ask for one still.
            harness().tap(pointBy(hud->getPauseButton(), 0, 0));
            harness().tap(pointBy(hud->getPauseButton(), 0, 0));
        }
        EXPECT_FALSE(hud->isVisible());
        // The HUD is hidden at once, but the outcome is logged only when the next frame has been
        // drawn and read. That frame must already be without the HUD.
        EXPECT_EQ(logCount("Capture screen"), 0u);
        harness().step();
        // A count of exactly one also shows that the two taps asked for a single still.
        EXPECT_EQ(logCount("Capture screen success."), c.readable ? 1u : 0u);
        EXPECT_EQ(logCount("Capture screen failed."), c.readable ? 0u : 1u);
        EXPECT_EQ(logCount("to push over the battle"), 0u);
        if (c.readable) {
            // The still has the full size of the drawn frame, 480 by 800.
            EXPECT_EQ(hud->getCaptureTexture()->getPixelsWide(), 480);
            EXPECT_EQ(hud->getCaptureTexture()->getPixelsHigh(), 800);
        }
        // One more frame, since a pushed scene becomes the running one with the frame after the
        // push.
        harness().step();
        if (c.pushes) {
            // The screen shows a still HUD of its own; the battle's waits hidden.
            kite::Scene* pushed = kite::Director::getInstance()->getRunningScene();
            // The two screens are built differently: the tutorial is a layer inside a scene, while
            // the pause screen is the scene itself.
            if (c.guide)
                EXPECT_NE(dynamic_cast<GuideLayer*>(pushed->getChildren().at(0)), nullptr);
            else
                EXPECT_NE(dynamic_cast<PauseScene*>(pushed), nullptr);
            EXPECT_FALSE(hud->isVisible());
            continue;
        }
        // Nothing was pushed, so the battle goes on with its HUD.
        EXPECT_TRUE(hud->isVisible());
        EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), m_scene);
    }
}

// ---- Boss warning -------------------------------------------------------------------------

TEST_F(GameSceneUITest, WarningShowsCentredPlaysTenFramesOnceAndIsRemoved) {
    // A warning whose "look" shows the frame number in its opacity, over 20 frames.
    kite::FileUtils::getInstance()->addSearchPath(harness().dataDir());
    // The test writes its own warning scene into the harness's data directory, which was added to
    // the search path just before.
    kite::FileUtils::getInstance()->createDirectory(harness().dataDir() + "warning/");
    std::ofstream(harness().dataDir() + "warning/Scene.csb")
        << "{\"format\": \"kite-scene\", \"version\": 1, \"root\": {\"kind\": \"Node\", \"name\": \"Scene\","
           " \"children\": [{\"kind\": \"Node\", \"name\": \"look\"}]}, \"timeline\": {\"duration\": 20,"
           " \"tracks\": [{\"node\": \"look\", \"property\": \"opacity\", \"frames\": [{\"frame\": 0,"
           " \"value\": 0}, {\"frame\": 20, \"value\": 200}]}]}}";
    // The cache is emptied so that the file just written is read and not a warning scene loaded
    // earlier.
    kite::SceneReader::purgeCache();

    GameSceneUI* hud = readyHud();
    dispatch("warning");
    kite::Node* warning = hud->getChildByTag(GameSceneUI::kWarningTag);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->getLocalZOrder(), GameSceneUI::kWarningZ);
    EXPECT_FLOAT_EQ(warning->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(warning->getScaleY(), 0.5f);
    EXPECT_EQ(warning->getPosition(), kite::Vec2(g_visibleSize.width / 2, g_visibleSize.height / 2));
    kite::Node* look = warning->getChildByName("look");
    ASSERT_NE(look, nullptr);
    // Opacity rises from 0 to 200 over 20 frames, so frame 10 shows 100. After 30 frames a
    // timeline that ran on to its end would show 200.
    harness().step(30);
    EXPECT_EQ(look->getOpacity(), 100); // Stopped on frame 10, not looping, not running on.

    // A second warning replaces the first: one removal clears it.
    dispatch("warning");
    EXPECT_EQ(std::count_if(hud->getChildren().begin(), hud->getChildren().end(),
                            [](kite::Node* n) { return n->getTag() == GameSceneUI::kWarningTag; }),
              1);
    dispatch("removeWarning");
    EXPECT_EQ(hud->getChildByTag(GameSceneUI::kWarningTag), nullptr);
    // The warning is already gone here; the event must be accepted without one.
    dispatch("removeWarning");
}

// ---- In the battle scenes ----------------------------------------------------------------

TEST_F(GameSceneUITest, EveryBattleHasAControlledHudOfItsLevelOnTop) {
    struct Case {
        const char* name;
        // A function and not a finished scene, because the scene has to be created after the
        // battlefield was started and the level chosen.
        std::function<GameScene*()> create;
        int tollgate;
    };
    const Case cases[] = {
        {"campaign", [] { return GameScene::create(); }, 2},
        {"endless", [] { return InfiniteGameScene::create(); }, 1},
        {"boss rush", [] { return BossGameScene::create(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBattlefield();
        // Level 2 is chosen for every case, but only the campaign follows it; the endless battle
        // and the boss rush show the HUD of level 1.
        data()->setTollgate(2);
        GameScene* scene = runScene(c.create());
        ASSERT_NE(scene, nullptr);
        auto* hud = dynamic_cast<GameSceneUI*>(scene->getChildByTag(GameScene::kHudTag));
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->getLocalZOrder(), GameScene::kHudZ);
        EXPECT_TRUE(hud->hasControls());
        EXPECT_EQ(hud->getTollgateIndex(), c.tollgate);
    }
}

TEST_F(GameSceneUITest, TutorialShieldAndBombFireWhenTheBattleIsBackInFront) {
    GameScene* scene = runScene(GameScene::create());
    auto* hud = dynamic_cast<GameSceneUI*>(scene->getChildByTag(GameScene::kHudTag));
    ASSERT_NE(hud, nullptr);
    harness().step(kReadyFrames);
    // Covers the battle with an empty scene and uncovers it again, with a frame after each so that
    // the change takes place. Coming back to the front is what makes the battle act on the
    // tutorial's flags.
    auto overlayAndBack = [this] {
        kite::Director::getInstance()->pushScene(kite::Scene::create());
        harness().step();
        kite::Director::getInstance()->popScene();
        harness().step();
    };

    setShields(1);
    data()->setGuideIndex(7);
    data()->setGuideShieldState(true);
    overlayAndBack();
    // The flag is used up, so the next return to the battle does not fire the shield a second
    // time.
    EXPECT_FALSE(data()->getGuideShieldState());
    // The running cool-down shows that the shield really went off, and not merely that the flag
    // was cleared.
    EXPECT_FALSE(hud->isShieldReady());

    setBombs(1);
    // The bomb has its own index and flag, set after the shield's part is over, so the two are
    // tested one at a time.
    data()->setGuideIndex(8);
    data()->setGuideBombState(true);
    overlayAndBack();
    EXPECT_FALSE(data()->getGuideBombState());
    EXPECT_EQ(data()->getBomb(), 0);
    EXPECT_FALSE(hud->isBombReady());
}

// ---- On screen ----------------------------------------------------------------------------

class GLGameSceneUITest : public GameSceneUITest {
protected:
    // The context has to exist before a battle is started on it. On a machine that cannot create
    // one, the test is skipped and not failed.
    void SetUp() override {
        std::string error;
        m_gl = kite::HeadlessGL::create(480, 800, &error);
        if (!m_gl)
            GTEST_SKIP() << "no headless GL: " << error;
        GameSceneUITest::SetUp();
    }

    void TearDown() override {
        // The base fixture goes first, so its objects are taken down while the GL context they may
        // use still exists. The context is released last.
        GameSceneUITest::TearDown();
        m_gl.reset();
    }

    // The campaign battle of hero `heroId` after its controls are ready, and `frames` later,
    // with the bomb fired at the start of those frames or not.
    kite::FrameCapture battleFrame(int heroId, bool bomb, int frames) {
        startBattlefield();
        std::string error;
        // Set after startBattlefield(), which starts the engine anew for this run, and before the
        // scene is created, so that its drawing goes to the GL backend.
        kite::Director::getInstance()->getRenderer()->setBackend(kite::createGLES2Backend(&error));
        data()->setHeroIndex(heroId);
        setBombs(1);
        GameScene* scene = runScene(GameScene::create());
        auto* hud = dynamic_cast<GameSceneUI*>(scene->getChildByTag(GameScene::kHudTag));
        harness().step(kReadyFrames);
        if (bomb && hud)
            hud->onBomb();
        // The calm and the bombed run are given the same number of frames, so their pictures show
        // the same moment of the battle.
        harness().step(frames);
        return kite::Director::getInstance()->getRenderer()->readFrame();
    }

    std::unique_ptr<kite::HeadlessGL> m_gl;
};

TEST_F(GLGameSceneUITest, EachHeroBombGoesOffOnScreen) {
    struct Case {
        int heroId;
        int frames; // When its bomb is in full swing.
    };
    for (const Case& c : {Case{1, 60}, Case{2, 100}, Case{3, 75}}) {
        SCOPED_TRACE(c.heroId);
        // Two runs of the same battle with the bomb as the one intended difference, so a large
        // change between the pictures is put down to the bomb.
        const kite::FrameCapture calm = battleFrame(c.heroId, false, c.frames);
        const kite::FrameCapture bombed = battleFrame(c.heroId, true, c.frames);
        ASSERT_TRUE(calm.isValid());
        ASSERT_TRUE(bombed.isValid());
        ASSERT_EQ(calm.pixels.size(), bombed.pixels.size());
        // Counts pixels and not bytes. On a screen of 480 by 800 the limit below, a twentieth,
        // comes to 384000 / 20 = 19200 pixels.
        size_t changed = 0;
        // Four bytes make a pixel, and the condition p + 3 keeps the last one whole. Alpha is left
        // out of the comparison.
        for (size_t p = 0; p + 3 < calm.pixels.size(); p += 4) {
            int most = 0;
            for (size_t ch = 0; ch < 3; ++ch)
                most = std::max(most, std::abs(calm.pixels[p + ch] - bombed.pixels[p + ch]));
            // A pixel counts as changed when its strongest colour channel differs by more than 48
            // of 255, so slight shifts in shade are ignored.
            changed += most > 48 ? 1 : 0;
        }
        // The bomb covers a good part of the screen, not a few sparks.
        EXPECT_GT(changed, calm.pixels.size() / 4 / 20);
    }
}

} // namespace
