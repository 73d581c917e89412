// A node whose children show only where its stencil node draws (or only where it does
// not, inverted). The stencil is drawn with the clipping node's transform and never
// shows itself.
#pragma once

#include "kite/Node.h"
#include "kite/RefPtr.h"

namespace kite {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    // Held, not a child: it enters and exits with the clipping node.
    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil.get(); }
    // Below 1, only the stencil's fragments with alpha above the threshold count; at 1
    // (the default) every fragment the stencil draws counts.
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    // Inverted: children show outside the stencil's shape instead.
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    // The clip, stencil and children together, is one group at this node's global z.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1;
    bool m_inverted = false;
};

} // namespace kite
