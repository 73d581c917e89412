// Finding a screen's buttons by the names its scene file gives them and binding their
// handlers. A missing child is logged with its name and yields nullptr: the screen still
// opens, without that control.
#pragma once

#include "kite/Node.h"
#include "kite/ui/Button.h"

#include <functional>
#include <string>

namespace kite {
class Ref;
}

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
