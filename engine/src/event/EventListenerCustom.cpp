// Custom-event listener: a name and one callback; delivery lives in EventDispatcher.
#include "kite/EventListener.h"

#include "kite/Log.h"

namespace kite {

// Builds a listener only when it has both a name and a callback, and logs the reason when it
// refuses. The values given to create are checked in init before being stored, and a clone goes
// through create with the stored pair before it takes over the shared settings.
EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return createAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    if (eventName.empty()) {
        kite::log("EventListenerCustom: empty event name");
        return false;
    }
    if (!callback) {
        kite::log("EventListenerCustom: no callback for event '%s'", eventName.c_str());
        return false;
    }
    m_eventName = eventName;
    m_callback = std::move(callback);
    return true;
}

EventListenerCustom* EventListenerCustom::clone() const {
    // Passing m_callback copies the std::function, so this listener keeps its own callback.
    EventListenerCustom* copy = create(m_eventName, m_callback);
    copySettingsTo(copy);
    return copy;
}

} // namespace kite
