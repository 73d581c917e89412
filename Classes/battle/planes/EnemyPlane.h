// One ordinary plane of the battle: an image sprite (the part that moves and collides),
// hit points and the plane's guns. Formations create them; the hero's wingmen and the
// HUD's bombers reuse them. Depends on the config tables, `DataManager` and the bullet manager.
#pragma once

#include "battle/bullets/Bullet.h"
#include "data/GameEnums.h"
#include "data/PlaneRecords.h"

#include "kite/Action.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/Vec2.h"

class BulletType;

class EnemyPlane : public kite::Sprite {
public:
    // Where a new image waits, off screen, until its formation places it.
    static constexpr float kParkedX = 600;
    static constexpr float kParkedY = 1200;
    // The image's z inside the plane node.
    static constexpr int kImageZ = 6;
    // A hit spark shows at most once per this many seconds.
    static constexpr float kHitEffectPeriod = 0.25f;
    static constexpr float kHitEffectLifetime = 0.3f;

    static EnemyPlane* create(int special);
    virtual bool init(int special);

    // Loads record `planeId` (1-based), creates the image and the guns. A bad id is logged;
    // the plane then has an empty image and no hit points.
    void setPlaneAttributes(int planeId, EntityType who);
    const PlaneAttributes& getAttributes() const { return m_attributes; }

    // The image sprite; valid for the plane's whole life, also after `stopShooting`.
    kite::Sprite* getPlane() const { return m_plane.get(); }
    PlaneSize getSize() const { return static_cast<PlaneSize>(m_attributes.type); }
    int getHP() const { return m_hp; }
    int getSpecial() const { return m_special; }
    void setSpecial(int special) { m_special = special; }
    bool getKillState() const { return m_killState; }
    bool getHPState() const { return m_hpState; }

    // True when this hit kills: the HP is then left as it was and the collision manager
    // finishes the plane.
    bool hurt(int damage, const kite::Vec2& hitPoint);
    // A spark at `hitPoint` unless one showed in this period or the point is (0, 0).
    void addHitEffect(const kite::Vec2& hitPoint);
    void removeEffect(float dt);
    // Sparks shown over the plane's life.
    int getHitEffectsShown() const { return m_hitEffectsShown; }

    // The plane's end: its guns stop and its image leaves the screen. Bullets already
    // fired fly on. A second call does nothing.
    void stopShooting();
    // Stops the guns of set 0 without ending the plane.
    void stopSingleShooting();

    // Wingman gun sets: set k's formations carry tags k x 10 + i.
    void startShooting(int n);
    void stopWingShooting(int n);
    void changeBullet(int planeId, bool unused, int k);
    void wingBackBullet(int planeId);

    void setPlanePos(int x, int y) { setPlanePos(kite::Vec2(static_cast<float>(x), static_cast<float>(y))); }
    void setPlanePos(const kite::Vec2& position);
    // The lock-on marker of a homing weapon, on the image so it follows and vanishes with it.
    void addTarget();

private:
    bool loadAttributes(int planeId);
    // The gun of formation `i` of the set whose tags start at `tagBase`, or nullptr.
    BulletType* gunAt(int tagBase, size_t i) const;
    // Starts (`on`) or stops every gun of the set whose tags start at `tagBase`.
    void setGunsShooting(int tagBase, bool on);

    PlaneAttributes m_attributes;
    kite::RefPtr<kite::Sprite> m_plane;
    // The red flash of a hit, made at the first and run again from the start at each later one.
    kite::RefPtr<kite::Action> m_hurtFlash;
    int m_hp = 0;
    int m_special = 0;
    bool m_killState = false;
    bool m_hpState = false;
    int m_hitEffectCounter = 0;
    int m_hitEffectsShown = 0;
};
