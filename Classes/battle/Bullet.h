// One bullet in flight: a point that carries a copy of its config row and one visual child.
// Formations launch it, its container flies it to the screen edge and ends it there; the
// collision pass tests its position.
#pragma once

#include "data/BulletRecords.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/SpriteFrame.h"

#include <string>

// Who fired a bullet; decides how its power is computed. Other values leave the power unchanged.
enum EntityType : int {
    kEntityNone = 0,
    kEntityHero = 3,  // Hero plane: the power upgrade adds its percentage, rounded up.
    kEntityEnemy = 4, // Enemy planes and bosses: scaled by the level's power ratio.
    kEntityWing = 5,  // Hero's wingmen: the wing upgrade adds a flat amount.
};

// What the bullets of one row show, resolved once per formation so that a launch neither looks
// the picture up by name nor logs a missing file again.
struct BulletArt {
    std::string scenePath;                 // The editor scene of the animated kinds, else empty.
    kite::RefPtr<kite::SpriteFrame> frame; // The picture of the others; null when it is missing.
    bool sceneMissing = false;             // The editor scene failed to load once; not tried again.

    // Loads the picture or tries the editor scene once; a missing file is logged by the engine.
    static BulletArt resolve(const BulletAttributes& attributes);
};

class Bullet : public kite::Node {
public:
    // Resolves the art itself; formations pass their resolved art instead.
    static Bullet* create(const BulletAttributes& attributes);
    static Bullet* create(const BulletAttributes& attributes, const BulletArt& art);
    bool init(const BulletAttributes& attributes, const BulletArt& art);

    // Damage this bullet deals when fired by `type`; reads the upgrades and the level from `DataManager`.
    int getBulletPower(EntityType type) const;
    // Always 1: the bullet node has no size of its own, so it hits as a point at its position.
    int getCollideType() const { return m_collideType; }
    // 1 and the editor scene's path for the animated bullet kinds, 0 (path untouched) otherwise.
    static int getBulletRotState(int animIndex, std::string& path);

    const BulletAttributes& getAttributes() const { return m_attributes; }
    // Who fired it, so that the end of the flight unregisters it from the right list.
    EntityType getEntityType() const { return m_entityType; }
    void setEntityType(EntityType type) { m_entityType = type; }
    // The picture or editor scene at the bullet's origin; an empty node when the art is missing.
    kite::Node* getVisual() const { return m_visual; }

    // Starts a straight flight from the current position to `exit` over `duration` seconds. Its
    // container advances it each frame, right after the actions, as a move action would.
    void startFlight(const kite::Vec2& exit, float duration);
    // Moves the bullet `dt` seconds on; true once it has reached the exit point.
    bool advanceFlight(float dt);
    bool isFlying() const { return m_flying; }

private:
    static kite::Node* createVisual(const BulletArt& art);

    // What each frame reads first: the flight and the visual, next to the node's own fields.
    kite::Vec2 m_flightStart;
    kite::Vec2 m_flightExit;
    double m_flightDuration = 0;
    double m_flightElapsed = 0;
    bool m_flying = false;
    kite::Node* m_visual = nullptr; // Owned as a child.
    EntityType m_entityType = kEntityNone;
    BulletAttributes m_attributes;
    kite::Size m_size;
    kite::Rect m_rect;
    int m_collideType = 1;
};
