/*
 * Measures a node tree by recursion: each child's box is found in its own space, carried into its
 * parent's space and merged, and drawnBounds makes the last step into the space of the root's
 * parent.
 */
#include "battle/scene/DrawnBounds.h"

#include "kite/Node.h"

namespace {

// The tree's content in `node`'s own space; `found` tells whether any content was met.
kite::Rect contentInNodeSpace(const kite::Node* node, bool& found) {
    kite::Rect bounds;
    const kite::Size size = node->getContentSize();
    // Zero opacity drops only this node's own box; its children are still visited.
    if (size.width > 0 && size.height > 0 && node->getOpacity() > 0) {
        bounds = kite::Rect(0, 0, size.width, size.height);
        found = true;
    }
    for (const kite::Node* child : node->getChildren()) {
        if (!child->isVisible())
            continue;
        bool childFound = false;
        const kite::Rect inChild = contentInNodeSpace(child, childFound);
        if (!childFound)
            continue;
        const kite::Rect inNode = child->getNodeToParentTransform().apply(inChild);
        // The first box replaces the empty one, since a union would stretch it to the origin.
        bounds = found ? bounds.unionWithRect(inNode) : inNode;
        found = true;
    }
    return bounds;
}

} // namespace

kite::Rect drawnBounds(const kite::Node* node) {
    bool found = false;
    const kite::Rect local = contentInNodeSpace(node, found);
    if (!found)
        return kite::Rect(node->getPosition().x, node->getPosition().y, 0, 0);
    return node->getNodeToParentTransform().apply(local);
}
