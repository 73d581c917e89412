// Delivers touches, keys and custom events to listeners, front node first. Scene-graph
// order comes from the director's running scene; listeners are retained while registered.
#pragma once

#include "kite/Event.h"
#include "kite/EventListener.h"
#include "kite/InputRecord.h"
#include "kite/Ref.h"
#include "kite/Vec2.h"

#include <functional>
#include <memory>
#include <string>

namespace kite {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Binds `listener` to `node`: it is asked in drawing order (front first), is
    // paused while the node is not running or is paused, and dies with the node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Not bound to a node: asked after the scene-graph listeners when `priority` > 0,
    // before them when < 0; lower priorities first, then registration order. 0 is
    // reserved for scene-graph listeners and refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A fixed-priority (1) listener for the custom event `eventName`; nullptr when the
    // name or the callback is empty.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    // Removal releases the listener; a listener being called stays alive until its
    // callback returns, and is not called again.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // Safe to add or remove listeners from inside any callback: additions are asked
    // from the next event on, removals take effect at once.
    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName);

    // The host's entry for touches: ids stay stable while a finger is down. Locations
    // are in design units. The dispatcher keeps one `Touch` per finger down, so its
    // start and previous locations hold across the calls.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    // The same entries by record: what a recorder saw, played back.
    void dispatchInput(const InputRecord& input);
    // Called with every touch and key that reaches the entries above, before it is delivered
    // (a recorder; the host decides which of them are its own). Empty to stop.
    void setInputObserver(std::function<void(const InputRecord&)> observer) {
        m_inputObserver = std::move(observer);
    }

    // While disabled, events reach no listener (touches are still tracked).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    struct Impl;
    void addListener(EventListener* listener, Node* node, int priority);
    void removeListenersIf(const std::function<bool(const EventListener*)>& predicate);
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    void dispatchTouchPhase(EventTouch::EventCode code, int id, const Vec2& location);
    // Dispatches one phase of `touch` through the kept one-touch list.
    void dispatchOneTouch(EventTouch::EventCode code, Touch* touch);

    void observe(const InputRecord& input) const {
        if (m_inputObserver)
            m_inputObserver(input);
    }

    std::unique_ptr<Impl> m_impl;
    bool m_enabled = true;
    std::function<void(const InputRecord&)> m_inputObserver;
};

} // namespace kite
