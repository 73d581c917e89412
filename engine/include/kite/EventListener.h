// Listeners: what a node or the game registers with the EventDispatcher. The
// dispatcher owns the registration state; a listener only carries callbacks.
#pragma once

#include "kite/Event.h"
#include "kite/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace kite {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return m_type; }
    // A disabled listener is skipped; it keeps its place and its claimed touches.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The node it is bound to (scene-graph priority), or nullptr for fixed priority.
    Node* getAssociatedNode() const { return m_node; }
    bool isRegistered() const { return m_registered; }
    // Paused while its node is not running or is paused.
    bool isPaused() const { return m_paused; }
    // A fresh, unregistered, autoreleased copy with the same callbacks and settings.
    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : m_type(type) {}
    void copySettingsTo(EventListener* other) const { other->m_enabled = m_enabled; }

private:
    friend class EventDispatcher;
    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    bool m_paused = false;
    int m_fixedPriority = 0;
    // Registration stamp: equal priorities keep registration order, and a listener
    // added during a dispatch is newer than that dispatch.
    unsigned long m_order = 0;
    Node* m_node = nullptr; // Not retained: a node removes its listeners when it goes.
};

// Touches one at a time. A touch reaches `onTouchMoved`/`onTouchEnded`/`onTouchCancelled`
// only of the listeners whose `onTouchBegan` returned true for it; when swallowing, that
// claim also hides the touch from the listeners behind. The dispatcher does no hit test:
// `onTouchBegan` decides whether the touch is on its node.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    friend class EventDispatcher;
    bool m_swallow = false;
    std::vector<int> m_claimedTouchIds; // Dropped when the touch ends or the listener is removed.
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    EventListenerKeyboard* clone() const override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

// Called for every custom event dispatched under `eventName`.
class EventListenerCustom : public EventListener {
public:
    // Fails (nullptr, logged) for an empty name or an empty callback.
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
    EventListenerCustom* clone() const override;

    const std::string& getEventName() const { return m_eventName; }

    EventListenerCustom() : EventListener(Type::CUSTOM) {}

private:
    friend class EventDispatcher;
    std::string m_eventName;
    std::function<void(EventCustom*)> m_callback;
};

} // namespace kite
