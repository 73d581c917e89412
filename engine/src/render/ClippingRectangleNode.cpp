// Scissor clipping: the region goes to world space here; the backend turns it into
// pixels of the frame.
#include "kite/ClippingRectangleNode.h"

#include "kite/Renderer.h"

namespace kite {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return createAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    return createAutoreleased<ClippingRectangleNode>(clippingRegion);
}

bool ClippingRectangleNode::init(const Rect& clippingRegion) {
    if (!Node::init())
        return false;
    m_clippingRegion = clippingRegion;
    return true;
}

void ClippingRectangleNode::visit(Renderer* renderer, const AffineTransform& parentTransform,
                                  bool parentDirty) {
    if (!m_visible)
        return;
    // With clipping off the children are visited as in a plain node, and no scissor commands are
    // issued.
    if (!m_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    // The region is in this node's own space, so the node's transform is applied on top of the
    // parent's. `Node::visit` below still gets the parent's transform, not this product.
    renderer->beginScissorClip(m_globalZOrder, transform.apply(m_clippingRegion));
    Node::visit(renderer, parentTransform, parentDirty);
    // Must match the begin above: the backend stacks scissors, each intersected with the enclosing
    // one.
    renderer->endScissorClip();
}

} // namespace kite
