// Held directions as a synthetic touch.
#include "kite/VirtualDrag.h"

#include "kite/EventDispatcher.h"

namespace kite {

void VirtualDrag::setDirection(const Vec2& direction) {
    // Limits the length to 1, so a diagonal is no faster than a straight drag: (1, 1) becomes
    // about (0.71, 0.71). Shorter vectors keep their length, so a half-tilted stick drags more
    // slowly.
    m_direction = direction.lengthSquared() > 1 ? direction.getNormalized() : direction;
}

void VirtualDrag::begin(EventDispatcher& dispatcher, const Rect& visibleArea) {
    m_location = Vec2(visibleArea.getMidX(), visibleArea.getMidY());
    m_touching = true;
    dispatcher.dispatchTouchBegan(kTouchId, m_location);
}

void VirtualDrag::cancel(EventDispatcher& dispatcher) {
    if (!m_touching)
        return;
    m_touching = false;
    dispatcher.dispatchTouchCancelled(kTouchId, m_location);
}

void VirtualDrag::step(EventDispatcher& dispatcher, const Rect& visibleArea) {
    if (m_direction == Vec2::ZERO) {
        cancel(dispatcher);
        return;
    }
    if (!m_touching)
        begin(dispatcher, visibleArea);
    Vec2 delta = m_direction * m_speed;
    // A drag about to leave the visible area is cancelled and restarted at the centre. The same
    // delta is then applied from there, so a held direction keeps producing movement.
    if (!visibleArea.containsPoint(m_location + delta)) {
        cancel(dispatcher);
        begin(dispatcher, visibleArea);
    }
    m_location += delta;
    dispatcher.dispatchTouchMoved(kTouchId, m_location);
}

} // namespace kite
