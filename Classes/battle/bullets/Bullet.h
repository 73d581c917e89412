// One bullet in flight: a point that carries a copy of its config row and shows its picture.
// Formations launch it, its container flies it to the screen edge and ends it there; the
// collision pass tests its position. The node has no size of its own, so it hits as a point.
// Thousands fly at once, so a bullet is one node: it draws its picture itself, laid out as a
// sprite centred on its origin would be, and only the animated kinds hang an editor scene under
// it.
#pragma once

#include "battle/bullets/BulletPicture.h"
#include "data/BulletRecords.h"
#include "kite/Action.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/SpriteFrame.h"

#include <memory>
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
    std::string scenePath;               // The editor scene of the animated kinds, else empty.
    kite::RefPtr<BulletPicture> picture; // The picture of the others; null when it is missing.
    bool sceneMissing = false;           // The editor scene failed to load once; not tried again.
    // The row it was resolved from, shared by the bullets created from `*row` itself, so that a
    // launch does not copy the row (its picture name is a heap string).
    std::shared_ptr<const BulletAttributes> row;

    // Loads the picture or tries the editor scene once; a missing file is logged by the engine.
    static BulletArt resolve(const BulletAttributes& attributes);
};

class Bullet : public kite::Node {
public:
    // Resolves the art itself; formations pass their resolved art instead.
    static Bullet* create(const BulletAttributes& attributes);
    static Bullet* create(const BulletAttributes& attributes, const BulletArt& art);
    bool init(const BulletAttributes& attributes, const BulletArt& art);

    // Bullets come and go by the hundred each frame and are read in loops of thousands: they live
    // side by side in a slab pool of their own.
    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size);

    // Damage this bullet deals when fired by `type`; reads the upgrades and the level from `DataManager`.
    int getBulletPower(EntityType type) const;
    // Always 1: the bullet node has no size of its own, so it hits as a point at its position.
    int getCollideType() const { return m_collideType; }
    // 1 and the editor scene's path for the animated bullet kinds, 0 (path untouched) otherwise.
    static int getBulletRotState(int animIndex, std::string& path);

    const BulletAttributes& getAttributes() const { return *m_attributes; }
    // Who fired it, so that the end of the flight unregisters it from the right list.
    EntityType getEntityType() const { return m_entityType; }
    void setEntityType(EntityType type) { m_entityType = type; }
    // What shows the bullet: the editor scene child of the animated kinds, else the bullet itself.
    kite::Node* getVisual() const { return m_visual; }
    // The picture the bullet draws centred on its origin; null for the animated kinds and when
    // the picture is missing.
    BulletPicture* getPicture() const { return m_picture.get(); }
    // The size and rectangle the collision pass knows the bullet by: its own, both empty.
    const kite::Size& getCollideSize() const { return m_size; }

    void draw(kite::Renderer* renderer, const kite::AffineTransform& transform) override;
    // True when the bullet shows its picture and nothing else (no editor scene, no child): its
    // container then writes the quad itself instead of the generic visit and draw.
    bool drawsPictureOnly() const { return m_picture && m_children.empty(); }
    // The quad that a visit under `parentTransform` would draw, written into `out`.
    void placeQuad(const kite::AffineTransform& parentTransform, kite::Quad& out) const {
        m_picture->place(parentTransform.concat(getNodeToParentTransform()),
                         kite::Color4B(getDisplayedColor(), getDisplayedOpacity()), out);
    }

    // Starts a straight flight from the current position to `exit` over `duration` seconds. Its
    // container advances it each frame, right after the actions, as a move action would.
    void startFlight(const kite::Vec2& exit, float duration);
    // Moves the bullet `dt` seconds on; true once it has reached the exit point. Inline: the
    // container runs it for thousands of bullets a frame.
    bool advanceFlight(float dt) {
        if (!m_flying)
            return false;
        // Timed as the engine's interval actions are: in double, done within their epsilon.
        m_flightElapsed += dt;
        const bool arrived = m_flightElapsed >= m_flightDuration - kite::Action::kTimeEpsilon;
        const float t = arrived ? 1.0f : static_cast<float>(m_flightElapsed / m_flightDuration);
        // `setPosition` without the dispatch: a bullet does not override it.
        const kite::Vec2 position = m_flightStart.lerp(m_flightExit, t);
        if (!(m_position == position)) {
            m_position = position;
            markTransformDirty();
        }
        if (arrived)
            m_flying = false;
        return arrived;
    }
    bool isFlying() const { return m_flying; }

    // Loops over thousands of bullets fetch a few ahead: the lines a flight step reads (the
    // node's position and the flight), or those drawing reads (the node's transform, colour and
    // z, and the picture).
    void prefetchFlight() const;
    void prefetchDrawing() const;

private:
    void showArt(const BulletArt& art);

    // What each frame reads besides the node's own first lines: the flight and the picture, in
    // one cache line of their own.
    alignas(64) double m_flightElapsed = 0;
    kite::Vec2 m_flightStart;
    kite::Vec2 m_flightExit;
    float m_flightDuration = 0;
    bool m_flying = false;
    EntityType m_entityType = kEntityNone;
    kite::RefPtr<BulletPicture> m_picture; // Shared by the bullets of one row.
    kite::Node* m_visual = nullptr;        // This bullet or its editor scene child.

    std::shared_ptr<const BulletAttributes> m_attributes; // Never null after `init`.
    kite::Size m_size;
    kite::Rect m_rect;
    int m_collideType = 1;
};
