// The hero's beam weapon: a vertical beam that rises from its shooter, stops at the nearest
// enemy plane or boss above it and damages that target every frame. The beam is five scrolling
// segments seen through a clip rectangle from the beam's foot to where it stops; a hit effect
// glows there. In the hero-selection preview it is a fixed beam that only scrolls.
// Depends on `CollisionManager::getLaserUpValue`, `EffectManager` and the config tables.
#pragma once

#include "data/BulletRecords.h"

#include "kite/ClippingRectangleNode.h"
#include "kite/Node.h"
#include "kite/Rect.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/Vec2.h"

#include <array>

class EffectManager;

class BulletTypeLaser : public kite::Node {
public:
    static constexpr int kSegmentCount = 5;
    static constexpr int kHitEffectTag = 1999;
    // The clip rectangle spans this far either side of the beam's axis.
    static constexpr float kClipHalfWidth = 65;
    // A segment that leaves the top overlaps the lowest one by this much when it is put back.
    static constexpr float kSegmentOverlap = 30;
    // A beam that stops this close to the top edge runs off the screen: no hit effect.
    static constexpr float kTopMargin = 10;
    // The preview shows a beam only while its shooter stands above this share of the screen.
    static constexpr float kPreviewMinShooterShare = 0.5f;
    // The stand-in size of a segment whose picture is missing.
    static constexpr float kStandInWidth = 40;
    static constexpr float kStandInHeight = 320;

    // A beam of gun-pattern row `formationId` (of kind 5, naming a config/Laser.json row)
    // following `shooterNode`. The third argument plays no part. nullptr (logged, naming the
    // table and the row) when either row is missing. Created running and visible.
    static BulletTypeLaser* create(kite::Node* shooterNode, int formationId, bool flag);
    bool init(kite::Node* shooterNode, int formationId, bool flag);

    // The battle's beam, each frame: follows the shooter, asks the collision pass where the
    // beam stops (which damages the target), clips to that, places the hit effect, scrolls.
    void update(float dt) override;
    // The preview's beam, each frame: scrolls only.
    void updateRect(float dt);
    // Puts the beam on its shooter at once, shows it and resumes `update`.
    void startLaserShooting();
    // Stops `update`, removes the hit effect and hides the beam.
    void stopLaserShooting();

    kite::Node* getShooterNode() const { return m_shooterNode.get(); }
    const LaserAttribute& getAttributes() const { return m_attributes; }
    // Damage per frame: the row's power with the hero's power upgrade.
    int getDamage() const { return m_damage; }
    // Where the beam stopped in the last update, in the parent's space.
    const kite::Vec2& getHitPoint() const { return m_hitPoint; }
    // In the clip node's space: the beam's foot to where it stops, 130 units wide.
    const kite::Rect& getClipRect() const { return m_clipRect; }
    kite::ClippingRectangleNode* getClipNode() const { return m_clipNode; }
    // Segment `i` (its tag), 0 to 4.
    kite::Sprite* getSegment(int i) const { return m_segments[static_cast<size_t>(i)]; }
    int getLowestSegmentIndex() const { return m_lowestSegment; }
    const kite::Size& getSegmentSize() const { return m_segmentSize; }
    // The glow where the beam stops (tag 1999), or nullptr while the beam is stopped.
    EffectManager* getHitEffect() const;
    // The effect row shown where a beam of hit size `size` (0, 1 or 2) stops.
    static int hitEffectOf(int size);

private:
    bool loadAttributes(int formationId);
    void initClipRect();
    void createSegments();
    void createHitEffect();
    // Follows the shooter, finds where the beam from (beam x, `shooterY`) stops and clips to it.
    void followShooter(float shooterY);
    void placeHitEffect();
    void scrollSegments();
    void applyClipRect();

    kite::RefPtr<kite::Node> m_shooterNode;
    LaserAttribute m_attributes;
    kite::Rect m_clipRect;
    kite::ClippingRectangleNode* m_clipNode = nullptr; // Children from here on.
    std::array<kite::Sprite*, kSegmentCount> m_segments{};
    int m_lowestSegment = 0;
    float m_scrollSpeed = 0;
    kite::Size m_segmentSize;
    int m_damage = 0;
    kite::Vec2 m_hitPoint;
};
