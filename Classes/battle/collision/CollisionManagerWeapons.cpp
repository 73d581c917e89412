// CollisionManager: the screen-wide weapons of the HUD (bomb, black hole, bomb sweep, shield
// bomb), the stop of the hero's laser, and the drops and effects the referee spawns.
#include "battle/collision/CollisionManager.h"

#include "battle/art/EffectArt.h"
#include "battle/art/EffectManager.h"
#include "battle/pickups/GoldGroup.h"
#include "battle/pickups/GoldSprite.h"
#include "battle/planes/BossPlane.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/Random.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kShieldBombScene = "effect/NodeShield.csb";
// The shield bomb's pieces that glow.
const char* const kShieldBombGlows[] = {"Sprite_4", "Sprite_3"};

// Truncated towards zero as the beam's stop is; heights beyond an int's range are held at its ends.
int truncatedHeight(float y) {
    // Converting a float outside int's range is undefined. The limit lies below the largest int,
    // 2147483647, which a float cannot hold exactly and would round up past the range.
    constexpr float kLimit = 2e9f;
    // std::clamp would pass a NaN through unchanged, so it needs its own answer before the cast.
    if (std::isnan(y))
        return 0;
    return static_cast<int>(std::clamp(y, -kLimit, kLimit));
}

} // namespace

// ---- Drops and effects -------------------------------------------------------------------------

void CollisionManager::playEffect(const char* file) {
    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void CollisionManager::dropItem(const kite::Vec2& position, int type, int speed) {
    ItemSprite* item = ItemSprite::createItem(position, static_cast<ItemType>(type), speed);
    if (!item)
        return; // Logged by the item.
    m_effectHolder->addChild(item, kDropZ);
    // Only items that were really created are tallied. The cast turns a negative type into a huge
    // number, so this one comparison keeps both ends of the array.
    if (static_cast<size_t>(type) < m_drops.size())
        ++m_drops[static_cast<size_t>(type)];
}

void CollisionManager::dropGold(const kite::Vec2& position, int crystalType, int count) {
    GoldGroup* burst = GoldGroup::create(position, crystalType, count);
    if (!burst)
        return; // Logged by the burst.
    m_effectHolder->addChild(burst, kDropZ);
    ++m_goldBursts;
    // Counts the gold when the burst appears, whether or not the hero collects it: 5 crystals add
    // five times the value of one, while m_goldBursts grows by one.
    m_goldDropped += count * GoldSprite::goldPerCrystal(crystalType);
}

void CollisionManager::addExplosion(const kite::Vec2& position) {
    if (EffectManager* explosion = EffectManager::create(kEffectExplosion, position, kExplosionLifetime))
        m_effectHolder->addChild(explosion, kExplosionZ);
}

void CollisionManager::addPowerItem(const kite::Vec2& position) {
    dropItem(position, kItemPowerUp, kPowerUpSpeed);
}

void CollisionManager::pauseUpdate() {
    unscheduleUpdate();
}

void CollisionManager::resumeUpdate() {
    // A referee that has ended its battle stays ended.
    if (m_collisionRunning)
        scheduleUpdateWithPriority(kUpdatePriority);
}

// ---- Shield ----------------------------------------------------------------------------------

void CollisionManager::setShieldBomb() {
    // Only a request: the hit tests call this while they walk the live lists, and the blast's
    // settlement would change those lists under them. Two requests before the next frame give one
    // blast but spend two shields.
    m_shieldBombRequested = true;
    DataManager* data = DataManager::getInstance();
    data->subShield(1);
    // The shield's look goes only with the last shield; with others left it stays on.
    if (data->getShield() < 1)
        if (HeroPlane* hero = activeHero())
            hero->showShield(false);
    playEffect("sound/shieldBomb.ogg");
}

void CollisionManager::shieldBomb() {
    const kite::Vec2 h = activeHero() ? activeHero()->getPlane()->getPosition() : kite::Vec2();
    // The animation is optional: if the scene cannot be made, the bullets below are still cleared
    // and turned into gold.
    if (kite::Node* blast = EffectArt::getInstance().createPlayingScene(kShieldBombScene, false)) {
        for (const char* name : kShieldBombGlows)
            if (auto* glow = dynamic_cast<kite::Sprite*>(blast->findChildRecursive(name)))
                glow->setBlendFunc(kite::BlendFunc::ADDITIVE);
        blast->setPosition(h);
        m_effectHolder->addChild(blast, kShieldBombZ, kShieldBombTag);
        // Counted from the latest blast, so that each shows for its full second at least.
        unschedule(&CollisionManager::removeShieldAnim);
        scheduleOnce(&CollisionManager::removeShieldAnim, kShieldBombLifetime);
    }
    for (Bullet* bullet : m_roster.enemyBullets().getLive()) {
        const kite::Vec2 p = bullet->getPosition();
        // Start and target are the same point, so the crystal belongs where its bullet was. These
        // crystals add to the gold dropped but not to the number of bursts; a bullet whose crystal
        // fails is condemned all the same.
        if (GoldSprite* crystal = GoldSprite::createGold(p, p, kKillCrystal)) {
            m_effectHolder->addChild(crystal);
            m_goldDropped += GoldSprite::goldPerCrystal(kKillCrystal);
        }
        m_roster.enemyBullets().condemn(bullet);
    }
    // The blast takes the place of the frame's normal steps, so this call also settles what the
    // last collide condemned, such as the plane whose ram set off the bomb.
    refreshOld();
}

void CollisionManager::removeShieldAnim(float) {
    // A loop, because a second blast within the first one's second restarts the timer and leaves
    // both under the same tag.
    while (kite::Node* blast = m_effectHolder->getChildByTag(kShieldBombTag))
        blast->removeFromParentAndCleanup(true);
}

// ---- Bombs -------------------------------------------------------------------------------------

void CollisionManager::hurtBossByBomb(BossPlane* boss) {
    if (boss->hurt(DataManager::getInstance()->getBombPower(), kite::Vec2(0, 0)))
        m_roster.bossPlanes().condemn(boss);
}

void CollisionManager::bombArea(int level) {
    pauseUpdate();
    // Level 0 covers the lowest 20 % of the screen, level 2 the lowest 60 %: on a height of 1000,
    // planes with y below 600. The level does not change the damage to bosses, which comes from
    // DataManager.
    const float reach = g_visibleSize.height * 0.2f * static_cast<float>(level + 1);
    for (EnemyPlane* plane : m_roster.enemyPlanes().getLive())
        if (plane->getPlane() && plane->getPlane()->getPositionY() < reach)
            m_roster.enemyPlanes().condemn(plane);
    m_roster.condemnAllEnemyBullets();
    for (kite::Node* node : m_roster.bossPlanes().getLive())
        if (auto* boss = dynamic_cast<BossPlane*>(node))
            hurtBossByBomb(boss);
    refreshOld();
    // The settlement above may have ended the collision pass by a boss's death; the update then
    // stays off.
    resumeUpdate();
}

void CollisionManager::blackHole() {
    m_roster.condemnAllEnemyBullets();
    // The planes stay in the live list while they fall, so they can still be shot or ram the hero
    // before the second is over.
    for (EnemyPlane* plane : m_roster.enemyPlanes().getLive())
        pullIntoBlackHole(plane);
    for (kite::Node* node : m_roster.bossPlanes().getLive()) {
        auto* boss = dynamic_cast<BossPlane*>(node);
        if (!boss)
            continue;
        hurtBossByBomb(boss);
        pickBlackHolePoints(boss);
    }
}

void CollisionManager::pullIntoBlackHole(EnemyPlane* plane) {
    kite::Sprite* sprite = plane->getPlane();
    // A plane already stopped has left the screen; its condemnation is pending.
    if (!sprite || plane->getKillState())
        return;
    // The flight path has to end first, or its actions would move the sprite against the fall to
    // the centre.
    sprite->stopAllActions();
    plane->stopSingleShooting();
    const kite::Vec2 centre(g_visibleSize.width / 2, g_visibleSize.height / 2);
    // The fall holds the plane: it ends with the plane's condemnation, or with the sprite's clean-up.
    kite::RefPtr<EnemyPlane> held(plane);
    // The three actions of the Spawn share the same second; the Sequence calls back only after
    // them, so the plane is condemned once it has reached the centre.
    sprite->runAction(kite::Sequence::create(
        {kite::Spawn::create({kite::MoveTo::create(kBlackHoleSeconds, centre),
                              kite::RotateBy::create(kBlackHoleSeconds, kBlackHoleTurn),
                              kite::ScaleBy::create(kBlackHoleSeconds, kBlackHoleScale)}),
         kite::CallFunc::create([this, held] { pushBlackHolePlanes(held.get()); })}));
}

void CollisionManager::pushBlackHolePlanes(EnemyPlane* plane) {
    m_roster.enemyPlanes().condemn(plane);
}

void CollisionManager::pickBlackHolePoints(BossPlane* boss) {
    m_blackHolePoints.clear();
    // Points, index and timer are reset together, so a black hole used during an earlier series
    // starts again at its own first point.
    m_blackHoleIndex = 0;
    const kite::Rect area = boss->getCollideRect();
    kite::Random& random = kite::Random::getInstance();
    for (int i = 0; i < kBlackHoleBlasts; ++i) {
        // A random share of the width is added to the left edge: with the edge at 100, a width of
        // 200 and a draw of 0.25, x is 150.
        const float x = area.getMinX() + random.uniform() * area.size.width;
        const float y = area.getMinY() + random.uniform() * area.size.height;
        m_blackHolePoints.emplace_back(x, y);
    }
    unschedule(&CollisionManager::addExplodeByBlackHole);
    // The repeat count leaves out the first call: 2 repeats make 3 calls, one for each point.
    schedule(&CollisionManager::addExplodeByBlackHole, kBlackHoleBlastInterval, kBlackHoleBlasts - 1, 0);
}

void CollisionManager::addExplodeByBlackHole(float) {
    if (m_blackHoleIndex >= m_blackHolePoints.size())
        return;
    addExplosion(m_blackHolePoints[m_blackHoleIndex]);
    ++m_blackHoleIndex;
}

void CollisionManager::setBomb2Plane(EnemyPlane* plane) {
    m_bombSweepOn = true;
    // The reference keeps the bomber alive for the sweep even after its registry has let it go;
    // clearBomb2Plane releases it.
    m_bombSweepPlane = plane;
}

void CollisionManager::clearBomb2Plane() {
    pauseUpdate();
    m_bombSweepOn = false;
    m_bombSweepPlane.reset();
    resumeUpdate();
}

// ---- The hero's laser ------------------------------------------------------------------------

int CollisionManager::getLaserUpValue(const kite::Vec2& foot, int damage) {
    // Starting from the screen's height means a target whose middle is at or above the top edge
    // neither stops the beam nor takes damage.
    int result = static_cast<int>(g_visibleSize.height);
    // A box the beam runs into: it spans the beam's x strictly and lies wholly above its foot.
    const auto stopsBeam = [&foot](const kite::Rect& box) {
        return box.getMinX() < foot.x && foot.x < box.getMaxX() && foot.y < box.getMinY();
    };
    EnemyPlane* plane = nullptr;
    for (EnemyPlane* candidate : m_roster.enemyPlanes().getLive()) {
        kite::Sprite* sprite = candidate->getPlane();
        if (candidate->getKillState() || !sprite)
            continue;
        const kite::Rect box = sprite->getBoundingBox();
        const int middle = truncatedHeight(box.getMidY());
        // The beam ends at the middle of the box, not at its lower edge. With a height of 960 and
        // middles at 620.8 and 540.3, the result goes from 960 to 620 to 540; on a tie the first
        // in the list wins.
        if (stopsBeam(box) && middle < result) {
            result = middle;
            plane = candidate;
        }
    }
    BossPlane* boss = nullptr;
    for (kite::Node* node : m_roster.bossPlanes().getLive()) {
        auto* candidate = dynamic_cast<BossPlane*>(node);
        if (!candidate)
            continue;
        const kite::Rect box = candidate->getCollideRect();
        const int middle = truncatedHeight(box.getMidY());
        // The result carries over from the planes, so a boss takes the beam only when strictly
        // lower: with a plane at 500, a boss at 500 is passed over and one at 499 replaces it.
        if (stopsBeam(box) && middle < result) {
            result = middle;
            boss = candidate;
        }
    }
    const kite::Vec2 hitPoint(foot.x, static_cast<float>(result));
    // One target at most is hurt. If a boss was chosen it is below any plane found, and one
    // already killed still stops the beam without the plane behind it being hurt.
    if (boss) {
        if (!boss->getKillState() && boss->hurt(damage, hitPoint))
            m_roster.bossPlanes().condemn(boss);
    } else if (plane && !plane->getHPState() && plane->hurt(damage, hitPoint)) {
        m_roster.enemyPlanes().condemn(plane);
    }
    DataManager::getInstance()->setLaserUpValue(result);
    return result;
}
