// An item left by a destroyed plane, a boss or the dying hero: it bounces around the screen
// until the hero comes near, then flies into it and announces itself with a custom event.
// Items collect themselves against the hero every frame and never expire. Depends on the
// `DataManager` (bombs, the tutorial step), the hero (`PickupHero`) and the event dispatcher.
#pragma once

#include "kite/Node.h"
#include "kite/Vec2.h"

#include <optional>

// What an item gives on collection. No other values are created.
enum ItemType : int {
    kItemPowerUp = 1,    // "power_up": the hero's power level rises.
    kItemBomb = 2,       // One bomb more, then "bomb_up": the hero's pick-up animation.
    kItemLaserUp = 6,    // "laser_up": a laser sweep upward (`LaserDir` 0).
    kItemLaserDown = 7,  // "laser_down" (`LaserDir` 1).
    kItemLaserLeft = 8,  // "laser_left" (`LaserDir` 2).
    kItemLaserRight = 9, // "laser_right" (`LaserDir` 3).
};

class ItemSprite : public kite::Node {
public:
    // The tutorial step that points at the first item shown.
    static constexpr int kGuideStep = 5;
    // Squared distances in design units: the hero pulls an item from 200 units and takes it
    // within 50.
    static constexpr float kAttractDistanceSq = 40000;
    static constexpr float kCollectDistanceSq = 2500;
    // Share of the remaining way an attracted item flies each frame.
    static constexpr float kAttractStep = 0.1f;

    // An item of `type` at `position`, moving `speed` units per second along one of the four
    // diagonal bands. The caller adds it to a parent whose space is the hero's (the collision
    // manager's effect holder, z-order 3). nullptr (logged) for a type outside `ItemType`.
    // A missing picture scene only leaves the item invisible.
    static ItemSprite* createItem(const kite::Vec2& position, ItemType type, int speed);
    bool init(const kite::Vec2& position, ItemType type, int speed);

    // One frame: bounce off the screen edges on whole units, or fly into the hero once attracted.
    void update(float dt) override;
    // Gives what the item's type gives (see `ItemType`); other types do nothing.
    void sendMsg();

    // Whether a heading (degrees clockwise from straight up, in [0, 360)) lies in one of the
    // bands an item may start in: [20, 70], [110, 160], [200, 250] and [290, 340].
    static bool isStartDirection(float degrees);
    // The custom event of `type`, or nullptr for a type that sends none.
    static const char* eventName(int type);

    ItemType getType() const { return m_type; }
    bool isAttracted() const { return m_attracted; }
    // Units per second; whole numbers, as the bounce keeps positions on whole units.
    int getVelocityX() const { return m_vx; }
    int getVelocityY() const { return m_vy; }
    // Replaces the drawn heading (scripted drops and tests).
    void setVelocity(int vx, int vy);

private:
    // Draws headings until one lies in a start band; degrees clockwise from straight up.
    static float drawStartDirection();
    // Nothing attracts the item while `hero` is empty or dead.
    void bounce(float dt, const std::optional<kite::Vec2>& hero);
    void flyToHero(const kite::Vec2& hero);
    void showGuide(const kite::Vec2& position);

    ItemType m_type = kItemPowerUp;
    bool m_attracted = false;
    int m_vx = 0;
    int m_vy = 0;
    int m_halfWidth = 0;
    int m_halfHeight = 0;
};
