// Finding a screen's buttons by the names its scene file gives them and binding their
// handlers. A missing child is logged with its name and yields nullptr: the screen still
// opens, without that control.
#pragma once

#include "kite/Node.h"
#include "kite/ui/Button.h"

#include <string>

namespace kite {
class Ref;
}

// The direct child `name` of `parent`, or nullptr, logged.
kite::Node* findChild(kite::Node* parent, const std::string& name);
void logWrongKind(kite::Node* parent, const std::string& name);

// The same child as a `T`; a child of another kind is logged and yields nullptr.
template <class T> T* findChildAs(kite::Node* parent, const std::string& name) {
    kite::Node* child = findChild(parent, name);
    auto* found = dynamic_cast<T*>(child);
    if (child && !found)
        logWrongKind(parent, name);
    return found;
}

// The button `name` of `parent` with `handler` bound to its click.
template <class T>
kite::ui::Button* bindClick(kite::Node* parent, const std::string& name, T* target,
                            void (T::*handler)(kite::Ref*)) {
    auto* button = findChildAs<kite::ui::Button>(parent, name);
    if (button)
        button->addClickEventListener([target, handler](kite::Ref* sender) { (target->*handler)(sender); });
    return button;
}
