// Stencil clipping: the stencil subtree and the children are visited into one clip
// group of the renderer, the stencil as the shape and the children as the content.
#include "kite/ClippingNode.h"

#include "kite/Renderer.h"

namespace kite {

ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createAutoreleased<ClippingNode>(stencil);
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init())
        return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (m_stencil.get() == stencil)
        return;
    if (m_stencil && m_running)
        m_stencil->onExit();
    m_stencil = stencil;
    if (m_stencil && m_running)
        m_stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil)
        m_stencil->onEnter();
}

void ClippingNode::onExit() {
    if (m_stencil)
        m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (m_stencil)
        m_stencil->cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (!m_visible)
        return;
    // No shape: nothing is inside it, everything outside.
    if (!m_stencil || !m_stencil->isVisible()) {
        if (m_inverted)
            Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    renderer->beginStencilClip(m_globalZOrder, m_alphaThreshold, m_inverted);
    m_stencil->visit(renderer, transform, parentDirty);
    renderer->beginClippedContent();
    Node::visit(renderer, parentTransform, parentDirty);
    renderer->endStencilClip();
}

} // namespace kite
