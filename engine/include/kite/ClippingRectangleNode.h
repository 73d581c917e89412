// A node whose children show only inside a rectangle of its own space: a scissor clip,
// cheaper than a stencil. A rotated node clips to the rectangle's bounding box.
#pragma once

#include "kite/Node.h"

namespace kite {

class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);
    bool init() override { return Node::init(); }
    bool init(const Rect& clippingRegion);

    // In this node's space (design units, before its transform).
    void setClippingRegion(const Rect& region) { m_clippingRegion = region; }
    const Rect& getClippingRegion() const { return m_clippingRegion; }
    // Off: the children draw unclipped.
    void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_clippingEnabled; }

    // The clip and the children are one group at this node's global z.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;

private:
    Rect m_clippingRegion;
    bool m_clippingEnabled = true;
};

} // namespace kite
