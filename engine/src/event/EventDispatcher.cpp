// Listener registry and delivery. Each dispatch takes one retained, ordered snapshot
// of the listeners it concerns, so callbacks may add or remove listeners (or nodes)
// freely: the snapshot keeps every listener alive and a per-call check skips the
// ones removed or added since the dispatch started.
#include "kite/EventDispatcher.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Node.h"
#include "kite/Scene.h"
#include "kite/Touch.h"
#include "kite/Vector.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace kite {

namespace {

// The listener nodes of one dispatch with their numbers in drawing order, sorted by node
// address for lookup (-1: not in the running scene).
using VisitIndex = std::vector<std::pair<const Node*, long>>;

long* findVisit(VisitIndex& visits, const Node* node) {
    auto it =
        std::lower_bound(visits.begin(), visits.end(), node,
                         [](const std::pair<const Node*, long>& v, const Node* n) { return v.first < n; });
    return it != visits.end() && it->first == node ? &it->second : nullptr;
}

// Numbers nodes in drawing order (children below z 0, the node, the rest) and
// records the number of each node `visits` asks about.
void numberInDrawingOrder(const Node* node, VisitIndex& visits, long& counter) {
    const Vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children.at(i), visits, counter);
    if (long* visit = findVisit(visits, node))
        *visit = counter;
    ++counter;
    for (; i < children.size(); ++i)
        numberInDrawingOrder(children.at(i), visits, counter);
}

void collectSubtree(const Node* node, std::vector<const Node*>& nodes) {
    nodes.push_back(node);
    for (const Node* child : node->getChildren())
        collectSubtree(child, nodes);
}

template <class T> void eraseValue(std::vector<T>& values, const T& value) {
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

} // namespace

struct EventDispatcher::Impl {
    std::vector<EventListener*> listeners; // Retained, in registration order.
    // Retained, one per finger down, by id: a short list, so a finger down allocates nothing.
    std::vector<std::pair<int, Touch*>> touches;
    Touch* spareTouch = nullptr; // Retained: a lifted finger's touch that nothing else held.
    unsigned long registrations = 0;
    unsigned long listenerChanges = 0; // Bumped on every registration and removal.
    int dispatchDepth = 0;             // Dispatches under way (callbacks may dispatch).
    std::vector<Touch*> touchList;     // Storage of the last touch phase's list.

    Touch* findTouch(int id) const {
        for (const auto& entry : touches)
            if (entry.first == id)
                return entry.second;
        return nullptr;
    }
    // Takes over the caller's reference.
    void insertTouch(Touch* touch) {
        auto at = std::find_if(touches.begin(), touches.end(),
                               [touch](const std::pair<int, Touch*>& e) { return e.first > touch->getID(); });
        touches.insert(at, {touch->getID(), touch});
    }
    // Drops the list's reference.
    void eraseTouch(int id) {
        for (auto it = touches.begin(); it != touches.end(); ++it) {
            if (it->first == id) {
                Touch* touch = it->second;
                touches.erase(it);
                touch->release();
                return;
            }
        }
    }

    // Where a listener stands in the asking order of one dispatch.
    struct Rank {
        EventListener* listener;
        int group; // 0: fixed negative, 1: scene graph, 2: fixed positive.
        float globalZ;
        long visit;
    };

    // Working lists of an order's computation, kept for the next one.
    struct Scratch {
        std::vector<Rank> ranks;
        VisitIndex visits;
    };
    // The asking order of one kind of event, kept while the listeners, the running scene
    // and the listener nodes' drawing order stay as they were (see
    // `Node::getListenerOrderVersion`). Only the outermost dispatch uses and refreshes it.
    struct KeptOrder {
        unsigned long listenerChanges = 0;
        unsigned long nodeOrderVersion = 0;
        const Scene* scene = nullptr;
        std::string customName;
        Vector<EventListener*> ordered;
    };
    KeptOrder keptOrders[3]; // By `Event::Type`.
    Scratch scratch;

    // Lets go of the kept orders' listeners once they changed, so a removed listener (and
    // what its callback holds) goes now, not at the next dispatch.
    void dropStaleOrders() {
        for (KeptOrder& kept : keptOrders)
            if (kept.listenerChanges != listenerChanges)
                kept.ordered.clear();
    }

    static bool listensTo(const EventListener* listener, const Event* event) {
        switch (event->getType()) {
        case Event::Type::TOUCH:
            return listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE;
        case Event::Type::KEYBOARD:
            return listener->getType() == EventListener::Type::KEYBOARD;
        case Event::Type::CUSTOM:
            return listener->getType() == EventListener::Type::CUSTOM &&
                   static_cast<const EventListenerCustom*>(listener)->getEventName() ==
                       static_cast<const EventCustom*>(event)->getEventName();
        }
        return false;
    }

    static bool asksBefore(const Rank& a, const Rank& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.group == 1) {
            if (a.globalZ != b.globalZ)
                return a.globalZ > b.globalZ;
            if (a.visit != b.visit)
                return a.visit > b.visit;
        } else if (a.listener->m_fixedPriority != b.listener->m_fixedPriority) {
            return a.listener->m_fixedPriority < b.listener->m_fixedPriority;
        }
        return a.listener->m_order < b.listener->m_order;
    }

    // The listeners of `event` in asking order, retained, into `ordered`. Scene-graph
    // listeners whose node is not in the running scene are left out.
    void orderFor(const Event* event, Scratch& work, Vector<EventListener*>& ordered) const {
        std::vector<Rank>& ranks = work.ranks;
        VisitIndex& visits = work.visits;
        ranks.clear();
        visits.clear();
        for (EventListener* listener : listeners) {
            if (!listensTo(listener, event))
                continue;
            Node* node = listener->m_node;
            int group = node ? 1 : (listener->m_fixedPriority < 0 ? 0 : 2);
            ranks.push_back({listener, group, node ? node->getGlobalZOrder() : 0.0f, -1});
            if (node)
                visits.emplace_back(node, -1);
        }
        std::sort(visits.begin(), visits.end());
        visits.erase(std::unique(visits.begin(), visits.end()), visits.end());
        if (!visits.empty())
            numberRunningScene(visits);
        for (Rank& rank : ranks)
            if (rank.group == 1)
                rank.visit = *findVisit(visits, rank.listener->m_node);
        ranks.erase(std::remove_if(ranks.begin(), ranks.end(),
                                   [](const Rank& rank) { return rank.group == 1 && rank.visit < 0; }),
                    ranks.end());
        std::sort(ranks.begin(), ranks.end(), asksBefore);
        ordered.clear();
        ordered.reserve(ranks.size());
        for (const Rank& rank : ranks)
            ordered.pushBack(rank.listener);
    }

    static const Scene* runningScene() {
        Director* director = Director::peekInstance();
        return director ? director->getRunningScene() : nullptr;
    }

    static const std::string& customNameOf(const Event* event) {
        static const std::string kNone;
        return event->getType() == Event::Type::CUSTOM
                   ? static_cast<const EventCustom*>(event)->getEventName()
                   : kNone;
    }

    // The kept order of `event`'s kind, made anew when something it depends on changed.
    const Vector<EventListener*>& keptOrderFor(const Event* event) {
        KeptOrder& kept = keptOrders[static_cast<int>(event->getType())];
        const std::string& name = customNameOf(event);
        if (kept.listenerChanges != listenerChanges ||
            kept.nodeOrderVersion != Node::getListenerOrderVersion() || kept.scene != runningScene() ||
            kept.customName != name) {
            orderFor(event, scratch, kept.ordered);
            kept.listenerChanges = listenerChanges;
            kept.nodeOrderVersion = Node::getListenerOrderVersion();
            kept.scene = runningScene();
            kept.customName = name;
        }
        return kept.ordered;
    }

    static void numberRunningScene(VisitIndex& visits) {
        const Scene* scene = runningScene();
        long counter = 0;
        if (scene)
            numberInDrawingOrder(scene, visits, counter);
    }

    // Whether `listener` may be called now by a dispatch that started at `stamp`.
    static bool isCallable(const EventListener* listener, unsigned long stamp) {
        if (!listener->m_registered || listener->m_order > stamp)
            return false;
        if (!listener->m_enabled || listener->m_paused)
            return false;
        return !listener->m_node || listener->m_node->isRunning();
    }

    static bool hasClaim(const EventListenerTouchOneByOne* listener, int id) {
        const std::vector<int>& ids = listener->m_claimedTouchIds;
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    static void offerBegan(Touch* touch, EventTouch* event, const Vector<EventListener*>& ordered,
                           unsigned long stamp) {
        for (EventListener* listener : ordered) {
            if (!isCallable(listener, stamp))
                continue;
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
            event->setCurrentTarget(listener->m_node);
            bool claimed = touchListener->onTouchBegan && touchListener->onTouchBegan(touch, event);
            if (claimed) {
                // A listener removed by its own callback keeps no claim.
                if (listener->m_registered && listener->m_order <= stamp)
                    touchListener->m_claimedTouchIds.push_back(touch->getID());
                if (touchListener->m_swallow)
                    return;
            }
            if (event->isStopped())
                return;
        }
    }

    static void deliverToClaimants(Touch* touch, EventTouch* event, const Vector<EventListener*>& ordered,
                                   unsigned long stamp) {
        for (EventListener* listener : ordered) {
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
            if (!isCallable(listener, stamp) || !hasClaim(touchListener, touch->getID()))
                continue;
            const std::function<void(Touch*, Event*)>* callback = callbackFor(touchListener, event);
            event->setCurrentTarget(listener->m_node);
            if (*callback)
                (*callback)(touch, event);
            if (event->isStopped())
                return;
        }
    }

    static const std::function<void(Touch*, Event*)>* callbackFor(const EventListenerTouchOneByOne* listener,
                                                                  const EventTouch* event) {
        switch (event->getEventCode()) {
        case EventTouch::EventCode::MOVED:
            return &listener->onTouchMoved;
        case EventTouch::EventCode::ENDED:
            return &listener->onTouchEnded;
        default:
            return &listener->onTouchCancelled;
        }
    }

    void dropClaims(int id) {
        for (EventListener* listener : listeners)
            if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
                eraseValue(static_cast<EventListenerTouchOneByOne*>(listener)->m_claimedTouchIds, id);
    }

    void dispatchTouches(EventTouch* event, const Vector<EventListener*>& ordered, unsigned long stamp) {
        EventTouch::EventCode code = event->getEventCode();
        bool finishing = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
        for (Touch* touch : event->getTouches()) {
            if (!event->isStopped()) {
                if (code == EventTouch::EventCode::BEGAN)
                    offerBegan(touch, event, ordered, stamp);
                else
                    deliverToClaimants(touch, event, ordered, stamp);
            }
            if (finishing)
                dropClaims(touch->getID());
        }
    }

    static void dispatchKeyboard(EventKeyboard* event, const Vector<EventListener*>& ordered,
                                 unsigned long stamp) {
        for (EventListener* listener : ordered) {
            if (!isCallable(listener, stamp))
                continue;
            auto* keyListener = static_cast<EventListenerKeyboard*>(listener);
            auto& callback = event->isPressed() ? keyListener->onKeyPressed : keyListener->onKeyReleased;
            event->setCurrentTarget(listener->m_node);
            if (callback)
                callback(event->getKeyCode(), event);
            if (event->isStopped())
                return;
        }
    }

    static void dispatchCustom(EventCustom* event, const Vector<EventListener*>& ordered,
                               unsigned long stamp) {
        for (EventListener* listener : ordered) {
            if (!isCallable(listener, stamp))
                continue;
            event->setCurrentTarget(listener->m_node);
            static_cast<EventListenerCustom*>(listener)->m_callback(event);
            if (event->isStopped())
                return;
        }
    }

    static void unregister(EventListener* listener) {
        if (listener->m_node)
            listener->m_node->noteSceneGraphListener(false);
        listener->m_registered = false;
        listener->m_node = nullptr;
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(listener)->m_claimedTouchIds.clear();
    }
};

EventDispatcher::EventDispatcher() : m_impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (auto& entry : m_impl->touches)
        entry.second->release();
    if (m_impl->spareTouch)
        m_impl->spareTouch->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        kite::log("EventDispatcher::addEventListenerWithSceneGraphPriority: null node");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (priority == 0) {
        kite::log("EventDispatcher::addEventListenerWithFixedPriority: priority 0 is reserved for "
                  "scene-graph listeners; listener not added");
        return;
    }
    addListener(listener, nullptr, priority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (listener)
        addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int priority) {
    if (!listener) {
        kite::log("EventDispatcher: null listener not added");
        return;
    }
    if (listener->m_registered) {
        kite::log("EventDispatcher: listener already registered; add a clone() instead");
        return;
    }
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE &&
        !static_cast<EventListenerTouchOneByOne*>(listener)->onTouchBegan)
        kite::log("EventDispatcher: touch listener without onTouchBegan will never claim a touch");
    listener->m_node = node;
    listener->m_fixedPriority = priority;
    listener->m_paused = node && !node->isRunning();
    listener->m_order = ++m_impl->registrations;
    listener->m_registered = true;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->m_claimedTouchIds.clear();
    listener->retain();
    m_impl->listeners.push_back(listener);
    ++m_impl->listenerChanges;
    if (node)
        node->noteSceneGraphListener(true);
}

void EventDispatcher::removeListenersIf(const std::function<bool(const EventListener*)>& predicate) {
    std::vector<EventListener*>& listeners = m_impl->listeners;
    // Every node destructor comes here; most have no listener.
    if (std::none_of(listeners.begin(), listeners.end(), predicate))
        return;
    auto removedBegin = std::stable_partition(listeners.begin(), listeners.end(),
                                              [&](const EventListener* l) { return !predicate(l); });
    std::vector<EventListener*> removed(removedBegin, listeners.end());
    listeners.erase(removedBegin, listeners.end());
    ++m_impl->listenerChanges;
    // Released only once the registry is consistent again: a release may free a
    // callback that owns a node whose destructor comes back here.
    for (EventListener* listener : removed)
        Impl::unregister(listener);
    if (m_impl->dispatchDepth == 0)
        m_impl->dropStaleOrders();
    for (EventListener* listener : removed)
        listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->m_registered)
        removeListenersIf([listener](const EventListener* l) { return l == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node || m_impl->listeners.empty())
        return;
    if (!recursive) {
        removeListenersIf([node](const EventListener* l) { return l->m_node == node; });
        return;
    }
    std::vector<const Node*> subtree;
    collectSubtree(node, subtree);
    removeListenersIf([&subtree](const EventListener* l) {
        return l->m_node && std::find(subtree.begin(), subtree.end(), l->m_node) != subtree.end();
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeListenersIf([&eventName](const EventListener* l) {
        return l->getType() == EventListener::Type::CUSTOM &&
               static_cast<const EventListenerCustom*>(l)->getEventName() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersIf([](const EventListener*) { return true; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    if (!node)
        return;
    for (EventListener* listener : m_impl->listeners)
        if (listener->m_node == node)
            listener->m_paused = paused;
    if (recursive)
        for (Node* child : node->getChildren())
            setPausedForTarget(child, true, paused);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!m_enabled || !event || m_impl->listeners.empty())
        return;
    // A callback may drop the last other reference to this dispatcher.
    retain();
    unsigned long stamp = m_impl->registrations;
    // A dispatch inside a callback orders into lists of its own: the outer one is still
    // walking the kept order.
    Vector<EventListener*> nestedOrder;
    Impl::Scratch nestedScratch;
    if (m_impl->dispatchDepth > 0)
        m_impl->orderFor(event, nestedScratch, nestedOrder);
    const Vector<EventListener*>& ordered =
        m_impl->dispatchDepth > 0 ? nestedOrder : m_impl->keptOrderFor(event);
    ++m_impl->dispatchDepth;
    switch (event->getType()) {
    case Event::Type::TOUCH:
        m_impl->dispatchTouches(static_cast<EventTouch*>(event), ordered, stamp);
        break;
    case Event::Type::KEYBOARD:
        Impl::dispatchKeyboard(static_cast<EventKeyboard*>(event), ordered, stamp);
        break;
    case Event::Type::CUSTOM:
        Impl::dispatchCustom(static_cast<EventCustom*>(event), ordered, stamp);
        break;
    }
    if (--m_impl->dispatchDepth == 0)
        m_impl->dropStaleOrders();
    event->setCurrentTarget(nullptr);
    release();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName) {
    EventCustom event(eventName);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    observe(InputRecord::key(code, pressed));
    EventKeyboard event(code, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    observe(InputRecord::touch(InputRecord::Kind::TouchBegan, id, location));
    if (Touch* down = m_impl->findTouch(id)) {
        kite::log("EventDispatcher: touch %d began while already down; the old touch is cancelled", id);
        // Not through the public entry: the observer saw only the began that caused it.
        dispatchTouchPhase(EventTouch::EventCode::CANCELLED, id, down->getLocation());
    }
    Touch* touch = m_impl->spareTouch;
    m_impl->spareTouch = nullptr;
    if (touch)
        touch->start(id, location);
    else
        touch = new Touch(id, location);
    m_impl->insertTouch(touch);
    touch->retain(); // The list's reference may go during the dispatch.
    dispatchOneTouch(EventTouch::EventCode::BEGAN, touch);
    touch->release();
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    observe(InputRecord::touch(InputRecord::Kind::TouchMoved, id, location));
    dispatchTouchPhase(EventTouch::EventCode::MOVED, id, location);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    observe(InputRecord::touch(InputRecord::Kind::TouchEnded, id, location));
    dispatchTouchPhase(EventTouch::EventCode::ENDED, id, location);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    observe(InputRecord::touch(InputRecord::Kind::TouchCancelled, id, location));
    dispatchTouchPhase(EventTouch::EventCode::CANCELLED, id, location);
}

void EventDispatcher::dispatchInput(const InputRecord& input) {
    using Kind = InputRecord::Kind;
    switch (input.kind) {
    case Kind::TouchBegan:
        return dispatchTouchBegan(input.id, input.location);
    case Kind::TouchMoved:
        return dispatchTouchMoved(input.id, input.location);
    case Kind::TouchEnded:
        return dispatchTouchEnded(input.id, input.location);
    case Kind::TouchCancelled:
        return dispatchTouchCancelled(input.id, input.location);
    case Kind::Key:
        return dispatchKey(static_cast<EventKeyboard::KeyCode>(input.id), input.pressed);
    }
}

void EventDispatcher::dispatchTouchPhase(EventTouch::EventCode code, int id, const Vec2& location) {
    Touch* touch = m_impl->findTouch(id);
    if (!touch)
        return; // Not down: nothing began, so nothing can have claimed it.
    touch->retain();
    touch->moveTo(location);
    // Off the list before the dispatch, so a callback may start a touch with this id.
    if (code != EventTouch::EventCode::MOVED)
        m_impl->eraseTouch(id);
    dispatchOneTouch(code, touch);
    // A lifted finger's touch that nobody kept is the next finger's.
    if (code != EventTouch::EventCode::MOVED && touch->getReferenceCount() == 1 && !m_impl->spareTouch)
        m_impl->spareTouch = touch;
    else
        touch->release();
}

void EventDispatcher::dispatchOneTouch(EventTouch::EventCode code, Touch* touch) {
    // The one-touch list is reused from phase to phase (a nested phase makes its own).
    std::vector<Touch*> touches;
    touches.swap(m_impl->touchList);
    touches.assign(1, touch);
    EventTouch event(code, std::move(touches));
    dispatchEvent(&event);
    m_impl->touchList = event.takeTouches();
}

} // namespace kite
