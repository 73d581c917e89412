// Pointer state to touch events.
#include "platform/TouchPoints.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"

namespace kite {

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

} // namespace

void TouchPoints::mouseButton(bool down, const Vec2& location) {
    // Both pointer states funnel through this one test, so began and ended events for touch 0
    // strictly alternate unless cancelAll comes between them.
    if (down == m_mouseDown)
        return;
    // The state changes before the dispatch, so a listener that leads back here, for instance to
    // cancelAll, sees the button as it now is.
    m_mouseDown = down;
    m_mouseLocation = location;
    if (down)
        dispatcher()->dispatchTouchBegan(0, location);
    else
        dispatcher()->dispatchTouchEnded(0, location);
}

void TouchPoints::mouseMove(const Vec2& location) {
    if (!m_mouseDown)
        return;
    // Remembered because cancelAll has no pointer position of its own and reports the last one
    // seen.
    m_mouseLocation = location;
    dispatcher()->dispatchTouchMoved(0, location);
}

int TouchPoints::freeFingerId() const {
    // Ids start at 1 because 0 is the mouse. With ids 1 and 3 held, the search returns 2. It ends
    // because the map holds finitely many fingers.
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& entry : m_fingers)
            taken = taken || entry.second.id == id;
        if (!taken)
            return id;
    }
}

void TouchPoints::fingerDown(long long finger, const Vec2& location) {
    if (m_fingers.count(finger))
        return;
    // The id is chosen before the entry goes in, and the entry is stored before the dispatch, so a
    // listener finds the finger already registered.
    int id = freeFingerId();
    m_fingers[finger] = {id, location};
    dispatcher()->dispatchTouchBegan(id, location);
}

void TouchPoints::fingerMove(long long finger, const Vec2& location) {
    auto found = m_fingers.find(finger);
    if (found == m_fingers.end())
        return;
    found->second.location = location;
    dispatcher()->dispatchTouchMoved(found->second.id, location);
}

void TouchPoints::fingerUp(long long finger, const Vec2& location, bool cancelled) {
    auto found = m_fingers.find(finger);
    if (found == m_fingers.end())
        return;
    // Copied out first, since erasing the entry invalidates the iterator. The id is free again by
    // the time listeners run.
    int id = found->second.id;
    m_fingers.erase(found);
    if (cancelled)
        dispatcher()->dispatchTouchCancelled(id, location);
    else
        dispatcher()->dispatchTouchEnded(id, location);
}

void TouchPoints::cancelAll() {
    EventDispatcher* events = dispatcher();
    if (m_mouseDown) {
        m_mouseDown = false;
        events->dispatchTouchCancelled(0, m_mouseLocation);
    }
    // Emptying the member before dispatching keeps this loop valid even if a listener adds or
    // removes fingers.
    std::map<long long, Finger> fingers;
    fingers.swap(m_fingers);
    for (const auto& entry : fingers)
        events->dispatchTouchCancelled(entry.second.id, entry.second.location);
}

} // namespace kite
