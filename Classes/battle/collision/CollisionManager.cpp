// CollisionManager: the order of the per-frame pass and what a settled plane or boss earns; the
// registries and their order of change are `CollisionRoster`'s. The tests are in CollisionManagerHits.cpp,
// the weapons, drops and effects in CollisionManagerWeapons.cpp, death and the timers in
// CollisionManagerDeath.cpp.
#include "battle/collision/CollisionManager.h"

#include "battle/collision/CollisionGrid.h"
#include "battle/planes/BossPlane.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Log.h"

// Referees a battle through one shared node whose update runs each frame. An update first brings
// in new registrations, then settles what has been condemned, and only then runs the hit tests,
// while a pending shield bomb takes the place of all three steps. Settling turns a condemned plane
// or boss into score, kill counts and drops, using DataManager for the figures and the roster for
// the lists. Outside boss mode, settling a boss also ends the frame pass.
CollisionManager* CollisionManager::m_shareCollisionManager = nullptr;

CollisionManager* CollisionManager::getInstance() {
    if (!m_shareCollisionManager) {
        // The pointer is set before init runs, so a getInstance call made during init gets this
        // object instead of building a second one.
        m_shareCollisionManager = new CollisionManager();
        m_shareCollisionManager->init();
    }
    return m_shareCollisionManager;
}

void CollisionManager::purge() {
    if (!m_shareCollisionManager)
        return;
    CollisionManager* old = m_shareCollisionManager;
    // Cleared before the release: otherwise getInstance below would hand back the old object. With
    // no instance at all, purge creates none.
    m_shareCollisionManager = nullptr;
    old->release();
    getInstance();
}

CollisionManager::~CollisionManager() = default;

bool CollisionManager::init() {
    if (!kite::Node::init())
        return false;
    m_effectHolder = kite::Sprite::create();
    addChild(m_effectHolder);
    setBulletQueries(nullptr);
    scheduleUpdateWithPriority(kUpdatePriority);
    // Only the battle scene gets the updateTarget timer; the frame pass is scheduled in any scene.
    if (DataManager::getInstance()->getSceneID() == kSceneBattle)
        schedule(&CollisionManager::updateTarget, kTargetInterval);
    m_collisionRunning = true;
    m_shieldBombRequested = false;
    m_captureTexture = kite::Texture2D::create();
    return true;
}

void CollisionManager::setBulletQueries(const BulletQueryFactory& make) {
    const kite::Rect screen(0, 0, g_visibleSize.width, g_visibleSize.height);
    // An empty factory selects the grid, sized from the visible area at this call: 480 by 800
    // would give 15 by 25 cells of 32. The factory runs three times because a query holds one list
    // at a time, so each call must return its own object.
    const BulletQueryFactory& factory =
        make ? make : BulletQueryFactory([screen] { return std::make_unique<CollisionGrid>(screen); });
    m_heroQuery = factory();
    m_wingQuery = factory();
    m_enemyQuery = factory();
}

void CollisionManager::stop() {
    if (!m_collisionRunning)
        return;
    m_collisionRunning = false;
    clear();
    unscheduleUpdate();
}

void CollisionManager::clear() {
    m_roster.clear();
    m_effectHolder->removeAllChildrenWithCleanup(true);
}

// ---- Registration ---------------------------------------------------------------------------

void CollisionManager::addBossPlane(kite::Node* boss) {
    // A node of another type is only logged: it is still registered and counted as an enemy, but
    // refreshOld passes over it without a reward.
    if (!dynamic_cast<BossPlane*>(boss))
        kite::log("CollisionManager: boss %p is not a BossPlane; it takes part in no hit test",
                  static_cast<void*>(boss));
    m_roster.bossPlanes().add(boss);
    DataManager::getInstance()->addEnemyNum(1);
}

// ---- The frame -------------------------------------------------------------------------------

void CollisionManager::update(float) {
    if (m_shieldBombRequested) {
        // Lowered before the call, so a request raised while the bomb runs is kept for the next
        // frame.
        m_shieldBombRequested = false;
        shieldBomb();
        return;
    }
    refreshNew();
    refreshOld();
    collide();
}

void CollisionManager::refreshNew() {
    m_roster.refreshNew();
}

void CollisionManager::refreshOld() {
    m_roster.settle([this](EnemyPlane* plane) { settleEnemyPlane(plane); },
                    [this](kite::Node* node) {
                        if (auto* boss = dynamic_cast<BossPlane*>(node))
                            settleBoss(boss);
                    });
}

// A plane condemned twice (a bullet and a ram in one frame) is rewarded once: the first
// settlement sets its kill state.
void CollisionManager::settleEnemyPlane(EnemyPlane* plane) {
    if (plane->getKillState())
        return;
    kite::Sprite* sprite = plane->getPlane();
    const kite::Vec2 p = sprite ? sprite->getPosition() : plane->getPosition();
    DataManager* data = DataManager::getInstance();
    const PlaneSize size = plane->getSize();
    if (size == kPlaneSmall || size == kPlaneMiddle || size == kPlaneLarge)
        data->addScoreType(size);
    m_roster.addEnemyPlaneCount(-1);
    data->addKillNum(1);
    playEffect("sound/explode.ogg");
    addExplosion(p);
    // At most one drop per plane. A laser special is passed on as the item type itself, so the
    // laser item values must stay contiguous and equal to the specials.
    const int special = plane->getSpecial();
    if (special == kSpecialPowerUp)
        dropItem(p, kItemPowerUp, kPowerUpSpeed);
    else if (special >= kItemLaserUp && special <= kItemLaserRight)
        dropItem(p, special, kLaserItemSpeed);
    else if (special == kSpecialGold && data->getPlayMode() != kModeInfinite)
        dropGold(p, kKillCrystal, data->getKillGold(size));
    plane->stopShooting();
}

void CollisionManager::settleBoss(BossPlane* boss) {
    if (boss->getKillState())
        return;
    const kite::Vec2 p = boss->getPlane()->getPosition();
    DataManager* data = DataManager::getInstance();
    // The first amount is looked up through getKillGold, the second is dropped as it stands.
    const int gold1 = data->getKillGold(boss->getGold1());
    const int gold2 = boss->getGold2();
    // Marked before any reward, so settling this boss again stops at the check above.
    boss->setKilled();
    data->addKillNum(1);
    // They leave at the next removal of enemy bullets.
    m_roster.condemnAllEnemyBullets();
    dropGold(p, kKillCrystal, gold1);
    dropGold(p, kBossCrystal, gold2);
    HeroPlane* hero = activeHero();
    if (hero)
        hero->stopHeroShooting();
    if (data->getPlayMode() == kModeBoss) {
        if (hero)
            hero->setWarning(true);
        dropItem(p, kItemPowerUp, kPowerUpSpeed);
        data->checkKillBoss();
        return;
    }
    // The level is over; the boss's death and the reward carry on without the referee.
    m_collisionRunning = false;
    // Unlike stop, this does not call clear, which would empty the roster while refreshOld is
    // still settling it and remove the effects.
    unscheduleUpdate();
}

int CollisionManager::getDropCount(ItemType type) const {
    // A negative type becomes a huge index here, so the one upper bound check also answers 0 for
    // it.
    const auto index = static_cast<size_t>(type);
    return index < m_drops.size() ? m_drops[index] : 0;
}
