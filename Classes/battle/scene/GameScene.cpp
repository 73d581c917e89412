// The campaign battle scene and the set-up steps and sky the three battles share.
#include "battle/scene/GameScene.h"
#include "battle/art/BattleArt.h"
#include "battle/bullets/BulletManager.h"
#include "battle/bullets/LaserScan.h"
#include "battle/collision/CollisionManager.h"
#include "battle/hud/GameSceneUI.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/BattlePreload.h"
#include "battle/waves/EnemyManager.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Log.h"
#include "kite/Random.h"

#include <algorithm>

namespace {

constexpr float kGoEffectDelay = 0.2f;
// Sky objects cross twice the visible height in this many seconds at background speed 1.
constexpr float kCloudCrossing = 5.0f;
constexpr float kAirShipCrossing = 6.0f;
// The tiles overlap by this much so that no seam shows.
constexpr int kTileOverlap = 2;

// One cloud with its shadow. The mirrored flag flips both images, and leftEdge picks the side of
// the screen they fly along.
struct CloudLook {
    const char* cloud;
    const char* shadow;
    bool mirrored;
    bool leftEdge;
};
// By the draw k = 0 .. 3.
const CloudLook kClouds[] = {
    {"scene1/yun01.png", "scene1/yingzhi01.png", false, true},
    {"scene1/yun02.png", "scene1/yingzi02.png", false, false},
    {"scene1/yun01.png", "scene1/yingzhi01.png", true, false},
    {"scene1/yun02.png", "scene1/yingzi02.png", true, true},
};
const char* const kAirShipImage = "scene1/fenting.png";
const char* const kAirShipShadowImage = "scene1/yingzhi03png.png";

// One sideways move, relative to where the last one ended.
struct ShakeStep {
    float dx;
    float seconds;
};
// The net offset is zero.
const ShakeStep kShake[] = {{10, 0.05f}, {-10, 0.05f}, {8, 0.06f}, {-8, 0.04f}, {12, 0.04f}, {-12, 0.08f}};

struct LaserEvent {
    const char* name;
    LaserDir dir;
};
const LaserEvent kLaserEvents[] = {{"laser_up", kLaserUp},
                                   {"laser_down", kLaserDown},
                                   {"laser_left", kLaserLeft},
                                   {"laser_right", kLaserRight}};

// A speed below 1 would stop the sky objects for ever; the battle never sets one.
float skySpeed() {
    // The clamp also keeps the divisions in loadCloud and loadAirShip away from zero.
    return static_cast<float>(std::max(1, DataManager::getInstance()->getBattleBgSpeed()));
}

// Truncates to a whole number, so a draw of 0.375 gives 37. Callers reduce it with a modulo to
// choose among two or four cases.
int drawPercent() {
    return static_cast<int>(kite::Random::getInstance().uniform() * 100);
}

} // namespace

GameScene* GameScene::create() {
    return kite::createAutoreleased<GameScene>();
}

// The order of steps matters. startBattleData fills m_tollgateIndex, which the HUD, the enemy
// manager and the sky then use, and the fresh bullet manager is in place before the hero is born.
bool GameScene::init() {
    if (!kite::Scene::init())
        return false;
    stopMusic();
    preloadBattleFiles();
    DataManager::getInstance()->setSceneID(kSceneBattle);
    createEffectNodes();
    startBattleData();
    createHud(m_tollgateIndex);
    takeBulletManager();
    createHero();
    EnemyManager* enemies = EnemyManager::create();
    if (!enemies)
        return false;
    enemies->setTollgate(m_tollgateIndex);
    addWaveScheduler(enemies);
    addCollisionManager(true);
    initBG(m_tollgateIndex);
    scheduleUpdate();
    playBattleMusic();
    listenToLasers();
    listenTo("shake", [this] { shakeMap(); });
    finishSetUp();
    return true;
}

void GameScene::createEffectNodes() {
    m_hitEffectNode = kite::Node::create();
    addChild(m_hitEffectNode, kHitEffectZ, kHitEffectTag);
    m_bulletNode = kite::Node::create();
    addChild(m_bulletNode, kBulletNodeZ, kBulletNodeTag);
}

void GameScene::startBattleData() {
    DataManager* data = DataManager::getInstance();
    // The index is copied before the reset, and the later set-up steps work from the member.
    m_tollgateIndex = data->getTollgateIndex();
    data->resetTollgateData();
    data->setBattleOutcome(BattleOutcome::kRunning);
}

void GameScene::createHud(int tollgate) {
    // A HUD that fails to build does not stop the battle. onEnter looks it up by tag and copes
    // with finding none.
    if (GameSceneUI* hud = GameSceneUI::create(tollgate, true))
        addChild(hud, kHudZ, kHudTag);
}

void GameScene::takeBulletManager() {
    // Purging first makes getInstance build a new manager, so nothing carries over from an earlier
    // battle. The reference kept here lets cleanup tell this battle's manager from a later one's.
    BulletManager::purge();
    m_bulletManager = BulletManager::getInstance();
}

void GameScene::createHero() {
    HeroPlane::purge();
    HeroPlane* hero = HeroPlane::getInstance();
    // Only a new battle resets the record. The rebirth in onEnter skips this call and notes a
    // rebirth instead.
    hero->resetBattleRecord();
    hero->setAttributes(DataManager::getInstance()->getHeroIndex(), true);
    hero->born();
    addChild(hero, kHeroZ);
}

void GameScene::addWaveScheduler(WaveScheduler* scheduler) {
    // The member is a plain pointer; the scheduler is kept alive by being a child of the scene.
    m_waveScheduler = scheduler;
    addChild(scheduler, kWaveSchedulerZ);
}

// Replaces the collision singleton and attaches it to this scene, which is also how cleanup
// recognises it as this battle's own. The clear flag is false for the boss rush, which leaves the
// new manager's registries untouched.
void GameScene::addCollisionManager(bool clear) {
    CollisionManager::purge();
    CollisionManager* collision = CollisionManager::getInstance();
    if (clear)
        collision->clear();
    addChild(collision, kCollisionZ);
}

void GameScene::playBattleMusic() {
    playMusic(DataManager::getInstance()->getBossExist() ? "sound/boss.ogg" : "sound/battle.ogg");
}

void GameScene::listenTo(const std::string& eventName, std::function<void()> handler) {
    // The handler is moved into the listener, which drops the event argument, so callers can pass
    // plain functions without parameters.
    auto* listener = kite::EventListenerCustom::create(
        eventName, [handler = std::move(handler)](kite::EventCustom*) { handler(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GameScene::listenToLasers() {
    // The direction is captured by value, so each listener keeps its own after the loop has moved
    // on.
    for (const LaserEvent& event : kLaserEvents)
        listenTo(event.name, [this, dir = event.dir] { showLaserScan(dir); });
}

void GameScene::finishSetUp() {
    setTag(kSceneTag);
    scheduleOnce(&GameScene::playGoEffect, kGoEffectDelay);
}

void GameScene::stopMusic() {
    kite::AudioEngine::getInstance()->stopBackgroundMusic();
}

void GameScene::playMusic(const char* file) {
    // The mute setting is read only when a track starts; this function does not stop music that is
    // already playing.
    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playBackgroundMusic(file, true);
}

void GameScene::playEffect(const char* file) {
    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void GameScene::cleanup() {
    kite::Scene::cleanup();
    // The next battle may already have replaced the singletons by the time this one is cleaned up,
    // so each is purged only if it is still ours. The bullet manager is compared with the kept
    // reference, the other two by their parent. The reference must be dropped after the
    // comparison, not before.
    if (BulletManager::hasInstance() && BulletManager::getInstance() == m_bulletManager.get())
        BulletManager::purge();
    m_bulletManager = nullptr;
    if (CollisionManager::hasInstance() && CollisionManager::getInstance()->getParent() == this)
        CollisionManager::purge();
    if (HeroPlane::hasInstance() && HeroPlane::getInstance()->getParent() == this)
        HeroPlane::purge();
}

void GameScene::onEnter() {
    kite::Scene::onEnter();
    DataManager* data = DataManager::getInstance();
    // The battle is entered again with this flag set when the hero is to be reborn. The flag is
    // cleared at once so that a later entry does not build another hero. The old plane is purged
    // before the new one is set up from the current hero index.
    if (data->getBornState()) {
        data->setBornState(false, 1);
        HeroPlane::purge();
        HeroPlane* hero = HeroPlane::getInstance();
        hero->noteRebirth();
        hero->setAttributes(data->getHeroIndex(), true);
        hero->born();
        addChild(hero, kRebornHeroZ);
        stopMusic();
        playMusic("sound/battle.ogg");
    }
    kite::Node* hud = getChildByTag(kHudTag);
    if (hud && !hud->isVisible())
        hud->setVisible(true);
    // Tutorial steps whose button was tapped on the overlay act now that the battle is in front.
    if (data->getGuideIndex() == 7 && data->getGuideShieldState()) {
        // Cleared before the call, so one tap triggers one shield. The cast gives null when there
        // is no HUD, and the step is then skipped.
        data->setGuideShieldState(false);
        if (auto* ui = dynamic_cast<GameSceneUI*>(hud))
            ui->onShield();
    }
    if (data->getGuideIndex() == 8 && data->getGuideBombState()) {
        data->setGuideBombState(false);
        if (auto* ui = dynamic_cast<GameSceneUI*>(hud))
            ui->onBomb();
    }
}

void GameScene::update(float) {
    moveBG();
}

void GameScene::initBG(int tollgate) {
    m_background = kite::Sprite::create();
    addChild(m_background, kBackgroundZ, kBackgroundTag);

    std::string image;
    // Levels count from 1 and the table from 0, so level 3 reads record 2. Outside the table the
    // image name stays empty and the scene is still built.
    if (tollgate >= 1 && tollgate <= static_cast<int>(g_tollgate.size()))
        image = g_tollgate[static_cast<size_t>(tollgate - 1)].background;
    else
        kite::log("GameScene: config/Tollgate.json has no record %d for the background", tollgate);
    BattleArt& art = BattleArt::getInstance();
    m_tileA = art.createSprite(image, ArtKind::Background);
    m_tileA->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
    m_background->addChild(m_tileA, 0, kTileTag);
    m_tileB = art.createSprite(image, ArtKind::Background);
    // The second tile starts exactly one tile height above the first, so the pair covers the
    // screen as it scrolls.
    m_tileB->setPosition(g_visibleSize.width / 2, m_tileA->getPositionY() + m_tileA->getContentSize().height);
    m_background->addChild(m_tileB, 0);

    schedule(&GameScene::loadCloud, kCloudPeriod);
    // Decided once per battle; the first level always has them.
    m_hasAirShips = m_tollgateIndex == 1 || drawPercent() % 2 == 0;
    // On the first level the condition before this is settled without a random draw; other levels
    // use one up.
    if (m_hasAirShips)
        schedule(&GameScene::loadAirShip, kAirShipPeriod);
}

void GameScene::moveBG() {
    int yA = static_cast<int>(m_tileA->getPositionY());
    int yB = static_cast<int>(m_tileB->getPositionY());
    // Whole units per frame: a speed of 3 moves the tiles down by 6.
    const int step = 2 * DataManager::getInstance()->getBattleBgSpeed();
    yA -= step;
    yB -= step;
    const float h = m_tileA->getContentSize().height;
    // A tile is centred on its position, so at -h/2 its top edge has reached the bottom of the
    // screen. With h = 1280, tile A at -640 and B at 640, A jumps to 640 + 1280 - 2 = 1918. Both
    // tiles have already been stepped here, so the jump is measured from the other's new position.
    if (static_cast<float>(yA) <= -h / 2)
        yA = static_cast<int>(static_cast<float>(yB) + h - kTileOverlap);
    if (static_cast<float>(yB) <= -h / 2)
        yB = static_cast<int>(static_cast<float>(yA) + h - kTileOverlap);
    m_tileA->setPositionY(static_cast<float>(yA));
    m_tileB->setPositionY(static_cast<float>(yB));
}

void GameScene::launchSkyPair(kite::Sprite* object, kite::Sprite* shadow, bool leftEdge, float seconds) {
    const float w = g_visibleSize.width;
    const float h = g_visibleSize.height;
    m_background->addChild(object, kSkyObjectZ);
    m_background->addChild(shadow, kShadowZ);
    auto edgeX = [&](const kite::Sprite* sprite) {
        // Half the width keeps the sprite flush with its edge: one 200 wide is centred at 100 on
        // the left or w - 100 on the right.
        const float half = sprite->getContentSize().width / 2;
        return leftEdge ? half : w - half;
    };
    // Both start out of sight above the top edge. The shadow's lower edge touches it, while the
    // object starts half its own height further up.
    object->setPosition(edgeX(object), h + object->getContentSize().height);
    shadow->setPosition(edgeX(shadow), h + shadow->getContentSize().height / 2);
    kite::FiniteTimeAction* flight =
        kite::Sequence::create({kite::MoveBy::create(seconds, kite::Vec2(0, -2 * h)),
                                kite::CallFuncN::create([this](kite::Node* node) { removeNode(node); })});
    // The shadow runs a copy, so each sprite has its own action and its own progress.
    shadow->runAction(flight->clone());
    object->runAction(flight);
}

void GameScene::loadCloud(float) {
    const CloudLook& look = kClouds[drawPercent() % 4];
    BattleArt& art = BattleArt::getInstance();
    kite::Sprite* cloud = art.createSprite(look.cloud, ArtKind::Cloud);
    kite::Sprite* shadow = art.createSprite(look.shadow, ArtKind::CloudShadow);
    cloud->setFlippedX(look.mirrored);
    shadow->setFlippedX(look.mirrored);
    // The duration is fixed at launch: at speed 2 a cloud takes 5 / 2 = 2.5 seconds. A later
    // change of speed affects the tiles but not clouds already flying.
    launchSkyPair(cloud, shadow, look.leftEdge, kCloudCrossing / skySpeed());
}

void GameScene::loadAirShip(float) {
    const bool fromLeft = drawPercent() % 2 == 1;
    BattleArt& art = BattleArt::getInstance();
    kite::Sprite* ship = art.createSprite(kAirShipImage, ArtKind::AirShip);
    kite::Sprite* shadow = art.createSprite(kAirShipShadowImage, ArtKind::AirShipShadow);
    ship->setFlippedX(fromLeft);
    shadow->setFlippedX(fromLeft);
    launchSkyPair(ship, shadow, fromLeft, kAirShipCrossing / skySpeed());
}

void GameScene::removeNode(kite::Node* node) {
    node->removeFromParentAndCleanup(true);
}

// Moves the whole background container, so tiles, clouds and shadows shake together while moveBG
// goes on setting tile positions inside it. The moves are relative and last 0.32 seconds in all,
// so shakes that overlap still add up to no offset.
void GameScene::shakeMap() {
    kite::Vector<kite::FiniteTimeAction*> steps;
    for (const ShakeStep& step : kShake)
        steps.pushBack(kite::MoveBy::create(step.seconds, kite::Vec2(step.dx, 0)));
    m_background->runAction(kite::Sequence::create(steps));
}

void GameScene::showLaserScan(LaserDir dir) {
    LaserScan* sweep = LaserScan::create(dir);
    if (!sweep)
        return;
    addChild(sweep, kLaserZ);
    // The sweep is registered after it has joined the scene. If it could not be created, neither
    // step happens.
    CollisionManager::getInstance()->addLaserScan(sweep);
}

void GameScene::playGoEffect(float) {
    playEffect("sound/gogogo.ogg");
}
