// Finding a screen's buttons by the names its scene file gives them and binding their
// handlers. A missing child is logged with its name and yields nullptr: the screen still
// opens, without that control.
#pragma once

#include "kite/Event.h"
#include "kite/Node.h"
#include "kite/ui/Button.h"

#include <functional>
#include <string>

namespace kite {
class Ref;
class Touch;
} // namespace kite

// The first node named `name` below `root` (depth first; names are unique in a screen's
// file), or nullptr, logged.
kite::Node* findNode(kite::Node* root, const std::string& name);
void logWrongKind(kite::Node* root, const std::string& name);

// The same node as a `T`; a node of another kind is logged and yields nullptr.
template <class T> T* findNodeAs(kite::Node* root, const std::string& name) {
    kite::Node* node = findNode(root, name);
    auto* found = dynamic_cast<T*>(node);
    if (node && !found)
        logWrongKind(root, name);
    return found;
}

// The button `name` below `root` with `handler` bound to its click.
template <class T>
kite::ui::Button* bindClick(kite::Node* root, const std::string& name, T* target,
                            void (T::*handler)(kite::Ref*)) {
    auto* button = findNodeAs<kite::ui::Button>(root, name);
    if (button)
        button->addClickEventListener([target, handler](kite::Ref* sender) { (target->*handler)(sender); });
    return button;
}

// Runs `handler` on the custom event `eventName` while `owner` lives (and is not paused).
void bindEvent(kite::Node* owner, const char* eventName, std::function<void()> handler);

// The key-release handler of `owner`, while it lives.
void bindKeys(kite::Node* owner, std::function<void(kite::EventKeyboard::KeyCode, kite::Event*)> onRelease);

// A one-touch-at-a-time, swallowing listener at `target`'s place in the drawing order;
// `moved` and `ended` may be left empty.
struct TouchHandlers {
    std::function<bool(kite::Touch*, kite::Event*)> began;
    std::function<void(kite::Touch*, kite::Event*)> moved;
    std::function<void(kite::Touch*, kite::Event*)> ended;
};
void bindTouches(kite::Node* target, TouchHandlers handlers);

// The same with `owner`'s member handlers (`moved` and `ended` may be null).
template <class T>
void bindTouches(kite::Node* target, T* owner, bool (T::*began)(kite::Touch*, kite::Event*),
                 void (T::*moved)(kite::Touch*, kite::Event*) = nullptr,
                 void (T::*ended)(kite::Touch*, kite::Event*) = nullptr) {
    TouchHandlers handlers;
    handlers.began = [owner, began](kite::Touch* touch, kite::Event* event) {
        return (owner->*began)(touch, event);
    };
    if (moved)
        handlers.moved = [owner, moved](kite::Touch* touch, kite::Event* event) {
            (owner->*moved)(touch, event);
        };
    if (ended)
        handlers.ended = [owner, ended](kite::Touch* touch, kite::Event* event) {
            (owner->*ended)(touch, event);
        };
    bindTouches(target, std::move(handlers));
}
