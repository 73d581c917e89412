/*
 * Looks up nodes by name and attaches event, key and touch listeners to them. Lookups accept a
 * null root and answer null after a log line, so a result can be passed on unchecked as the next
 * root. The bind functions here use their node at once, so it must not be null. Each listener is
 * registered at its node's place in the scene graph and goes when the node does.
 */
#include "ui/WidgetBinding.h"

#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Log.h"
#include "kite/ui/Helper.h"

namespace {
const char* nameOf(kite::Node* parent) {
    return parent ? parent->getName().c_str() : "(none)";
}
} // namespace

kite::Node* findNode(kite::Node* root, const std::string& name) {
    kite::Node* node = root ? kite::ui::Helper::seekNodeByName(root, name) : nullptr;
    if (!node)
        kite::log("screen: no node '%s' under '%s'", name.c_str(), nameOf(root));
    return node;
}

void logWrongKind(kite::Node* root, const std::string& name) {
    kite::log("screen: the node '%s' under '%s' is not of the kind the screen needs", name.c_str(),
              nameOf(root));
}

void bindEvent(kite::Node* owner, const char* eventName, std::function<void()> handler) {
    auto* listener = kite::EventListenerCustom::create(
        eventName, [handler = std::move(handler)](kite::EventCustom*) { handler(); });
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

void bindKeys(kite::Node* owner, std::function<void(kite::EventKeyboard::KeyCode, kite::Event*)> onRelease) {
    auto* keys = kite::EventListenerKeyboard::create();
    keys->onKeyReleased = std::move(onRelease);
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, owner);
}

void bindTouches(kite::Node* target, TouchHandlers handlers) {
    auto* touches = kite::EventListenerTouchOneByOne::create();
    // A touch for which began returns true goes no further to the listeners beneath; one it
    // refuses travels on.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = std::move(handlers.began);
    touches->onTouchMoved = std::move(handlers.moved);
    touches->onTouchEnded = std::move(handlers.ended);
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, target);
}
