// The hero plane: the instance, set-up, the finger drag, health, birth and the fly-out.
// Weapons and power levels are in HeroPlaneWeapons.cpp, the signs of damage and pick-ups in
// HeroPlaneEffects.cpp.
#include "battle/planes/HeroPlane.h"

#include "battle/art/HeroArt.h"
#include "battle/bullets/BulletManager.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/scene/GameScene.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/FinishLayerInfi.h"
#include "ui/WinLayer.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/Touch.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const kHeroSceneFormat = "fighters/hero%d/NodeHero%d.csb";
const char* const kShieldImage = "bullet/shield.png";
constexpr float kShieldTurnSeconds = 5;
const char* const kDangerScene = "effect/NodeDanger.csb";
// The danger overlay is laid out for a design height of 800.
constexpr float kLayoutHeight = 800;
// Heroes 2 and 3 have longer transforms into the crazy mode.
constexpr int kTransformEndFrames[] = {130, 130, 150, 170};

// Clamps `v` to [half, extent - half], as the drag's edge rule reads.
float clampToEdge(float v, float half, float extent) {
    // The lower bound is tested first, so it wins if the extent is too small for both. With `half`
    // 20 and `extent` 480, 10 becomes 20, 470 becomes 460 and 200 stays.
    if (half >= v)
        return half;
    if (extent - half <= v)
        return extent - half;
    return v;
}

// The HUD's shield (left) and bomb (right) buttons fill squares in the playfield's bottom
// corners; the plane's centre stays out of them, or the player loses it under a thumb.
constexpr float kCornerButtonSize = 98;

// `to` moved out of the corner squares, `from` being where the plane was. A plane that came
// from above a button rests on its top; one that came along the bottom between the buttons
// stops at the button's side instead of jumping up onto it.
kite::Vec2 outOfCornerButtons(const kite::Vec2& from, kite::Vec2 to, float width) {
    // With a width of 480 the right square starts at x 382. A move from (200, 50) to (90, 50) ends
    // at (98, 50), held at the left button's side; a move from (50, 120) to (50, 90) ends at (50,
    // 98), resting on its top.
    const float rightSquare = width - kCornerButtonSize;
    const bool inLeft = to.x < kCornerButtonSize;
    const bool inRight = to.x > rightSquare;
    if (to.y >= kCornerButtonSize || (!inLeft && !inRight))
        return to;
    // The bounds include the squares' edges, so a plane already held at x = 98 still counts as
    // coming from between and stays at the side on the next move instead of being lifted to the
    // top.
    const bool cameFromBetween =
        from.y < kCornerButtonSize && from.x >= kCornerButtonSize && from.x <= rightSquare;
    if (cameFromBetween)
        to.x = inLeft ? kCornerButtonSize : rightSquare;
    else
        to.y = kCornerButtonSize;
    return to;
}

} // namespace

HeroPlane* HeroPlane::m_sharePlane = nullptr;

HeroPlane* HeroPlane::getInstance() {
    if (!m_sharePlane) {
        m_sharePlane = new HeroPlane();
        m_sharePlane->init();
    }
    return m_sharePlane;
}

// The pointer is cleared first so that `getInstance` builds a new object while the old one is
// still there to copy the counters from. `release` then drops the reference that `new` gave. The
// fresh instance has only a bare plane node and no hit points until `setAttributes` runs, and
// pointers taken from the old one must be fetched again.
void HeroPlane::purge() {
    if (!m_sharePlane)
        return;
    HeroPlane* old = m_sharePlane;
    m_sharePlane = nullptr;
    HeroPlane* fresh = getInstance();
    fresh->m_deaths = old->m_deaths;
    fresh->m_rebirths = old->m_rebirths;
    old->release();
}

bool HeroPlane::init() {
    if (!kite::Sprite::init())
        return false;
    m_boxSize = kite::Size(kBoxSide, kBoxSide);
    m_warning = false;
    m_flyInTime = 1;
    // Protected from the start; `changeState` sets 0 once the timer from `born` fires.
    m_state = 1;
    m_dead = false;
    // The plane node exists from the start, so that a hero whose record is missing still has
    // a position for everything that aims at it.
    createPlaneNode();
    return true;
}

// `purge` copies both counters, so without this call a new battle would begin with the counts of
// the previous one.
void HeroPlane::resetBattleRecord() {
    m_deaths = 0;
    m_rebirths = 0;
}

// The order matters: `loadHero` fills the record that the later steps read, and `createHeroNode`
// computes the centre where `createShield` puts the shield. The steps add new children without
// removing earlier ones, so setting up another hero needs a fresh instance from `purge`. The aim
// target is set before the record check, so it is valid for a bad id too.
void HeroPlane::setAttributes(int heroId, bool inBattle) {
    m_inBattle = inBattle;
    BulletManager::getInstance()->setAimTarget(m_plane);
    if (!loadHero(heroId))
        return;
    createHeroNode();
    createShield();
    if (inBattle)
        flyIn();
    else
        m_shield->setVisible(false);
    if (!m_attributes.plane_id.empty())
        BulletManager::getInstance()->create(this, m_attributes.plane_id[0], kEntityHero, true, 0);
    setWingAttributes();
    createDanger();
    listenToPickups();
    createEffectLayers();
}

bool HeroPlane::loadHero(int heroId) {
    if (heroId < 1 || heroId > static_cast<int>(g_heroAttributes.size())) {
        kite::log("HeroPlane: config/HeroPlane.json has no hero %d (%zu records)", heroId,
                  g_heroAttributes.size());
        return false;
    }
    m_attributes = g_heroAttributes[static_cast<size_t>(heroId - 1)];
    if (m_attributes.plane_id.empty())
        kite::log("HeroPlane: config/HeroPlane.json: hero %d has an empty \"plane_id\"; it has no guns",
                  heroId);
    // `selectWeaponSet` reads the hero's `plane_id` list, so the record must be copied before it.
    // On a bad id none of this runs, the maximum stays 0 and `getHP` reports 0.
    m_powerLevel = 0;
    selectWeaponSet(m_powerLevel);
    setHP(m_attributes.HP);
    return true;
}

void HeroPlane::createPlaneNode() {
    m_plane = kite::Node::create();
    m_plane->setPosition(g_visibleSize.width / 2, -m_plane->getContentSize().height);
    addChild(m_plane, kPlaneZ);
}

void HeroPlane::createHeroNode() {
    // The id goes in twice: hero 2 gives "fighters/hero2/NodeHero2.csb". Even the longest int
    // needs fewer than 64 characters here.
    char path[64];
    std::snprintf(path, sizeof(path), kHeroSceneFormat, m_attributes.id, m_attributes.id);
    m_heroScenePath = path;
    m_heroNode = HeroArt::loadScene(m_heroScenePath);
    m_heroNode->setPosition(static_cast<float>(m_attributes.offset_x),
                            static_cast<float>(m_attributes.offset_y));
    m_plane->addChild(m_heroNode);
    const int id = m_attributes.id;
    // The id itself is the index: 1 gives 130, 2 gives 150, 3 gives 170. Ids outside the table
    // fall back to element 0.
    m_transformEndFrame = id >= 0 && id < static_cast<int>(std::size(kTransformEndFrames))
                              ? kTransformEndFrames[id]
                              : kTransformEndFrames[0];
    const kite::Size& size = m_plane->getContentSize();
    m_planeCentre = kite::Vec2(size.width / 2, size.height / 2);
}

void HeroPlane::createShield() {
    m_shield = HeroArt::createSprite(kShieldImage);
    m_shield->setPosition(m_planeCentre);
    m_shield->runAction(kite::RepeatForever::create(kite::RotateBy::create(kShieldTurnSeconds, 360)));
    m_plane->addChild(m_shield, kShieldZ);
}

void HeroPlane::flyIn() {
    if (DataManager::getInstance()->getShield() < 1)
        m_shield->setVisible(false);
    // The move is relative to the start position below the screen; a visible height of 800 lifts
    // the plane by 200. The drag is bound only after the move, so finger and action do not both
    // set the position.
    m_plane->runAction(
        kite::Sequence::create({kite::MoveBy::create(m_flyInTime, kite::Vec2(0, g_visibleSize.height / 4)),
                                kite::CallFunc::create([this] { bindListener(); })}));
}

// The overlay hangs on the hero object, not on the plane node, so it does not travel with the
// plane. A visible height of 1200 gives a scale of 1.5.
void HeroPlane::createDanger() {
    m_dangerShown = false;
    m_dangerNode = HeroArt::loadScene(kDangerScene);
    HeroArt::playTimeline(m_dangerNode, kDangerScene, true);
    m_dangerNode->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
    m_dangerNode->setScale(g_visibleSize.height / kLayoutHeight);
    m_dangerNode->setVisible(false);
    addChild(m_dangerNode);
}

void HeroPlane::listenToPickups() {
    kite::EventDispatcher* dispatcher = getEventDispatcher();
    // The inner lambda copies `handler` because it runs long after this function has returned.
    // These listeners belong to `m_plane`, whereas the drag listener belongs to the hero object.
    auto listen = [&](const char* name, void (HeroPlane::*handler)()) {
        auto* listener = kite::EventListenerCustom::create(
            name, [this, handler](kite::EventCustom*) { (this->*handler)(); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, m_plane);
    };
    listen("power_up", &HeroPlane::changeHeroBullet);
    listen("bomb_up", &HeroPlane::eatBomb);
}

// Cracks stay fixed on the hero object, while the crystal glow is a child of the plane node and
// follows it.
void HeroPlane::createEffectLayers() {
    m_glassLayer = kite::Node::create();
    addChild(m_glassLayer, kGlassZ);
    m_goldEffectNode = kite::Node::create();
    m_plane->addChild(m_goldEffectNode, kGoldEffectZ);
    m_goldEffectOn = false;
}

// ---- Touch --------------------------------------------------------------------------------

void HeroPlane::bindListener() {
    // A second registered listener would apply each finger movement twice.
    if (isTouchBound())
        return;
    m_touchListener = kite::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [this](kite::Touch* t, kite::Event* e) { return onTouchBegan(t, e); };
    m_touchListener->onTouchMoved = [this](kite::Touch* t, kite::Event* e) { onTouchMoved(t, e); };
    m_touchListener->onTouchEnded = [this](kite::Touch* t, kite::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(), this);
}

bool HeroPlane::isTouchBound() const {
    return m_touchListener && m_touchListener->isRegistered();
}

bool HeroPlane::onTouchBegan(kite::Touch*, kite::Event*) {
    return true;
}

void HeroPlane::onTouchMoved(kite::Touch* touch, kite::Event*) {
    // The plane follows the finger's movement, not its place: it never jumps to the finger.
    kite::Vec2 p = m_plane->getPosition() + touch->getDelta();
    const kite::Size& size = m_plane->getContentSize();
    // The edges are clamped before the corner rule, which needs the plane's old position; so
    // `setAllPosition` comes last and takes the wingmen along.
    p.x = clampToEdge(p.x, size.width / 2, g_visibleSize.width);
    p.y = clampToEdge(p.y, size.height / 2, g_visibleSize.height);
    setAllPosition(outOfCornerButtons(m_plane->getPosition(), p, g_visibleSize.width));
}

void HeroPlane::onTouchEnded(kite::Touch*, kite::Event*) {}

void HeroPlane::setAllPosition(const kite::Vec2& position) {
    m_plane->setPosition(position);
    wingMove(position);
}

// ---- Health and state ---------------------------------------------------------------------

void HeroPlane::setHP(int hp) {
    m_hp = hp;
    m_maxHp = hp;
}

int HeroPlane::getHP() const {
    // Without a loaded record the maximum is 0 and the division below would have no meaning.
    // Because of the truncation a living hero can read 0: 5 of 1000 is 0.5 percent.
    if (m_maxHp <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(m_hp) / m_maxHp * 100);
}

bool HeroPlane::subCollideHP() {
    // With a maximum of 50 a ram costs 16, so three rams from full health leave 2 and the fourth
    // takes the points below zero.
    return subHP(static_cast<int>(m_maxHp * kRamShare));
}

kite::Rect HeroPlane::getBBox() const {
    const kite::Vec2& p = m_plane->getPosition();
    return kite::Rect(p.x - m_boxSize.width / 2, p.y - m_boxSize.height / 2, m_boxSize.width,
                      m_boxSize.height);
}

void HeroPlane::showShield(bool show) {
    if (m_shield && m_shield->isVisible() != show)
        m_shield->setVisible(show);
}

bool HeroPlane::isShieldShown() const {
    return m_shield && m_shield->isVisible();
}

void HeroPlane::changeState(float) {
    m_state = 0;
}

// ---- Birth and the end of a level ---------------------------------------------------------

void HeroPlane::born() {
    stopHeroShooting();
    // With `m_flyInTime` at 1 the guns start after 1 s and the protection ends after 2 s. During a
    // boss warning neither timer is set here, so the hero stays silent and keeps its current
    // state.
    if (!m_warning) {
        scheduleOnce(&HeroPlane::startHeroShooting, m_flyInTime);
        scheduleOnce(&HeroPlane::changeState, 2 * m_flyInTime);
    }
    DataManager::getInstance()->addRebornUse(1);
}

void HeroPlane::win() {
    stopHeroShooting();
    scheduleOnce(&HeroPlane::moveAfterWin, 1.0f);
}

// The wingmen's sprites do not hang under the plane node, so each gets its own copy of the rise.
// The result layer follows when the plane's 2 s move ends, 3 s after `win`. Removing this object's
// listeners ends the drag, which would otherwise disturb the rise.
void HeroPlane::moveAfterWin(float) {
    auto* rise = kite::MoveBy::create(2.0f, kite::Vec2(0, g_visibleSize.height));
    for (EnemyPlane* wingman : m_wingmen)
        if (kite::Sprite* sprite = wingman->getPlane())
            sprite->runAction(rise->clone());
    m_plane->runAction(kite::Sequence::create({rise, kite::CallFunc::create([this] { sendSuccess(); })}));
    getEventDispatcher()->removeEventListenersForTarget(this);
}

void HeroPlane::sendSuccess() {
    const kite::Color4B dim(20, 20, 20, 127);
    kite::Scene* scene = kite::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    // Only the story and endless modes bring up a result layer; other modes end here without one.
    switch (DataManager::getInstance()->getPlayMode()) {
    case kModeStory:
        if (WinLayer* win = WinLayer::create(dim))
            scene->addChild(win, GameScene::kWinLayerZ);
        break;
    case kModeInfinite:
        if (FinishLayerInfi* result = FinishLayerInfi::create(dim))
            scene->addChild(result, GameScene::kEndlessResultZ);
        break;
    default:
        break;
    }
}
