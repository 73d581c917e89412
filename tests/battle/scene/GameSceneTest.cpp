// The battle scenes: the layers each one builds, the scrolling sky with its seam overlap,
// clouds and air ships, the shake, the music and the return to the front.
#include "battle/scene/GameScene.h"

#include "battle/BattlefieldFixture.h"
#include "battle/scene/BossGameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "battle/waves/BossModeManager.h"
#include "battle/waves/EnemyManager.h"
#include "battle/waves/InfiniteManager.h"

#include "kite/AudioEngine.h"
#include "kite/EventDispatcher.h"
#include "kite/Random.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A scene with nothing but the sky, at a given campaign level.
class SkyOnlyScene : public GameScene {
public:
    // Passes the level through to init, so every test scene is made for one fixed level.
    static SkyOnlyScene* create(int tollgateIndex) {
        return kite::createAutoreleased<SkyOnlyScene>(tollgateIndex);
    }
    // Goes straight to kite::Scene::init, so no sky exists until the test calls initBG itself.
    // That lets a test look at the random generator just before or just after the sky is set up.
    bool init(int tollgateIndex) {
        m_tollgateIndex = tollgateIndex;
        return kite::Scene::init();
    }
};

// Filters the engine's recorded calls by exact name and returns copies in the order they were
// made. The result is empty when nothing matches, which the mute checks rely on.
std::vector<kite::AudioCall> audioCalls(const std::string& what) {
    std::vector<kite::AudioCall> calls;
    for (const kite::AudioCall& call : kite::AudioEngine::getInstance()->getRecordedCalls())
        if (call.what == what)
            calls.push_back(call);
    return calls;
}

class GameSceneTest : public BattlefieldTest {};

struct SceneCase {
    const char* name;
    std::function<GameScene*()> create;
    // Gets the base pointer and tests it with dynamic_cast, so a scene that builds another mode's
    // scheduler fails.
    std::function<bool(WaveScheduler*)> schedulerIsRight;
    // True for the campaign alone; the other two scenes must leave the scene id as they found it.
    bool setsBattleSceneId;
};

TEST_F(GameSceneTest, EachBattleBuildsItsLayersWithTheirTagsAndZ) {
    const SceneCase cases[] = {
        {"campaign", [] { return GameScene::create(); },
         [](WaveScheduler* s) { return dynamic_cast<EnemyManager*>(s) != nullptr; }, true},
        {"endless", [] { return InfiniteGameScene::create(); },
         [](WaveScheduler* s) { return dynamic_cast<InfiniteManager*>(s) != nullptr; }, false},
        {"boss rush", [] { return BossGameScene::create(); },
         [](WaveScheduler* s) { return dynamic_cast<BossModeManager*>(s) != nullptr; }, false},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(kite::Size(480, 800), 1);
        // A known id other than kSceneBattle is set first, so the check below can tell a scene
        // that writes the id from one that leaves it alone.
        data()->setSceneID(kSceneMenu);
        GameScene* scene = runScene(c.create());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getTag(), GameScene::kSceneTag);
        EXPECT_EQ(data()->getSceneID(), c.setsBattleSceneId ? kSceneBattle : kSceneMenu);

        kite::Node* bullets = scene->getChildByTag(GameScene::kBulletNodeTag);
        ASSERT_NE(bullets, nullptr);
        EXPECT_EQ(bullets->getLocalZOrder(), 5);
        kite::Node* sparks = scene->getChildByTag(GameScene::kHitEffectTag);
        ASSERT_NE(sparks, nullptr);
        EXPECT_EQ(sparks->getLocalZOrder(), 10);
        kite::Node* sky = scene->getChildByTag(GameScene::kBackgroundTag);
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->getLocalZOrder(), 0);
        // Tile A is looked up by tag under the sky node, not under the scene, so the tiles move
        // along with the sky.
        EXPECT_EQ(sky->getChildByTag(GameScene::kTileTag), scene->getTileA());

        ASSERT_NE(scene->getWaveScheduler(), nullptr);
        EXPECT_TRUE(c.schedulerIsRight(scene->getWaveScheduler()));
        EXPECT_EQ(scene->getWaveScheduler()->getParent(), scene);
        EXPECT_EQ(scene->getWaveScheduler()->getLocalZOrder(), 3);
        EXPECT_EQ(collision()->getParent(), scene);
        EXPECT_EQ(collision()->getLocalZOrder(), 5);
    }
}

TEST_F(GameSceneTest, MusicFollowsTheBossAndTheGoSoundComesAfterAFifthOfASecond) {
    GameScene* scene = runScene(GameScene::create());
    (void)scene;
    auto music = audioCalls("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sound/battle.ogg");
    EXPECT_TRUE(music[0].loop);
    EXPECT_TRUE(audioCalls("playEffect").empty());
    // At 60 frames a second, 13 frames are about 0.217 s, just past the 0.2 s delay.
    harness().step(13);
    auto effects = audioCalls("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "sound/gogogo.ogg");
    EXPECT_FALSE(effects[0].loop);

    // A fresh start is needed before each variant: the size check of 1 below counts just the music
    // of the new scene, not the call recorded above.
    start(kite::Size(480, 800), 1);
    data()->setBossExist(true);
    runScene(GameScene::create());
    music = audioCalls("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sound/boss.ogg");

    start(kite::Size(480, 800), 1);
    // Muted before the scene is created, because the music starts during creation. The 20 frames
    // that follow pass the 0.2 s delay, so an empty effect list cannot simply mean that it is too
    // early.
    data()->changeMuteState();
    runScene(GameScene::create());
    harness().step(20);
    EXPECT_TRUE(audioCalls("playBackgroundMusic").empty());
    EXPECT_TRUE(audioCalls("playEffect").empty());
}

// The parameter is the background speed; each tile sinks by twice that many units per frame.
class GameSceneScrollTest : public BattlefieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameSceneScrollTest, TilesWrapWithATwoUnitOverlapAndAlwaysCoverTheScreen) {
    const int speed = GetParam();
    GameScene* scene = runScene(GameScene::create());
    // Set after the scene exists, and the very first frame must already move at this speed, so the
    // scroll has to read the value as it runs.
    data()->setBattleBgSpeed(speed);
    kite::Sprite* a = scene->getTileA();
    kite::Sprite* b = scene->getTileB();
    const float h = a->getContentSize().height;
    const float screen = g_visibleSize.height;
    // The first stacking has no overlap: the centres are exactly one tile height apart. The 2
    // units appear only once a tile has wrapped.
    EXPECT_EQ(b->getPositionY() - a->getPositionY(), h) << "B starts right above A";

    int wraps = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        const float yA = a->getPositionY();
        const float yB = b->getPositionY();
        harness().step();
        const float nA = a->getPositionY();
        const float nB = b->getPositionY();
        // Positions must stay whole numbers, which is what allows the exact float comparisons
        // below over 2000 frames.
        ASSERT_EQ(nA, std::trunc(nA));
        // Plain scrolling only lowers a tile, so a tile that is higher than in the frame before
        // must have been moved back to the top.
        const bool wrapped = nA > yA || nB > yB;
        if (!wrapped) {
            ASSERT_EQ(yA - nA, 2.0f * speed) << "frame " << frame;
            ASSERT_EQ(yB - nB, 2.0f * speed) << "frame " << frame;
        } else {
            ++wraps;
            // The wrapped tile sits on the other, 2 units lower than a seamless stack.
            ASSERT_EQ(std::fabs(nA - nB), h - 2) << "frame " << frame;
        }
        // Positions are tile centres, so half a height is taken off or added to get the outer
        // edges. The pair must reach from 0 or below up to the screen height, with centres at most
        // one height apart.
        const float low = std::min(nA, nB);
        const float high = std::max(nA, nB);
        ASSERT_LE(low - h / 2, 0.0f) << "frame " << frame;
        ASSERT_GE(high + h / 2, screen) << "frame " << frame;
        ASSERT_LE(high - low, h) << "no gap between the tiles, frame " << frame;
    }
    // Guards against a run in which nothing wraps. Even at speed 1 the sky moves about 4000 units
    // in 2000 frames.
    EXPECT_GE(wraps, 4);
}

INSTANTIATE_TEST_SUITE_P(BattleSpeeds, GameSceneScrollTest, ::testing::Values(1, 5));

TEST_F(GameSceneTest, AirShipsAlwaysOnTheFirstLevelElseByTheParityOfOneDraw) {
    int withShips = 0;
    for (long long seed = 1; seed <= 16; ++seed) {
        for (int level : {1, 2}) {
            // Both levels restart from the same seed, so the level is the only difference between
            // the two runs.
            start(kite::Size(480, 800), seed);
            SkyOnlyScene* scene = runScene(SkyOnlyScene::create(level));
            // A copy of the generator, not a reference: drawing from it foretells the scene's next
            // draw without using it up. It must be taken directly before initBG, or the two would
            // no longer be in step.
            kite::Random next = kite::Random::getInstance();
            // A draw of 0.37 gives 37, which is odd, so level 2 gets no air ships; 0.42 gives 42
            // and ships.
            const bool even = static_cast<int>(next.uniform() * 100) % 2 == 0;
            scene->initBG(level);
            const bool expected = level == 1 || even;
            EXPECT_EQ(scene->hasAirShips(), expected) << "seed " << seed << " level " << level;
            EXPECT_EQ(scene->isScheduled(&GameScene::loadAirShip), expected);
            EXPECT_TRUE(scene->isScheduled(&GameScene::loadCloud));
            if (level == 2 && expected)
                ++withShips;
        }
    }
    // Both outcomes must turn up on level 2 among the 16 seeds, otherwise the parity rule would
    // have been tested on one side only.
    EXPECT_GT(withShips, 0);
    EXPECT_LT(withShips, 16);
}

TEST_F(GameSceneTest, CloudsEnterAboveTheTopAtTheirEdgeAndMirrorForTheLastTwoLooks) {
    std::vector<int> looksSeen;
    // Tries seeds until each of the four looks has come up, and gives up after 24.
    for (long long seed = 1; seed <= 24 && looksSeen.size() < 4; ++seed) {
        start(kite::Size(480, 800), seed);
        SkyOnlyScene* scene = runScene(SkyOnlyScene::create(2));
        scene->initBG(1);
        // Copied after initBG, so that whatever initBG draws is already behind and the next value
        // is the one loadCloud uses.
        kite::Random next = kite::Random::getInstance();
        // A draw of 0.37 gives 37 and 37 % 4 = 1: a cloud at the right edge, not mirrored.
        const int look = static_cast<int>(next.uniform() * 100) % 4;
        scene->loadCloud(0);
        const auto& children = scene->getBackground()->getChildren();
        // The two tiles come first, then the shadow and the cloud, which is why indexes 2 and 3
        // are read below.
        ASSERT_EQ(children.size(), 4u);
        auto* shadow = static_cast<kite::Sprite*>(children.at(2));
        auto* cloud = static_cast<kite::Sprite*>(children.at(3));
        ASSERT_EQ(shadow->getLocalZOrder(), GameScene::kShadowZ);
        ASSERT_EQ(cloud->getLocalZOrder(), GameScene::kSkyObjectZ);
        const bool mirrored = look >= 2;
        // Looks 0 and 3 enter at the left edge, 1 and 2 at the right, so each edge has one plain
        // and one mirrored look.
        const bool left = look == 0 || look == 3;
        EXPECT_EQ(cloud->isFlippedX(), mirrored) << "look " << look;
        EXPECT_EQ(shadow->isFlippedX(), mirrored) << "look " << look;
        const float w = cloud->getContentSize().width;
        EXPECT_EQ(cloud->getPositionX(), left ? w / 2 : 480 - w / 2) << "look " << look;
        // The cloud starts a full height of its own above the top of the screen, its shadow only
        // half a height, so the shadow's offset is lower by design.
        EXPECT_EQ(cloud->getPositionY(), 800 + cloud->getContentSize().height);
        EXPECT_EQ(shadow->getPositionY(), 800 + shadow->getContentSize().height / 2);
        if (std::find(looksSeen.begin(), looksSeen.end(), look) == looksSeen.end())
            looksSeen.push_back(look);
    }
    EXPECT_EQ(looksSeen.size(), 4u);
}

TEST_F(GameSceneTest, CloudCrossingTimeIsFixedWhenTheCloudIsLaunched) {
    SkyOnlyScene* scene = runScene(SkyOnlyScene::create(2));
    scene->initBG(1);
    scene->unschedule(&GameScene::loadCloud); // Only the clouds launched here.
    kite::Node* sky = scene->getBackground();

    // The crossing takes 5 s divided by the speed at launch: 1 s at speed 5 and 5 s at speed 1.
    data()->setBattleBgSpeed(5);
    scene->loadCloud(0);
    // 59 and then 61 frames bracket the 1 s mark. Going from 4 children to 2 means that cloud and
    // shadow are both gone and the tiles remain.
    harness().step(59);
    EXPECT_EQ(sky->getChildrenCount(), 4u) << "1 s at speed 5";
    harness().step(2);
    EXPECT_EQ(sky->getChildrenCount(), 2u);

    data()->setBattleBgSpeed(1);
    scene->loadCloud(0);
    // Raised right after the launch. If the speed were read again in flight, the cloud would be
    // gone long before the 298 frames below, about 4.97 s, are over.
    data()->setBattleBgSpeed(5);
    harness().step(298);
    EXPECT_EQ(sky->getChildrenCount(), 4u) << "launched at speed 1: 5 s";
    EXPECT_LT(sky->getChildren().at(3)->getPositionY(), 0.0f);
    harness().step(4);
    EXPECT_EQ(sky->getChildrenCount(), 2u);
}

TEST_F(GameSceneTest, AirShipsComeFromTheRightOrMirroredFromTheLeft) {
    for (long long seed = 1; seed <= 6; ++seed) {
        start(kite::Size(480, 800), seed);
        SkyOnlyScene* scene = runScene(SkyOnlyScene::create(1));
        scene->initBG(1);
        // The scheduled clouds would add children of their own and upset the counts and the index
        // below.
        scene->unschedule(&GameScene::loadCloud);
        kite::Random next = kite::Random::getInstance();
        // An odd draw, such as 0.37 giving 37, means entry from the left with the sprite flipped;
        // an even one means from the right, unflipped.
        const bool fromLeft = static_cast<int>(next.uniform() * 100) % 2 == 1;
        scene->loadAirShip(0);
        auto* ship = static_cast<kite::Sprite*>(scene->getBackground()->getChildren().at(3));
        const float w = ship->getContentSize().width;
        EXPECT_EQ(ship->isFlippedX(), fromLeft);
        EXPECT_EQ(ship->getPositionX(), fromLeft ? w / 2 : 480 - w / 2);
        // 359 frames fall just short of 6 s, and two more go past it.
        harness().step(359);
        EXPECT_EQ(scene->getBackground()->getChildrenCount(), 4u) << "6 s at speed 1";
        harness().step(2);
        EXPECT_EQ(scene->getBackground()->getChildrenCount(), 2u);
    }
}

TEST_F(GameSceneTest, ShakeMovesOnlyTheSkyAndEndsWhereItStarted) {
    GameScene* scene = runScene(GameScene::create());
    kite::Node* sky = scene->getBackground();
    const kite::Vec2 rest = sky->getPosition();
    scene->getEventDispatcher()->dispatchCustomEvent("shake");
    // Three frames in, the sky is pushed to the right while the scheduler stays at 0, so planes
    // and their positions are untouched by the shake.
    harness().step(3);
    EXPECT_GT(sky->getPositionX(), rest.x);
    EXPECT_EQ(scene->getWaveScheduler()->getPositionX(), 0.0f);
    harness().step(20); // 0.32 s in all.
    // The horizontal position comes back through moves and gets a small tolerance; the vertical
    // one must not change at all and is compared exactly.
    EXPECT_NEAR(sky->getPositionX(), rest.x, 0.001f);
    EXPECT_EQ(sky->getPositionY(), rest.y);
}

TEST_F(GameSceneTest, BackInFrontTheHiddenHudShowsAndAPendingReviveRestartsTheMusic) {
    GameScene* scene = runScene(GameScene::create());
    // The scene's own HUD, hidden as a screen capture leaves it.
    kite::Node* hud = scene->getChildByTag(GameScene::kHudTag);
    ASSERT_NE(hud, nullptr);
    hud->setVisible(false);
    kite::Director* director = kite::Director::getInstance();
    director->pushScene(kite::Scene::create());
    // The switch needs a frame to take effect, here and again after popScene.
    harness().step();
    // Set while the battle is covered, so that only its return to the front can act on the flag
    // and clear it.
    data()->setBornState(true);
    // Drops the music call made at creation, so the single call expected below must come from the
    // return.
    kite::AudioEngine::getInstance()->clearRecordedCalls();
    director->popScene();
    harness().step();
    EXPECT_TRUE(hud->isVisible());
    EXPECT_FALSE(data()->getBornState());
    auto music = audioCalls("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].file, "sound/battle.ogg");
    EXPECT_TRUE(music[0].loop);
}

TEST_F(GameSceneTest, EndlessDistanceGrowsFiveUnitsPerSecondAfterOneSecond) {
    InfiniteGameScene* scene = runScene(InfiniteGameScene::create());
    EXPECT_EQ(data()->getDistInInfi(), 0);
    harness().step(59);
    EXPECT_EQ(scene->getDistance(), 0);
    // After 61 frames the first unit has been counted; 60 more frames add five, and 1 + 5 = 6.
    harness().step(2);
    EXPECT_EQ(scene->getDistance(), 1);
    harness().step(60);
    EXPECT_EQ(scene->getDistance(), 6);
    EXPECT_EQ(data()->getDistInInfi(), 6);
    // The label may be missing, and the distance must still count without it.
    if (scene->getDistanceLabel()) {
        EXPECT_EQ(scene->getDistanceLabel()->getString(), "6");
    }
}

TEST_F(GameSceneTest, EndlessAndBossRushUseTheCampaignLevelForTheAirShipRule) {
    // The level has to be set before create, since the scene takes it over while being built.
    data()->setTollgate(3);
    InfiniteGameScene* endless = runScene(InfiniteGameScene::create());
    EXPECT_EQ(endless->getTollgateIndex(), 3);
    start(kite::Size(480, 800), 1);
    // Level 1 has air ships whatever the draw gives, so this result does not depend on the seed.
    data()->setTollgate(1);
    BossGameScene* bosses = runScene(BossGameScene::create());
    EXPECT_TRUE(bosses->hasAirShips());
}

} // namespace
