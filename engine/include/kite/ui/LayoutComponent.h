// Layout rules of one node relative to its parent's content size: percent position
// and size, stretching, and edge margins. Scene files carry them; `Helper::doLayout`
// applies them once the root has its final size.
#pragma once

#include "kite/Size.h"

#include <optional>
#include <string>

namespace kite {
class Node;
}

namespace kite::ui {

// One axis of the rules. Lengths are design units; percents are per hundred of the
// parent's size on that axis. The near edge is the left (x) or bottom (y) edge.
struct LayoutAxis {
    std::optional<float> percentPosition;
    std::optional<float> percentSize;
    bool stretch = false;
    std::optional<float> nearMargin;
    std::optional<float> farMargin;

    bool isEmpty() const { return !percentPosition && !percentSize && !stretch && !nearMargin && !farMargin; }
    // Empty when the rules are consistent, else what is wrong with them.
    std::string conflict() const;
};

class LayoutComponent {
public:
    LayoutAxis horizontal;
    LayoutAxis vertical;

    bool isEmpty() const { return horizontal.isEmpty() && vertical.isEmpty(); }
    // Sizes, then places, `node` inside a parent of `parentSize`. Margins are measured
    // from the node's scaled box (rotation ignored); an axis without rules is left alone.
    void apply(Node* node, const Size& parentSize) const;
};

} // namespace kite::ui
