// Enemy planes: hit points scaled by the level and the endless wave, damage with a
// limited spark, and the end of a plane.
#include "battle/planes/EnemyPlane.h"

#include "battle/art/BattleArt.h"
#include "battle/art/EffectManager.h"
#include "battle/bullets/BulletManager.h"
#include "bulletType/BulletType.h"
#include "bulletType/FormationKind.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/Log.h"
#include "kite/SceneReader.h"
#include "kite/Timeline.h"

namespace {

// Wingman set k uses tags k x 10 + i.
constexpr int kWingSetTagStep = 10;
const char* const kTargetMarkerFile = "effect/NodeTarget.csb";

} // namespace

EnemyPlane* EnemyPlane::create(int special) {
    return kite::createAutoreleased<EnemyPlane>(special);
}

bool EnemyPlane::init(int special) {
    if (!kite::Sprite::init())
        return false;
    m_special = special;
    m_killState = false;
    m_hpState = false;
    m_hitEffectCounter = 0;
    schedule(&EnemyPlane::removeEffect, kHitEffectPeriod);
    return true;
}

// Ids count from 1, so id 1 reads element 0 and an id equal to the table size is the last valid
// one. A bad id stores a default record rather than keeping the previous one, so the plane does
// not go on with another plane's data.
bool EnemyPlane::loadAttributes(int planeId) {
    if (planeId < 1 || planeId > static_cast<int>(g_planeAttributes.size())) {
        kite::log("EnemyPlane: config/EnemyPlane.json has no plane %d (%zu records)", planeId,
                  g_planeAttributes.size());
        m_attributes = PlaneAttributes();
        return false;
    }
    m_attributes = g_planeAttributes[static_cast<size_t>(planeId - 1)];
    return true;
}

// The record is loaded first because the image, its art type and the hit points all come from it.
// A repeated call takes the old image out before `m_plane` is pointed at the new one. The guns get
// tag base 0, the set that `stopShooting` and `stopSingleShooting` address.
void EnemyPlane::setPlaneAttributes(int planeId, EntityType who) {
    bool known = loadAttributes(planeId);
    if (m_plane)
        m_plane->removeFromParentAndCleanup(true);
    m_plane =
        BattleArt::getInstance().createSprite(m_attributes.image, BattleArt::planeArt(m_attributes.type));
    m_plane->setPosition(kParkedX, kParkedY);
    addChild(m_plane.get(), kImageZ);
    // The record's HP times the level's and the wave's ratios, exact and rounded once.
    m_hp = DataManager::getInstance()->getEnemyHP(m_attributes.HP);
    if (known)
        BulletManager::getInstance()->create(this, planeId, who, false, 0);
}

bool EnemyPlane::hurt(int damage, const kite::Vec2& hitPoint) {
    // Damage equal to the hit points kills: with 10 left, a hit of 10 returns true and `m_hp`
    // stays 10, while a hit of 9 leaves 1. A killing hit shows neither spark nor flash.
    if (damage >= m_hp) {
        m_hpState = true;
        return true;
    }
    m_hp -= damage;
    addHitEffect(hitPoint);
    if (!m_hurtFlash)
        m_hurtFlash = kite::Sequence::create(
            {kite::TintTo::create(0.1f, 255, 0, 0), kite::TintTo::create(0.1f, 255, 255, 255)});
    m_plane->stopAction(m_hurtFlash.get()); // A flash under way starts again; else nothing.
    m_plane->runAction(m_hurtFlash.get());
    return false;
}

void EnemyPlane::addHitEffect(const kite::Vec2& hitPoint) {
    // The flag is cleared by the repeating timer started in `init`, not by the end of a spark, so
    // hits between two ticks share one spark.
    if (hitPoint == kite::Vec2(0, 0) || m_hitEffectCounter != 0)
        return;
    m_hitEffectCounter = 1;
    ++m_hitEffectsShown;
    EffectManager::showHitSpark(hitPoint, kHitEffectLifetime);
}

void EnemyPlane::removeEffect(float) {
    m_hitEffectCounter = 0;
}

BulletType* EnemyPlane::gunAt(int tagBase, size_t i) const {
    // Base 10 and `i` = 2 look up tag 12. The cast gives nullptr both for a missing child and for
    // a child that is no gun, and `setGunsShooting` skips either.
    return dynamic_cast<BulletType*>(getChildByTag(tagBase + static_cast<int>(i)));
}

void EnemyPlane::setGunsShooting(int tagBase, bool on) {
    for (size_t i = 0; i < m_attributes.bullet_formation_id.size(); ++i) {
        // Laser guns start and stop through the laser weapon, which joins with the lasers.
        BulletType* gun = isLaserFormation(m_attributes.bullet_formation_id[i]) ? nullptr : gunAt(tagBase, i);
        if (!gun)
            continue;
        if (on)
            gun->startShootingBullet();
        else
            gun->stopShootingBullet();
    }
}

void EnemyPlane::stopShooting() {
    if (m_killState)
        return;
    // Only tag base 0 is stopped here. The image leaves the node tree, but the reference held by
    // `m_plane` keeps the sprite alive for later `getPlane` calls.
    m_killState = true;
    setGunsShooting(0, false);
    if (m_plane)
        m_plane->removeFromParentAndCleanup(true);
}

void EnemyPlane::stopSingleShooting() {
    setGunsShooting(0, false);
}

void EnemyPlane::startShooting(int n) {
    // `n` counts from 1: 1 gives tag base 0 and 3 gives 20.
    setGunsShooting((n - 1) * kWingSetTagStep, true);
}

void EnemyPlane::stopWingShooting(int n) {
    setGunsShooting((n - 1) * kWingSetTagStep, false);
}

void EnemyPlane::changeBullet(int planeId, bool, int k) {
    // The old set has to stop before the load, because the loop walks the formation list of the
    // current record. With `k` = 1 this stops the tags from 0, and the new guns get the tags from
    // 10, which `startShooting(2)` starts.
    stopWingShooting(k);
    if (loadAttributes(planeId))
        BulletManager::getInstance()->create(this, planeId, kEntityWing, false, k * kWingSetTagStep);
}

void EnemyPlane::wingBackBullet(int planeId) {
    // Only the record changes: image, hit points and guns stay as they are, but later start and
    // stop calls follow this record's formation list.
    loadAttributes(planeId);
}

void EnemyPlane::setPlanePos(const kite::Vec2& position) {
    if (m_plane)
        m_plane->setPosition(position);
}

void EnemyPlane::addTarget() {
    if (!m_plane)
        return;
    kite::Node* marker = kite::SceneReader::createNode(kTargetMarkerFile);
    if (!marker)
        return; // Logged by the reader.
    if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(kTargetMarkerFile)) {
        marker->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
    const kite::Size& size = m_plane->getContentSize();
    marker->setPosition(size.width / 2, size.height / 2);
    m_plane->addChild(marker);
}
