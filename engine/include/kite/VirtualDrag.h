// A drag driven by held keys or a game controller instead of a finger. While a
// direction is held, a synthetic touch (id `kTouchId`) begins at the centre of the
// visible area and moves by direction x speed every logic tick; letting go cancels it.
// Listeners that follow a touch's movement (the hero's relative drag) move with it.
#pragma once

#include "kite/Rect.h"
#include "kite/Vec2.h"

namespace kite {

class EventDispatcher;

class VirtualDrag {
public:
    // Far from the ids of the mouse (0) and of touch-screen fingers (1 and up).
    static constexpr int kTouchId = 99;
    // Design units per tick at full deflection: the design width in a second.
    static constexpr float kDefaultSpeed = 8;

    explicit VirtualDrag(float speed = kDefaultSpeed) : m_speed(speed) {}

    // Right and up are positive; a vector longer than 1 is shortened to length 1, so
    // a diagonal is no faster than a straight line.
    void setDirection(const Vec2& direction);
    const Vec2& getDirection() const { return m_direction; }

    // One tick, between logic frames as every touch arrives. Letting go cancels the
    // touch rather than ending it: a key press is never a tap on whatever lies under
    // the centre. A move that would leave `visibleArea` (design units) cancels and
    // begins again at the centre first, so the touch stays on screen however long the
    // key is held; a relative drag sees no jump.
    void step(EventDispatcher& dispatcher, const Rect& visibleArea);
    // Lets go at once (the window lost focus).
    void cancel(EventDispatcher& dispatcher);

    bool isTouching() const { return m_touching; }
    const Vec2& getLocation() const { return m_location; }

private:
    void begin(EventDispatcher& dispatcher, const Rect& visibleArea);

    float m_speed;
    Vec2 m_direction;
    bool m_touching = false;
    Vec2 m_location;
};

} // namespace kite
