// One finger on the screen, in design units (origin bottom-left).
#pragma once

#include "kite/Ref.h"
#include "kite/Vec2.h"

namespace kite {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location) { start(id, location); }

    // Starts the touch afresh, as a new finger down at `location` (the dispatcher reuses the
    // object of a finger that was lifted, when nothing else holds it).
    void start(int id, const Vec2& location) {
        m_id = id;
        m_location = m_previous = m_start = location;
    }

    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    // Moves the touch: the old location becomes the previous one.
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

} // namespace kite
