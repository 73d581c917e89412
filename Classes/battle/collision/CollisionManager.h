// The referee of a battle: the hit tests run once per frame in a fixed order over the
// registries of everything that can hit or be hit (`CollisionRoster`), the rewards of what
// they condemned (scores, kills,
// explosions, drops), the hero's damage, shield, death and rebirth, the screen-wide weapons and
// the stop of the hero's laser. Everything it spawns goes into its effect holder.
// Depends on `DataManager`, the planes, bosses, bullets, sweeps, pickups and effects of the
// battle, the hero plane, the screen capture and the lose scene (`createLoseScene`).
#pragma once

#include "battle/bullets/Bullet.h"
#include "battle/collision/BulletQuery.h"
#include "battle/collision/CollisionRegistry.h"
#include "battle/collision/CollisionRoster.h"
#include "battle/pickups/ItemSprite.h"

#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BossPlane;
class EnemyPlane;
class HeroPlane;

class CollisionManager : public kite::Node {
public:
    // Children of the effect holder.
    static constexpr int kDropZ = 3;
    static constexpr int kExplosionZ = 5;
    static constexpr int kShieldBombZ = 6;
    static constexpr int kShieldBombTag = 90;
    // The hit rules, in design units: an enemy bullet hits the hero within 20 units; a plane
    // rams it from no farther (squared, centre to centre) than this; the bomb sweep reaches
    // this far above its plane.
    static constexpr float kHeroHitRadiusSquared = 400;
    static constexpr int kRamReachSquared = 150000;
    static constexpr float kBombSweepReach = 100;
    // What touching the hero does to a boss.
    static constexpr int kBossTouchDamage = 100;
    // Drop codes of an enemy plane (`EnemyPlane::getSpecial`); 6 to 9 drop the laser item of
    // that number.
    static constexpr int kSpecialPowerUp = 1;
    static constexpr int kSpecialGold = 5;
    // Item speeds in units per second.
    static constexpr int kPowerUpSpeed = 300;
    static constexpr int kLaserItemSpeed = 150;
    // Gold crystal types: kills and the first boss burst, and the second boss burst.
    static constexpr int kKillCrystal = 2;
    static constexpr int kBossCrystal = 3;
    // Timers, in seconds.
    static constexpr float kTargetInterval = 2;
    static constexpr float kShieldRamProtection = 1;
    static constexpr float kShieldBombLifetime = 1;
    static constexpr float kExplosionLifetime = 1;
    static constexpr float kDeathDelay = 1;
    static constexpr float kBlackHoleSeconds = 1;
    static constexpr float kBlackHoleBlastInterval = 0.3f;
    static constexpr int kBlackHoleBlasts = 3;
    // The black hole turns its planes once and shrinks them to this scale.
    static constexpr float kBlackHoleTurn = 360;
    static constexpr float kBlackHoleScale = 0.2f;
    // `updateTarget` marks the plane nearest the hero in x when it is nearer than this.
    static constexpr float kTargetReach = 1000;
    // The referee settles a frame after every mover of the game has moved: its update runs
    // after all updates of the default priority (the hero, its guns, the enemies, bullets), so
    // every bullet is tested in the frame it was fired, whenever its gun was made.
    static constexpr int kUpdatePriority = 1;
    // The first-action quests of a death and of a rebirth.
    static constexpr int kDeathAction = 22;
    static constexpr int kRebirthAction = 23;

    // Makes the answerer of one bullet list's hit questions; the default is a `CollisionGrid`
    // over the visible area.
    using BulletQueryFactory = std::function<std::unique_ptr<BulletQuery>()>;

    // Creates and initialises the shared instance on first use.
    static CollisionManager* getInstance();
    // Replaces an existing instance by a fresh one; battle scenes call it at set-up.
    static void purge();
    static bool hasInstance() { return m_shareCollisionManager != nullptr; }

    ~CollisionManager() override;
    bool init() override;
    // Ends the referee's work for this battle: clears the registries and stops the update.
    void stop();
    // Empties the enemy plane, hero bullet, enemy bullet and boss registries and the effect
    // holder, and zeroes the enemy count. Wingman bullets and laser sweeps are left alone.
    void clear();

    // Registration takes effect at the next `refreshNew`; removal is settled at the next
    // `refreshOld`. Each registry holds a reference until then (`CollisionRoster`).
    void addEnemyPlane(EnemyPlane* plane) { m_roster.addEnemyPlane(plane); }
    // A formation retires `plane`: condemned, and the enemy count drops by one.
    void removeEnemyPlane(EnemyPlane* plane) { m_roster.removeEnemyPlane(plane); }
    void addHeroBullet(Bullet* bullet) { m_roster.heroBullets().add(bullet); }
    void removeHeroBullet(Bullet* bullet) { m_roster.heroBullets().condemn(bullet); }
    void addWingBullet(Bullet* bullet) { m_roster.wingBullets().add(bullet); }
    void removeWingBullet(Bullet* bullet) { m_roster.wingBullets().condemn(bullet); }
    void addEnemyBullet(Bullet* bullet) { m_roster.addEnemyBullet(bullet); }
    void removeEnemyBullet(Bullet* bullet) { m_roster.enemyBullets().condemn(bullet); }
    // A bullet joins and leaves the list of whoever fired it, by its entity type (hero,
    // wingman, enemy); a bullet of another type takes part in no test.
    void addBullet(Bullet* bullet) { m_roster.addBullet(bullet); }
    void removeBullet(Bullet* bullet) { m_roster.removeBullet(bullet); }
    // A boss (a `BossPlane`; other nodes are logged and take part in no test); also counts one
    // enemy in `DataManager`.
    void addBossPlane(kite::Node* boss);
    // A laser sweep (a `LaserScan`; other nodes take part in no test).
    void addLaserScan(kite::Node* laserScan) { m_roster.laserScans().add(laserScan); }
    void removeLaserScan(kite::Node* laserScan) { m_roster.laserScans().condemn(laserScan); }

    // Every enemy bullet registered in this battle (the run report's count of bullets fired).
    int getEnemyBulletsRegistered() const { return m_roster.getEnemyBulletsRegistered(); }
    // The planes the formations have put on screen and not yet lost; the wave schedulers read it.
    void addEnemyPlaneCount(int n) { m_roster.addEnemyPlaneCount(n); }
    int getEnemyPlaneCount() const { return m_roster.getEnemyPlaneCount(); }

    // ---- The frame ---------------------------------------------------------------------
    // A requested shield bomb takes the whole frame; otherwise `refreshNew`, `refreshOld`,
    // `collide`.
    void update(float dt) override;
    // Moves every waiting registration into its live list: hero bullets, wingman bullets, enemy
    // planes, enemy bullets, bosses, laser sweeps.
    void refreshNew();
    // Settles what was condemned: bullets and sweeps leave the scene; destroyed planes score,
    // count, explode and drop by their special; killed bosses pay two gold bursts. Planes
    // their formation retired (kill state set) leave without reward.
    void refreshOld();
    // The hit tests in their fixed order; nothing while the hero is dead. A death on the last
    // life ends the remaining tests of the frame at once.
    void collide();
    // Hero (`kEntityHero`) or wingman (`kEntityWing`) bullets against the enemy planes: a
    // bullet over several planes hits each of them; hits condemn the bullet.
    void collideBulletCore(EntityType type, CollisionRegistry<Bullet>& bullets, BulletQuery& query);
    // Enemy bullets within 20 units of the hero: the shield takes them (the one that breaks it
    // ends the scan for this frame), or the hero does unless protected. Condemned enemy
    // bullets leave at once.
    void collideEnemyBullet();
    // Rams: the plane dies even when the hero is protected; a shield turns the ram into a
    // shield bomb and a second of protection.
    void collideEnemyPlane();
    // Laser sweeps wipe out the enemy bullets within 20 units of their line.
    void collideLaserScan();
    // Hero and wingman bullets against the bosses' rectangles, then a boss touching an
    // unprotected hero kills it, shield or not.
    void collideBossPlane();
    // Everything below the bomb sweep's reach: enemy bullets leave at once, planes are condemned.
    void collideBomb2Plane();

    // ---- Weapons of the HUD, the laser and the bosses ------------------------------------
    // The bomb: planes in the lower 20 % x (`level` + 1) of the screen and every enemy bullet
    // are condemned, bosses take the bomb's power; settled at once.
    void bombArea(int level);
    // Every enemy bullet goes; every plane is drawn into the screen's centre over a second and
    // then destroyed; bosses take the bomb's power and show three explosions.
    void blackHole();
    // The bomber of the bomb sweep, `collideBomb2Plane`'s reference, until `clearBomb2Plane`.
    void setBomb2Plane(EnemyPlane* plane);
    void clearBomb2Plane();
    // Spends a shield (the HUD's button, or a shield broken or rammed): the shield bomb
    // follows at the next frame.
    void setShieldBomb();
    bool isShieldBombRequested() const { return m_shieldBombRequested; }
    // Where the hero laser's beam, rising from `foot`, stops: under the lowest plane or boss
    // whose box spans its x strictly and lies wholly above the foot, or at the top of the
    // screen. That target takes `damage` (each frame the beam shows). Also recorded as
    // `DataManager::setLaserUpValue`.
    int getLaserUpValue(const kite::Vec2& foot, int damage);
    // A power-up at `position` (the boss rush's bosses drop them).
    void addPowerItem(const kite::Vec2& position);

    // ---- Death ---------------------------------------------------------------------------
    // The hero's death: four items where it was, then a rebirth on a spare life, or on the
    // last life the end of the tests and, a second later, the lose scene.
    void heroDie();
    // Captures the screen for the lose scene (`afterCaptured`).
    void showDie(float dt);
    // Pushes the lose scene over the battle on a still of it, or logs the failed capture.
    void afterCaptured(bool succeeded, kite::Texture2D* texture);

    // ---- Timers ----------------------------------------------------------------------------
    // Campaign battle, every 2 s: the lock-on marker on the plane nearest the hero in x.
    void updateTarget(float dt);
    // The end of a shield ram's second of protection.
    void changeHeroState(float dt);
    // Removes the shield bomb's animation.
    void removeShieldAnim(float dt);
    // The end of a plane's fall into the black hole: it is destroyed (and rewarded).
    void pushBlackHolePlanes(EnemyPlane* plane);
    // One of the black hole's three explosions on a boss, at the next of its points.
    void addExplodeByBlackHole(float dt);

    // ---- State -------------------------------------------------------------------------------
    // False once `stop` or a boss's death outside the boss rush has ended the collision pass.
    bool isCollisionRunning() const { return m_collisionRunning; }
    // Explosions, drops and shield effects of the battle are added here.
    kite::Sprite* getEffectHolder() const { return m_effectHolder; }
    bool isBombSweepOn() const { return m_bombSweepOn; }
    EnemyPlane* getBombSweepPlane() const { return m_bombSweepPlane.get(); }
    const std::vector<kite::Vec2>& getBlackHolePoints() const { return m_blackHolePoints; }
    kite::Texture2D* getCaptureTexture() const { return m_captureTexture.get(); }
    // Replaces the answerers of the bullet lists' hit questions (tests compare the grid with
    // plain loops). Takes effect at once.
    void setBulletQueries(const BulletQueryFactory& make);

    // What this battle dropped: items by type (kills, bosses, the hero's deaths, the boss
    // rush's power-ups), gold bursts and the gold their crystals carry.
    int getDropCount(ItemType type) const;
    int getGoldBursts() const { return m_goldBursts; }
    int getGoldDropped() const { return m_goldDropped; }

    const CollisionRegistry<EnemyPlane>& getEnemyPlanes() const { return m_roster.enemyPlanes(); }
    const CollisionRegistry<Bullet>& getHeroBullets() const { return m_roster.heroBullets(); }
    const CollisionRegistry<Bullet>& getWingBullets() const { return m_roster.wingBullets(); }
    const CollisionRegistry<Bullet>& getEnemyBullets() const { return m_roster.enemyBullets(); }
    const CollisionRegistry<kite::Node>& getBossPlanes() const { return m_roster.bossPlanes(); }
    const CollisionRegistry<kite::Node>& getLaserScans() const { return m_roster.laserScans(); }

private:
    static CollisionManager* m_shareCollisionManager;

    // Settlement (CollisionManager.cpp).
    void settleEnemyPlane(EnemyPlane* plane);
    void settleBoss(BossPlane* boss);

    // Hit tests (CollisionManagerHits.cpp).
    // The hero when it takes part in the tests (it exists); nullptr otherwise.
    static HeroPlane* activeHero();
    // Whether the hero is dead for good now, which ends the frame's tests.
    static bool isHeroGone();
    // A hit of `damage` on the hero unless it is protected; true when it was its last death.
    bool hurtHero(int damage);
    void collideBossBullets(EntityType type, CollisionRegistry<Bullet>& bullets, BulletQuery& query);

    // Drops and effects (CollisionManagerWeapons.cpp).
    void dropItem(const kite::Vec2& position, int type, int speed);
    void dropGold(const kite::Vec2& position, int crystalType, int count);
    void addExplosion(const kite::Vec2& position);
    void shieldBomb();
    void hurtBossByBomb(BossPlane* boss);
    void pullIntoBlackHole(EnemyPlane* plane);
    void pickBlackHolePoints(BossPlane* boss);
    // Stops and restarts the per-frame update around a weapon (only if it was running).
    void pauseUpdate();
    void resumeUpdate();
    static void playEffect(const char* file);

    CollisionRoster m_roster;

    std::unique_ptr<BulletQuery> m_heroQuery;
    std::unique_ptr<BulletQuery> m_wingQuery;
    std::unique_ptr<BulletQuery> m_enemyQuery;
    std::vector<int> m_hits; // Scratch of the hit tests.

    kite::Sprite* m_effectHolder = nullptr; // Owned as a child.
    bool m_collisionRunning = false;
    bool m_shieldBombRequested = false;
    bool m_bombSweepOn = false;
    kite::RefPtr<EnemyPlane> m_bombSweepPlane;
    std::vector<kite::Vec2> m_blackHolePoints;
    size_t m_blackHoleIndex = 0;
    kite::RefPtr<kite::Texture2D> m_captureTexture;

    std::array<int, 10> m_drops{}; // By `ItemType`.
    int m_goldBursts = 0;
    int m_goldDropped = 0;
};
