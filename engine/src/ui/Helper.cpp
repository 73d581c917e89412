// Layout pass and widget lookups over a node tree.
#include "kite/ui/Helper.h"

#include "kite/Node.h"
#include "kite/ui/LayoutHost.h"
#include "kite/ui/Widget.h"

namespace kite::ui {

// Walks a node tree from the root down, either to lay out children or to find a node or widget. In
// doLayout() a child is placed against its parent's size before its own children are visited, so
// they see the size it has just been given. The lookups test the root itself before its
// descendants, and a null root yields nothing.
void Helper::doLayout(Node* root) {
    if (!root)
        return;
    const Size& size = root->getContentSize();
    for (Node* child : root->getChildren()) {
        // A child that is no layout host keeps its place, but its subtree is still visited.
        if (LayoutHost* host = LayoutHost::of(child))
            host->getLayoutComponent().apply(child, size);
        doLayout(child);
    }
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    if (!root)
        return nullptr;
    if (root->getName() == name)
        return root;
    return root->findChildRecursive(name);
}

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    if (!root)
        return nullptr;
    if (root->getName() == name)
        if (auto* widget = dynamic_cast<Widget*>(root))
            return widget;
    for (Node* child : root->getChildren())
        if (Widget* found = seekWidgetByName(child, name))
            return found;
    return nullptr;
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    if (!root)
        return nullptr;
    if (root->getTag() == tag)
        if (auto* widget = dynamic_cast<Widget*>(root))
            return widget;
    for (Node* child : root->getChildren())
        if (Widget* found = seekWidgetByTag(child, tag))
            return found;
    return nullptr;
}

} // namespace kite::ui
