// Tree helpers for UI code: applying the layout rules of a loaded scene and finding
// widgets by name or tag anywhere below a node.
#pragma once

#include <string>

namespace kite {
class Node;
}

namespace kite::ui {

class Widget;

class Helper {
public:
    // Applies the layout rules of every node below `root`, parents before children, each
    // against its parent's content size. Call it after giving the root its final size.
    static void doLayout(Node* root);

    // Depth-first, `root` included; nullptr when nothing matches. Any node may be the
    // root (a scene file's root is often a plain node).
    static Node* seekNodeByName(Node* root, const std::string& name);
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

} // namespace kite::ui
