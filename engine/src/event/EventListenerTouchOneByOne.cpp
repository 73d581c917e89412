// One-by-one touch listener: its factory and copy; delivery lives in EventDispatcher.
#include "kite/EventListener.h"

namespace kite {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copySettingsTo(copy);
    copy->m_swallow = m_swallow;
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    return copy;
}

} // namespace kite
