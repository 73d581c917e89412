// BulletManager: weapon sets into formation objects, by the kind named in the gun-pattern table.
#include "battle/bullets/BulletManager.h"

#include "bulletType/BulletTypeLaser.h"
#include "bulletType/BulletTypeLine.h"
#include "bulletType/BulletTypeRandom.h"
#include "bulletType/BulletTypeSector.h"
#include "bulletType/BulletTypeTriangle.h"
#include "bulletType/FormationKind.h"
#include "data/ConfigTables.h"
#include "kite/Log.h"

namespace {

// A new, empty formation of `kind`, or nullptr for the kinds built elsewhere or unknown.
BulletType* createFormationOfKind(int kind) {
    // Lasers are absent because `initializeBullet` handles them before calling this; a new kind
    // needs a case here or it is logged as unknown.
    switch (kind) {
    case kKindLine:
        return BulletTypeLine::create();
    case kKindSector:
        return BulletTypeSector::create();
    case kKindTriangle:
        return BulletTypeTriangle::create();
    case kKindRandom:
        return BulletTypeRandom::create();
    default:
        return nullptr;
    }
}

// Element `i` of one of a weapon set's parallel lists; a short list is reported and reads 0.
int weaponEntry(const std::vector<int>& list, size_t i, int planeId, const char* key) {
    if (i < list.size())
        return list[i];
    kite::log("config/EnemyPlane.json: plane %d has fewer \"%s\" entries than \"bullet_formation_id\"",
              planeId, key);
    // As an interval, 0 makes `initializeBullet` skip the formation; as a delay it is passed on as
    // 0. A short list thus never reads out of bounds.
    return 0;
}

} // namespace

BulletManager* BulletManager::m_sharedBulletManager = nullptr;

BulletManager* BulletManager::getInstance() {
    if (!m_sharedBulletManager) {
        // The static pointer keeps the reference that `new` starts with; `purge` gives it back.
        m_sharedBulletManager = new BulletManager();
        m_sharedBulletManager->init();
    }
    return m_sharedBulletManager;
}

void BulletManager::purge() {
    if (!m_sharedBulletManager)
        return;
    BulletManager* old = m_sharedBulletManager;
    // Cleared before the release so that `getInstance` builds a fresh manager instead of returning
    // the old one. Pointers obtained before a purge must not be used afterwards. Without an
    // instance, purging creates none.
    m_sharedBulletManager = nullptr;
    old->release();
    getInstance();
}

bool BulletManager::init() {
    return kite::Layer::init();
}

void BulletManager::createFormations(kite::Node* owner, kite::Node* shooterNode, int planeAttributesId,
                                     EntityType type, bool flag, int tagBase) {
    // The shooter, type, flag and tag are parked in members for `initializeBullet` to read, so it
    // relies on being called from this loop.
    m_shooterNode = shooterNode;
    m_entityType = type;
    m_flag = flag;
    m_tagCounter = tagBase;
    if (planeAttributesId < 1 || static_cast<size_t>(planeAttributesId) > g_planeAttributes.size()) {
        kite::log("config/EnemyPlane.json: no plane with id %d for a weapon set", planeAttributesId);
        m_shooterNode = nullptr;
        return;
    }
    // `bullet_formation_id` sets the number of formations; the interval and delay lists are read
    // at the same index.
    const PlaneAttributes& plane = g_planeAttributes[static_cast<size_t>(planeAttributesId - 1)];
    for (size_t i = 0; i < plane.bullet_formation_id.size(); ++i) {
        initializeBullet(owner, plane.bullet_formation_id[i],
                         weaponEntry(plane.shoot_interval, i, planeAttributesId, "shoot_interval"),
                         weaponEntry(plane.shoot_delay, i, planeAttributesId, "shoot_delay"));
        // Advances even when an entry was skipped, so a tag is always `tagBase` plus the list
        // index: from 100, three entries with the second skipped give tags 100 and 102.
        ++m_tagCounter;
    }
    // The shooter is held as a plain pointer, so it is cleared on both exits rather than left to
    // dangle once that node is gone.
    m_shooterNode = nullptr;
}

void BulletManager::initializeBullet(kite::Node* parent, int formationId, int intervalMs, int delayMs) {
    // Entries with an id or interval below 1 are skipped silently. This comes before the kind is
    // known, so a laser also needs an interval of at least 1, although it does not use it.
    if (formationId < 1 || intervalMs < 1 || !parent)
        return;
    if (static_cast<size_t>(formationId) > g_bulletFormation.size()) {
        kite::log("config/BulletFormationType.json: no formation with id %d", formationId);
        return;
    }
    const int kind = formationKindOf(formationId);
    if (kind == kKindLaser) {
        // A beam follows its shooter every frame; the interval and the delay play no part.
        if (BulletTypeLaser* laser = BulletTypeLaser::create(m_shooterNode, formationId, false))
            parent->addChild(laser, 0, m_tagCounter);
        return;
    }
    BulletType* formation = createFormationOfKind(kind);
    if (!formation) {
        kite::log("config/BulletFormationType.json: formation %d has unknown formation_type %d", formationId,
                  kind);
        return;
    }
    // On failure the formation is never attached to the parent, and so never enters the scene.
    if (!formation->createBullet(m_shooterNode, formationId, intervalMs, delayMs, m_entityType, m_flag))
        return;
    // The kind decided which class was created above, which makes this cast valid. The call comes
    // after `createBullet` has succeeded and before the formation joins its parent.
    if (kind == kKindRandom)
        static_cast<BulletTypeRandom*>(formation)->initRandomInfo();
    parent->addChild(formation, 0, m_tagCounter);
}
