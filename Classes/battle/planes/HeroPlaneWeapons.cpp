// The hero's weapons: one weapon set per power level, the wingmen's guns beside them, the
// power-up steps and the timed crazy mode at the top level.
#include "battle/art/HeroArt.h"
#include "battle/bullets/BulletManager.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "bulletType/BulletType.h"
#include "bulletType/BulletTypeLaser.h"
#include "bulletType/FormationKind.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInterval.h"
#include "kite/Log.h"
#include "kite/SceneReader.h"

namespace {

const char* const kCrazyOverlayScene = "effect/LayerBaoZou.csb";
const char* const kCrazyFlashName = "baozoushandian_7";
constexpr float kTransformSpeed = 2;

} // namespace

// Copies the plane record that holds this level's formations into m_weaponSet. The set is emptied
// first, so after a failure setLevelShooting finds no formations and switches nothing, instead of
// acting on the previous level's list.
bool HeroPlane::selectWeaponSet(int level) {
    m_weaponSet = PlaneAttributes();
    if (level < 0 || level > lastLevel())
        return false;
    const int planeId = m_attributes.plane_id[static_cast<size_t>(level)];
    if (planeId < 1 || planeId > static_cast<int>(g_planeAttributes.size())) {
        kite::log("HeroPlane: config/HeroPlane.json: hero %d \"plane_id\" level %d names plane %d, which "
                  "config/EnemyPlane.json does not have",
                  m_attributes.id, level, planeId);
        return false;
    }
    // Plane ids count from 1, so id 3 reads element 2.
    m_weaponSet = g_planeAttributes[static_cast<size_t>(planeId - 1)];
    return true;
}

int HeroPlane::wingPlaneId(const WingAttributes& wing, int level) const {
    if (level >= 0 && level < static_cast<int>(wing.plane_id.size()))
        return wing.plane_id[static_cast<size_t>(level)];
    kite::log("HeroPlane: config/Wing.json: wingman %d has no \"plane_id\" for level %d", wing.id, level);
    return 0;
}

void HeroPlane::setLevelShooting(bool on) {
    const std::vector<int>& formations = m_weaponSet.bullet_formation_id;
    for (size_t i = 0; i < formations.size(); ++i) {
        // The tag is the level's base plus the formation's index, with the same base that
        // buildLevel hands to the bullet manager. The third formation of level 2 is looked up as 2
        // * kLevelTagStep + 2. A tag without a child gives null, which the casts below turn into a
        // skip.
        kite::Node* child = getChildByTag(m_powerLevel * kLevelTagStep + static_cast<int>(i));
        if (isLaserFormation(formations[i])) {
            if (auto* laser = dynamic_cast<BulletTypeLaser*>(child)) {
                if (on)
                    laser->startLaserShooting();
                else
                    laser->stopLaserShooting();
            }
            continue;
        }
        auto* gun = dynamic_cast<BulletType*>(child);
        if (!gun)
            continue;
        if (on)
            gun->startShootingBullet();
        else
            gun->stopShootingBullet();
    }
}

// The unused float gives the method the shape of a timer callback; direct callers pass 0. Wingmen
// are addressed by power level plus one here and in stopHeroShooting, and the two must agree.
void HeroPlane::startHeroShooting(float) {
    setLevelShooting(true);
    for (EnemyPlane* wingman : m_wingmen)
        wingman->startShooting(m_powerLevel + 1);
}

void HeroPlane::stopHeroShooting() {
    setLevelShooting(false);
    for (EnemyPlane* wingman : m_wingmen)
        wingman->stopWingShooting(m_powerLevel + 1);
}

void HeroPlane::buildLevel(int level) {
    // New formations start shooting by themselves.
    BulletManager::getInstance()->create(this, m_attributes.plane_id[static_cast<size_t>(level)], kEntityHero,
                                         true, level * kLevelTagStep);
    // Keeps m_weaponSet in step with the level just built, because setLevelShooting finds that
    // level's guns through it.
    selectWeaponSet(level);
    for (size_t i = 0; i < m_wingmen.size(); ++i)
        m_wingmen.at(i)->changeBullet(wingPlaneId(m_wingAttributes[i], level), true, level);
}

void HeroPlane::switchWingmenBack(int level) {
    for (size_t i = 0; i < m_wingmen.size(); ++i)
        m_wingmen.at(i)->wingBackBullet(wingPlaneId(m_wingAttributes[i], level));
}

// A hero with a single level has lastLevel() 0 and is never crazy; with a last level of 3, only
// level 3 counts.
bool HeroPlane::isCrazy() const {
    return m_powerLevel > 0 && m_powerLevel == lastLevel();
}

void HeroPlane::changeHeroBullet() {
    if (m_inBattle) {
        playPickupEffect("effect/NodeChiPower.csb", kPowerEffectTag);
        playSound("sound/powerup.ogg");
    }
    // At the top level a further pick-up plays its effects but neither raises the level nor
    // restarts the crazy timer.
    if (m_powerLevel < lastLevel()) {
        // Must come before the level changes: the guns to stop are found through m_powerLevel and
        // m_weaponSet, and after the increment the old level's guns would keep firing.
        stopHeroShooting();
        ++m_powerLevel;
        if (m_allLevelsBuilt) {
            // Every level's formations exist since the first crazy mode; they are only switched.
            selectWeaponSet(m_powerLevel);
            switchWingmenBack(m_powerLevel);
            startHeroShooting(0);
        } else {
            buildLevel(m_powerLevel);
        }
        if (m_powerLevel == lastLevel())
            startCrazyMode();
    }
    // Both branches above may have started guns, so they are silenced again while the warning is
    // on.
    if (m_warning)
        stopHeroShooting();
}

void HeroPlane::startCrazyMode() {
    if (!m_warning) {
        if (m_inBattle)
            addCrazyOverlay();
        playTransform(0, m_transformEndFrame, kTransformSpeed);
        m_transformPlayed = true;
    }
    if (m_inBattle) {
        // Only in battle does a timer end the mode through backBullet; elsewhere the hero stays at
        // the top level.
        scheduleOnce(&HeroPlane::backBullet, static_cast<float>(DataManager::getInstance()->getCrazyTime()));
        m_allLevelsBuilt = true;
    }
}

// Ends the crazy mode one level below the top, so from level 3 the hero returns to 2 and the next
// power-up leads straight back to 3. The stop comes first because it needs the old level and its
// weapon set.
void HeroPlane::backBullet(float) {
    stopHeroShooting();
    if (m_powerLevel > 0)
        --m_powerLevel;
    selectWeaponSet(m_powerLevel);
    switchWingmenBack(m_powerLevel);
    // During a warning the lower level is selected but stays silent.
    if (!m_warning)
        startHeroShooting(0);
    if (getChildByTag(kCrazyOverlayTag))
        removeChildByTag(kCrazyOverlayTag);
    // The flag is unset when the mode began during a warning, and then there is no transformation
    // to play back.
    if (m_transformPlayed) {
        m_transformPlayed = false;
        playTransform(m_transformEndFrame, -1, 1);
    }
}

void HeroPlane::addCrazyOverlay() {
    kite::Node* overlay = kite::SceneReader::createNode(kCrazyOverlayScene);
    if (!overlay)
        return; // Logged by the reader; the crazy mode works without its look.
    HeroArt::playTimeline(overlay, kCrazyOverlayScene, false);
    overlay->setPosition(0, g_visibleSize.height * 0.25f);
    if (auto* flash = dynamic_cast<kite::Sprite*>(overlay->findChildRecursive(kCrazyFlashName)))
        flash->setBlendFunc(kite::BlendFunc::ADDITIVE);
    addChild(overlay, kCrazyOverlayZ, kCrazyOverlayTag);
}

// Plays frames `startFrame` to `endFrame` (-1: the end) of a fresh timeline of the hero's scene.
void HeroPlane::playTransform(int startFrame, int endFrame, float speed) {
    if (!m_heroNode)
        return;
    kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(m_heroScenePath);
    if (!timeline)
        return;
    // The previous timeline is stopped first, so that two of them never drive the hero's node at
    // once.
    if (m_transformTimeline)
        m_heroNode->stopAction(m_transformTimeline.get());
    m_heroNode->runAction(timeline);
    timeline->setTimeSpeed(speed);
    timeline->gotoFrameAndPlay(startFrame, endFrame < 0 ? timeline->getDuration() : endFrame, false);
    m_transformTimeline = timeline;
}

// ---- Wingmen ------------------------------------------------------------------------------

void HeroPlane::setWingAttributes() {
    for (int id : m_attributes.wing_id) {
        // Wingman ids count from 1. An unknown id is logged and left out, and since createWingMan
        // works from the resulting list, m_wingmen and m_wingAttributes still share their indices.
        if (id < 1 || id > static_cast<int>(g_wingAttributes.size())) {
            kite::log("HeroPlane: config/HeroPlane.json: hero %d \"wing_id\" names wingman %d, which "
                      "config/Wing.json does not have",
                      m_attributes.id, id);
            continue;
        }
        m_wingAttributes.push_back(g_wingAttributes[static_cast<size_t>(id - 1)]);
    }
    createWingMan();
}

void HeroPlane::createWingMan() {
    m_wingContainer = kite::Node::create();
    addChild(m_wingContainer);
    for (size_t i = 0; i < m_wingAttributes.size(); ++i) {
        const WingAttributes& wing = m_wingAttributes[i];
        EnemyPlane* wingman = EnemyPlane::create(0);
        wingman->setPlaneAttributes(wingPlaneId(wing, 0), kEntityWing);
        kite::Sprite* sprite = wingman->getPlane();
        // The record's position is an offset from the hero's plane; wingMove applies the same
        // offset, so each wingman keeps its place beside the hero.
        sprite->setPosition(m_plane->getPosition() + wing.pos);
        // Wingmen to the right of the hero use the mirrored picture.
        if (wing.pos.x > 0)
            sprite->setFlippedX(true);
        m_wingContainer->addChild(wingman, 0, static_cast<int>(i));
        m_wingmen.pushBack(wingman);
        if (m_inBattle)
            sprite->runAction(kite::MoveBy::create(m_flyInTime, kite::Vec2(0, g_visibleSize.height / 4)));
    }
}

void HeroPlane::wingMove(const kite::Vec2& position) {
    for (size_t i = 0; i < m_wingmen.size(); ++i)
        m_wingmen.at(i)->setPlanePos(position + m_wingAttributes[i].pos);
}
