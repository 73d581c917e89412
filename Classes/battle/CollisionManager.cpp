// CollisionManager: the registries, the enemy count and the order of the per-frame pass.
#include "battle/CollisionManager.h"

#include "battle/EnemyPlane.h"
#include "data/DataManager.h"

CollisionManager* CollisionManager::m_shareCollisionManager = nullptr;

CollisionManager* CollisionManager::getInstance() {
    if (!m_shareCollisionManager) {
        m_shareCollisionManager = new CollisionManager();
        m_shareCollisionManager->init();
    }
    return m_shareCollisionManager;
}

void CollisionManager::purge() {
    if (!m_shareCollisionManager)
        return;
    CollisionManager* old = m_shareCollisionManager;
    m_shareCollisionManager = nullptr;
    old->release();
    getInstance();
}

bool CollisionManager::init() {
    if (!kite::Node::init())
        return false;
    m_effectHolder = kite::Sprite::create();
    addChild(m_effectHolder);
    scheduleUpdate();
    m_collisionRunning = true;
    return true;
}

void CollisionManager::stop() {
    if (!m_collisionRunning)
        return;
    m_collisionRunning = false;
    clear();
    unscheduleUpdate();
}

void CollisionManager::clear() {
    m_enemyPlanes.clear();
    m_heroBullets.clear();
    m_enemyBullets.clear();
    m_bossPlanes.clear();
    m_effectHolder->removeAllChildrenWithCleanup(true);
    m_enemyPlaneCount = 0;
}

void CollisionManager::addEnemyPlane(EnemyPlane* plane) {
    m_enemyPlanes.add(plane);
}

void CollisionManager::removeEnemyPlane(EnemyPlane* plane) {
    m_enemyPlanes.condemn(plane);
    m_enemyPlaneCount -= 1;
}

void CollisionManager::addHeroBullet(Bullet* bullet) {
    m_heroBullets.add(bullet);
}

void CollisionManager::removeHeroBullet(Bullet* bullet) {
    m_heroBullets.condemn(bullet);
}

void CollisionManager::addWingBullet(Bullet* bullet) {
    m_wingBullets.add(bullet);
}

void CollisionManager::removeWingBullet(Bullet* bullet) {
    m_wingBullets.condemn(bullet);
}

void CollisionManager::addEnemyBullet(Bullet* bullet) {
    m_enemyBullets.add(bullet);
}

void CollisionManager::removeEnemyBullet(Bullet* bullet) {
    m_enemyBullets.condemn(bullet);
}

void CollisionManager::addBossPlane(kite::Node* boss) {
    m_bossPlanes.add(boss);
    DataManager::getInstance()->addEnemyNum(1);
}

void CollisionManager::addLaserScan(kite::Node* laserScan) {
    m_laserScans.add(laserScan);
}

void CollisionManager::removeLaserScan(kite::Node* laserScan) {
    m_laserScans.condemn(laserScan);
}

void CollisionManager::update(float dt) {
    refreshNew();
    refreshOld();
    collide();
}

void CollisionManager::refreshNew() {
    m_heroBullets.refreshNew();
    m_wingBullets.refreshNew();
    m_enemyPlanes.refreshNew();
    m_enemyBullets.refreshNew();
    m_bossPlanes.refreshNew();
    m_laserScans.refreshNew();
}

void CollisionManager::refreshOld() {
    // The settlement of the condemned (removal from the scene, score, kills, explosions, drops)
    // is filled in together with the hit tests; each registry's `settle` does the list work.
}

void CollisionManager::collide() {
    // The hit tests, in their fixed order, are filled in together with the settlement.
}
