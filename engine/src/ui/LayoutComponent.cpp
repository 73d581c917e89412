// Layout rules: one axis at a time, size first so that positions use the new size.
#include "kite/ui/LayoutComponent.h"

#include "kite/Node.h"
#include "kite/ui/LayoutHost.h"

#include <cmath>

namespace kite::ui {

namespace {

// The new length and position on one axis; `anchor` and `scale` are the node's on it.
void solveAxis(const LayoutAxis& axis, float parentLength, float anchor, float scale, float& length,
               float& position) {
    if (axis.stretch)
        length = parentLength - axis.nearMargin.value_or(0) - axis.farMargin.value_or(0);
    else if (axis.percentSize)
        length = parentLength * *axis.percentSize / 100;
    if (length < 0)
        length = 0;
    float scaled = length * std::fabs(scale);
    if (axis.stretch || axis.nearMargin)
        position = axis.nearMargin.value_or(0) + anchor * scaled;
    else if (axis.farMargin)
        position = parentLength - *axis.farMargin - (1 - anchor) * scaled;
    else if (axis.percentPosition)
        position = parentLength * *axis.percentPosition / 100;
}

} // namespace

std::string LayoutAxis::conflict() const {
    bool nearAndFar = nearMargin && farMargin;
    if (nearAndFar && !stretch)
        return "both margins are set without stretching; set the stretch to size the node between them";
    if (percentPosition && (stretch || nearMargin || farMargin))
        return "a percent position cannot be combined with margins or stretching";
    if (percentSize && stretch)
        return "a percent size cannot be combined with stretching";
    return {};
}

void LayoutComponent::apply(Node* node, const Size& parentSize) const {
    if (!node || isEmpty())
        return;
    Size size = node->getContentSize();
    Vec2 position = node->getPosition();
    // A node that ignores its anchor for positioning is placed by its corner.
    Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : node->getAnchorPoint();
    solveAxis(horizontal, parentSize.width, anchor.x, node->getScaleX(), size.width, position.x);
    solveAxis(vertical, parentSize.height, anchor.y, node->getScaleY(), size.height, position.y);
    // Widgets remember a size set on them, so only a real change is set.
    if (size != node->getContentSize())
        node->setContentSize(size);
    node->setPosition(position);
}

LayoutHost* LayoutHost::of(Node* node) {
    return dynamic_cast<LayoutHost*>(node);
}

const LayoutHost* LayoutHost::of(const Node* node) {
    return dynamic_cast<const LayoutHost*>(node);
}

} // namespace kite::ui
