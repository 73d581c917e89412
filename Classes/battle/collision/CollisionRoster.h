// Who takes part in the referee's hit tests: the six registries (enemy planes, hero, wingman and
// enemy bullets, bosses, laser sweeps), which list a bullet joins by its entity type, the enemy
// count the wave schedulers read, and the order in which registrations and removals take effect.
// Knows nothing of scores or effects: what a settled plane or boss earns is the caller's.
#pragma once

#include "battle/bullets/Bullet.h"
#include "battle/collision/CollisionRegistry.h"

#include "kite/Node.h"

#include <functional>

class EnemyPlane;

class CollisionRoster {
public:
    // Out of line: the registries release planes, known only to the source.
    CollisionRoster();
    ~CollisionRoster();
    CollisionRoster(const CollisionRoster&) = delete;
    CollisionRoster& operator=(const CollisionRoster&) = delete;

    // Registration takes effect at the next `refreshNew`; removal is settled at the next
    // `settle`. Each registry holds a reference until then.
    void addEnemyPlane(EnemyPlane* plane);
    // A formation retires `plane`: condemned, and the enemy count drops by one.
    void removeEnemyPlane(EnemyPlane* plane);
    // An enemy bullet also counts as registered in this battle.
    void addEnemyBullet(Bullet* bullet);
    // A bullet joins and leaves the list of whoever fired it, by its entity type (hero, wingman,
    // enemy); a bullet of another type joins none.
    void addBullet(Bullet* bullet);
    void removeBullet(Bullet* bullet);
    // The list the bullets of `type` join; nullptr for a type that fires none.
    CollisionRegistry<Bullet>* bulletListOf(EntityType type);
    void condemnAllEnemyBullets();

    // Moves every waiting registration into its live list: hero bullets, wingman bullets, enemy
    // planes, enemy bullets, bosses, laser sweeps.
    void refreshNew();
    // Settles what was condemned, in that order: bullets and sweeps leave the scene, planes and
    // bosses are handed to `settlePlane` and `settleBoss` first.
    void settle(const std::function<void(EnemyPlane*)>& settlePlane,
                const std::function<void(kite::Node*)>& settleBoss);
    // Removes every condemned bullet of `bullets` from the scene and the list now.
    static void removeCondemnedNow(CollisionRegistry<Bullet>& bullets);
    // Empties the enemy plane, hero bullet, enemy bullet and boss registries and zeroes the
    // enemy count. Wingman bullets and laser sweeps are left alone.
    void clear();

    // The planes the formations have put on screen and not yet lost.
    void addEnemyPlaneCount(int n) { m_enemyPlaneCount += n; }
    int getEnemyPlaneCount() const { return m_enemyPlaneCount; }
    int getEnemyBulletsRegistered() const { return m_enemyBulletsRegistered; }

    CollisionRegistry<EnemyPlane>& enemyPlanes() { return m_enemyPlanes; }
    CollisionRegistry<Bullet>& heroBullets() { return m_heroBullets; }
    CollisionRegistry<Bullet>& wingBullets() { return m_wingBullets; }
    CollisionRegistry<Bullet>& enemyBullets() { return m_enemyBullets; }
    CollisionRegistry<kite::Node>& bossPlanes() { return m_bossPlanes; }
    CollisionRegistry<kite::Node>& laserScans() { return m_laserScans; }
    const CollisionRegistry<EnemyPlane>& enemyPlanes() const { return m_enemyPlanes; }
    const CollisionRegistry<Bullet>& heroBullets() const { return m_heroBullets; }
    const CollisionRegistry<Bullet>& wingBullets() const { return m_wingBullets; }
    const CollisionRegistry<Bullet>& enemyBullets() const { return m_enemyBullets; }
    const CollisionRegistry<kite::Node>& bossPlanes() const { return m_bossPlanes; }
    const CollisionRegistry<kite::Node>& laserScans() const { return m_laserScans; }

private:
    CollisionRegistry<EnemyPlane> m_enemyPlanes;
    CollisionRegistry<Bullet> m_heroBullets;
    CollisionRegistry<Bullet> m_wingBullets;
    CollisionRegistry<Bullet> m_enemyBullets;
    CollisionRegistry<kite::Node> m_bossPlanes;
    CollisionRegistry<kite::Node> m_laserScans;
    int m_enemyPlaneCount = 0;
    int m_enemyBulletsRegistered = 0;
};
