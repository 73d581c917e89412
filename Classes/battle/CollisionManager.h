// The referee of a battle: registries of everything that can hit or be hit, settled and tested
// once per frame. This half keeps the registries and the enemy count; the settlement of the
// condemned (`refreshOld`) and the hit tests (`collide`) are empty seams filled separately.
#pragma once

#include "battle/Bullet.h"
#include "battle/CollisionRegistry.h"
#include "kite/Node.h"
#include "kite/Sprite.h"

class EnemyPlane;

class CollisionManager : public kite::Node {
public:
    // Creates and initialises the shared instance on first use.
    static CollisionManager* getInstance();
    // Replaces an existing instance by a fresh one; battle scenes call it at set-up.
    static void purge();

    bool init() override;
    // Ends the referee's work for this battle: clears the registries and stops the update.
    void stop();
    // Empties the enemy plane, hero bullet, enemy bullet and boss registries and the effect
    // holder, and zeroes the enemy count. Wingman bullets and laser sweeps are left alone.
    void clear();

    // Registration takes effect at the next `refreshNew`; removal is settled at the next
    // `refreshOld`. Each registry holds a reference until then.
    void addEnemyPlane(EnemyPlane* plane);
    // A formation retires `plane`: condemned, and the enemy count drops by one.
    void removeEnemyPlane(EnemyPlane* plane);
    void addHeroBullet(Bullet* bullet);
    void removeHeroBullet(Bullet* bullet);
    void addWingBullet(Bullet* bullet);
    void removeWingBullet(Bullet* bullet);
    void addEnemyBullet(Bullet* bullet);
    void removeEnemyBullet(Bullet* bullet);
    // A boss (a `BossPlane`); also counts one enemy in `DataManager`.
    void addBossPlane(kite::Node* boss);
    // A laser sweep (a `LaserScan`).
    void addLaserScan(kite::Node* laserScan);
    void removeLaserScan(kite::Node* laserScan);

    // The planes the formations have put on screen and not yet lost; the wave schedulers read it.
    void addEnemyPlaneCount(int n) { m_enemyPlaneCount += n; }
    int getEnemyPlaneCount() const { return m_enemyPlaneCount; }

    void update(float dt) override;
    // Moves every waiting registration into its live list: hero bullets, wingman bullets, enemy
    // planes, enemy bullets, bosses, laser sweeps.
    void refreshNew();
    // Settles what the previous pass condemned (removal, score, kills, drops). Empty for now: the
    // settlement is filled in together with the hit tests.
    void refreshOld();
    // The hit tests, in their fixed order. Empty for now, filled in with the settlement.
    void collide();

    // False once `stop` has ended the battle's collision pass.
    bool isCollisionRunning() const { return m_collisionRunning; }
    // Explosions, drops and shield effects of the battle are added here.
    kite::Sprite* getEffectHolder() const { return m_effectHolder; }

    const CollisionRegistry<EnemyPlane>& getEnemyPlanes() const { return m_enemyPlanes; }
    const CollisionRegistry<Bullet>& getHeroBullets() const { return m_heroBullets; }
    const CollisionRegistry<Bullet>& getWingBullets() const { return m_wingBullets; }
    const CollisionRegistry<Bullet>& getEnemyBullets() const { return m_enemyBullets; }
    const CollisionRegistry<kite::Node>& getBossPlanes() const { return m_bossPlanes; }
    const CollisionRegistry<kite::Node>& getLaserScans() const { return m_laserScans; }

private:
    static CollisionManager* m_shareCollisionManager;

    CollisionRegistry<EnemyPlane> m_enemyPlanes;
    CollisionRegistry<Bullet> m_heroBullets;
    CollisionRegistry<Bullet> m_wingBullets;
    CollisionRegistry<Bullet> m_enemyBullets;
    CollisionRegistry<kite::Node> m_bossPlanes;
    CollisionRegistry<kite::Node> m_laserScans;

    kite::Sprite* m_effectHolder = nullptr; // Owned as a child.
    bool m_collisionRunning = false;
    int m_enemyPlaneCount = 0;
};
