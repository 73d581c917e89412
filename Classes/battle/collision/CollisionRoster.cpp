// CollisionRoster: the referee's registries and the order they change in.
#include "battle/collision/CollisionRoster.h"

#include "battle/planes/EnemyPlane.h"

namespace {

// Sorts planes, bullets, bosses and sweeps into one registry per kind and applies changes in two
// delayed steps. Adding only queues an object until `refreshNew`, and removing only condemns it
// until `settle`, so the live lists hold still while hit tests walk them. Bullets and sweeps then
// simply leave the scene, while planes and bosses go to the caller's callbacks.
void removeFromScene(kite::Node* node) {
    node->removeFromParentAndCleanup(true);
}

} // namespace

CollisionRoster::CollisionRoster() = default;

CollisionRoster::~CollisionRoster() = default;

void CollisionRoster::addEnemyPlane(EnemyPlane* plane) {
    m_enemyPlanes.add(plane);
}

// The count drops now, not at `settle`, and once per call, so call this once for each plane.
void CollisionRoster::removeEnemyPlane(EnemyPlane* plane) {
    m_enemyPlanes.condemn(plane);
    m_enemyPlaneCount -= 1;
}

void CollisionRoster::addEnemyBullet(Bullet* bullet) {
    m_enemyBullets.add(bullet);
    ++m_enemyBulletsRegistered;
}

CollisionRegistry<Bullet>* CollisionRoster::bulletListOf(EntityType type) {
    switch (type) {
    case kEntityHero:
        return &m_heroBullets;
    case kEntityWing:
        return &m_wingBullets;
    case kEntityEnemy:
        return &m_enemyBullets;
    default:
        return nullptr;
    }
}

void CollisionRoster::addBullet(Bullet* bullet) {
    if (bullet->getEntityType() == kEntityEnemy)
        addEnemyBullet(bullet); // Counted as registered, too.
    else if (CollisionRegistry<Bullet>* list = bulletListOf(bullet->getEntityType()))
        list->add(bullet);
}

void CollisionRoster::removeBullet(Bullet* bullet) {
    if (CollisionRegistry<Bullet>* list = bulletListOf(bullet->getEntityType()))
        list->condemn(bullet);
}

// Condemning appends to another list, so the live list can be walked meanwhile. Bullets still
// waiting for `refreshNew` are not condemned.
void CollisionRoster::condemnAllEnemyBullets() {
    for (Bullet* bullet : m_enemyBullets.getLive())
        m_enemyBullets.condemn(bullet);
}

void CollisionRoster::refreshNew() {
    m_heroBullets.refreshNew();
    m_wingBullets.refreshNew();
    m_enemyPlanes.refreshNew();
    m_enemyBullets.refreshNew();
    m_bossPlanes.refreshNew();
    m_laserScans.refreshNew();
}

void CollisionRoster::settle(const std::function<void(EnemyPlane*)>& settlePlane,
                             const std::function<void(kite::Node*)>& settleBoss) {
    m_heroBullets.settle(removeFromScene);
    m_wingBullets.settle(removeFromScene);
    // An enemy bullet condemned by `settlePlane` still goes in this call; a hero bullet condemned
    // there waits for the next.
    m_enemyPlanes.settle(settlePlane);
    m_enemyBullets.settle(removeFromScene);
    m_bossPlanes.settle(settleBoss);
    m_laserScans.settle(removeFromScene);
}

// Erases from the live list, so never call it while walking that list.
void CollisionRoster::removeCondemnedNow(CollisionRegistry<Bullet>& bullets) {
    bullets.settle(removeFromScene);
}

void CollisionRoster::clear() {
    m_enemyPlanes.clear();
    m_heroBullets.clear();
    m_enemyBullets.clear();
    m_bossPlanes.clear();
    m_enemyPlaneCount = 0;
}
