// CollisionManager: the hit tests, in the order `collide` runs them. Bullets are points at their
// positions; which bullets lie in a shape is asked of the lists' `BulletQuery` answerers, whose
// answers come in list order, so hits apply in the order of the plain loops over the lists.
#include "battle/collision/CollisionManager.h"

#include "battle/bullets/LaserScan.h"
#include "battle/planes/BossPlane.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"

// Checks hasInstance first because getInstance makes a new hero when there is none, which is how
// heroDie gets its reborn one; merely asking must not create a hero.
HeroPlane* CollisionManager::activeHero() {
    return HeroPlane::hasInstance() ? HeroPlane::getInstance() : nullptr;
}

// False also when there is no hero. After a death with a spare life, activeHero already yields the
// new hero, so this turns true only through heroDie's last-life branch.
bool CollisionManager::isHeroGone() {
    HeroPlane* hero = activeHero();
    return hero && hero->isDead();
}

void CollisionManager::collide() {
    if (isHeroGone())
        return;
    // Each test starts from the lists and positions the one before left; a death on the last
    // life (`heroDie` marks the hero dead) ends the frame's tests at once.
    collideBulletCore(kEntityHero, m_roster.heroBullets(), *m_heroQuery);
    collideBulletCore(kEntityWing, m_roster.wingBullets(), *m_wingQuery);
    collideEnemyBullet();
    if (isHeroGone())
        return;
    collideEnemyPlane();
    if (isHeroGone())
        return;
    collideLaserScan();
    collideBossPlane();
    if (isHeroGone())
        return;
    if (m_bombSweepOn)
        collideBomb2Plane();
}

void CollisionManager::collideBulletCore(EntityType type, CollisionRegistry<Bullet>& bullets,
                                         BulletQuery& query) {
    const kite::Vector<Bullet*>& live = bullets.getLive();
    if (live.empty() || m_roster.enemyPlanes().getLive().empty())
        return;
    // One assign serves all planes: condemn leaves the live list as it is until a later
    // settlement, so the indices in m_hits stay valid through the loop.
    query.assign(live);
    for (EnemyPlane* plane : m_roster.enemyPlanes().getLive()) {
        kite::Sprite* sprite = plane->getPlane();
        if (plane->getKillState() || !sprite)
            continue;
        query.inBox(sprite->getBoundingBox(), m_hits);
        for (int index : m_hits) {
            Bullet* bullet = live.at(static_cast<size_t>(index));
            bullets.condemn(bullet);
            // A plane whose HP state is already set takes no more damage, yet the bullets over it
            // are still condemned.
            if (!plane->getHPState() && plane->hurt(bullet->getBulletPower(type), bullet->getPosition()))
                m_roster.enemyPlanes().condemn(plane);
        }
    }
}

// State 1 means protected: no damage and no hurt effect. The result is false after a death that
// led to a rebirth, so the caller's scan goes on with the new hero.
bool CollisionManager::hurtHero(int damage) {
    HeroPlane* hero = activeHero();
    if (!hero || hero->getState() == 1)
        return false;
    hero->subHP(damage);
    DataManager::getInstance()->changeHurtState();
    // Death comes at 1 point, not at 0: a hero with 30 points that loses 29 dies here.
    if (hero->getHP() <= 1)
        heroDie();
    return isHeroGone();
}

void CollisionManager::collideEnemyBullet() {
    HeroPlane* hero = activeHero();
    const kite::Vector<Bullet*>& live = m_roster.enemyBullets().getLive();
    if (hero && !live.empty()) {
        // The position before any death of this scan: a reborn hero is elsewhere, and protected.
        const kite::Vec2 h = hero->getPlane()->getPosition();
        m_enemyQuery->assign(live);
        // The limit is the square of 20 units: a bullet 10 across and 15 up gives 325 and hits,
        // one 15 across and 15 up gives 450 and misses.
        m_enemyQuery->inDisc(h, kHeroHitRadiusSquared, m_hits);
        DataManager* data = DataManager::getInstance();
        // Read once for the whole scan; it cannot go stale, because the bullet that breaks the
        // shield also ends the loop.
        const bool shielded = data->getShield() > 0;
        for (int index : m_hits) {
            Bullet* bullet = live.at(static_cast<size_t>(index));
            m_roster.enemyBullets().condemn(bullet);
            const int damage = bullet->getBulletPower(kEntityEnemy);
            if (shielded) {
                if (data->subShieldHP(damage)) {
                    // The remaining bullets of m_hits stay live after the break; the shield bomb
                    // requested here turns them into gold at the next frame.
                    setShieldBomb();
                    break;
                }
            } else if (hurtHero(damage)) {
                break;
            }
        }
    }
    // Reached on every path, even without a hero, so the laser and boss tests that follow no
    // longer see the bullets used up here.
    CollisionRoster::removeCondemnedNow(m_roster.enemyBullets());
}

void CollisionManager::collideEnemyPlane() {
    HeroPlane* hero = activeHero();
    if (!hero)
        return;
    const kite::Vec2 h = hero->getPlane()->getPosition();
    const kite::Rect heroBox = hero->getBBox();
    DataManager* data = DataManager::getInstance();
    for (EnemyPlane* plane : m_roster.enemyPlanes().getLive()) {
        kite::Sprite* sprite = plane->getPlane();
        if (!sprite)
            continue;
        // Truncated to an integer, the squared distance is at most the reach.
        const float distanceSquared = sprite->getPosition().distanceSquared(h);
        // Comparing with reach + 1 has the effect of truncation: 150000.7 still counts as in
        // reach, 150001 does not. The negated form also skips a distance that is not a number.
        if (!(distanceSquared < static_cast<float>(kRamReachSquared + 1)) ||
            !sprite->getBoundingBox().intersectsRect(heroBox))
            continue;
        m_roster.enemyPlanes().condemn(plane);
        // Fetched again for each plane, since a death earlier in this loop may have purged the
        // hero and put a reborn one in its place; the old pointer must not be used after that.
        hero = activeHero();
        if (hero->getState() == 1)
            continue;
        if (data->getShield() < 1) {
            hero->subCollideHP();
            data->changeHurtState();
            if (hero->getHP() <= 1) {
                heroDie();
                if (isHeroGone())
                    return;
            }
        } else {
            // Protection starts at once, so when two planes ram in the same frame the first costs
            // a shield and the second is condemned but stops at the state check above, costing
            // nothing.
            hero->setState(1);
            setShieldBomb();
            scheduleOnce(&CollisionManager::changeHeroState, kShieldRamProtection);
        }
    }
}

void CollisionManager::collideLaserScan() {
    if (m_roster.laserScans().getLive().empty() || m_roster.enemyBullets().getLive().empty())
        return;
    const kite::Vector<Bullet*>& live = m_roster.enemyBullets().getLive();
    // Bullets are only condemned in this loop, so one assign serves all sweeps. They leave at a
    // later settlement, at the latest in the next refreshOld, which comes before the hero is
    // tested against bullets again.
    m_enemyQuery->assign(live);
    for (kite::Node* node : m_roster.laserScans().getLive()) {
        auto* sweep = dynamic_cast<LaserScan*>(node);
        if (!sweep)
            continue;
        const LaserDir dir = sweep->getLaserDir();
        const kite::Vec2 line = sweep->getLaserPos();
        // A sweep going up or down is a line across the screen, so only its y matters; one going
        // left or right is matched by x alone.
        if (dir == kLaserUp || dir == kLaserDown)
            m_enemyQuery->inBand(BulletQuery::Band::Horizontal, line.y, LaserScan::kBandHalfWidth, m_hits);
        else if (dir == kLaserLeft || dir == kLaserRight)
            m_enemyQuery->inBand(BulletQuery::Band::Vertical, line.x, LaserScan::kBandHalfWidth, m_hits);
        else
            continue;
        for (int index : m_hits)
            m_roster.enemyBullets().condemn(live.at(static_cast<size_t>(index)));
    }
}

void CollisionManager::collideBossBullets(EntityType type, CollisionRegistry<Bullet>& bullets,
                                          BulletQuery& query) {
    for (kite::Node* node : m_roster.bossPlanes().getLive()) {
        auto* boss = dynamic_cast<BossPlane*>(node);
        const kite::Vector<Bullet*>& live = bullets.getLive();
        if (!boss || live.empty())
            continue;
        // The bullets condemned so far, by planes as well, left after the boss before.
        query.assign(live);
        // Bullets that planes condemned earlier in this frame are still in the list for the first
        // boss, so one bullet can hit a plane and that boss.
        query.inBox(boss->getCollideRect(), m_hits);
        for (int index : m_hits) {
            Bullet* bullet = live.at(static_cast<size_t>(index));
            bullets.condemn(bullet);
            if (!boss->getKillState() && boss->hurt(bullet->getBulletPower(type), bullet->getPosition()))
                m_roster.bossPlanes().condemn(boss);
        }
        // Removing the used bullets here means a bullet over two overlapping bosses hurts only the
        // first in list order. It also shortens the list, which is why each boss needs its own
        // assign: if 2 of 5 bullets hit, the next boss is asked about 3.
        CollisionRoster::removeCondemnedNow(bullets);
    }
}

void CollisionManager::collideBossPlane() {
    if (m_roster.bossPlanes().getLive().empty())
        return;
    collideBossBullets(kEntityHero, m_roster.heroBullets(), *m_heroQuery);
    collideBossBullets(kEntityWing, m_roster.wingBullets(), *m_wingQuery);
    for (kite::Node* node : m_roster.bossPlanes().getLive()) {
        HeroPlane* hero = activeHero();
        if (!hero || hero->getState() == 1)
            return;
        auto* boss = dynamic_cast<BossPlane*>(node);
        // Contact uses the box of the boss's sprite, whereas bullets and the hero's laser use
        // getCollideRect; changing one does not change the other.
        if (!boss || !hero->getBBox().intersectsRect(boss->getPlane()->getBoundingBox()))
            continue;
        if (!boss->getKillState() && boss->hurt(kBossTouchDamage, kite::Vec2(0, 0)))
            m_roster.bossPlanes().condemn(boss);
        // Called directly rather than through hurtHero, so neither the hero's remaining points nor
        // a shield count.
        heroDie();
        if (isHeroGone())
            return;
    }
}

void CollisionManager::collideBomb2Plane() {
    if (!m_bombSweepPlane || !m_bombSweepPlane->getPlane())
        return;
    // Positions are compared, not boxes, and strictly: with the bomber at y 200 the reach is 300,
    // so a plane at 299 goes and one at 300 stays.
    const float reach = m_bombSweepPlane->getPlane()->getPositionY() + kBombSweepReach;
    for (Bullet* bullet : m_roster.enemyBullets().getLive())
        if (bullet->getPositionY() < reach)
            m_roster.enemyBullets().condemn(bullet);
    // Bullets carry no reward and can leave now; the planes below are only condemned, as
    // refreshOld must still settle their score and drops.
    CollisionRoster::removeCondemnedNow(m_roster.enemyBullets());
    for (EnemyPlane* plane : m_roster.enemyPlanes().getLive())
        if (plane->getPlane() && plane->getPlane()->getPositionY() < reach)
            m_roster.enemyPlanes().condemn(plane);
}
