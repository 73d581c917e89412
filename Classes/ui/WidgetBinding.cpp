#include "ui/WidgetBinding.h"

#include "kite/Log.h"

namespace {
const char* nameOf(kite::Node* parent) {
    return parent ? parent->getName().c_str() : "(none)";
}
} // namespace

kite::Node* findChild(kite::Node* parent, const std::string& name) {
    kite::Node* child = parent ? parent->getChildByName(name) : nullptr;
    if (!child)
        kite::log("screen: no child '%s' under '%s'", name.c_str(), nameOf(parent));
    return child;
}

void logWrongKind(kite::Node* parent, const std::string& name) {
    kite::log("screen: the child '%s' under '%s' is not of the kind the screen needs", name.c_str(),
              nameOf(parent));
}
