// The area a node tree draws on: the union of the content boxes of a node and all its
// descendants, in the node's parent's space. Planes made of scene files carry their art in
// children, so a node's own bounding box says nothing of how wide it looks.
#pragma once

#include "kite/Rect.h"

namespace kite {
class Node;
}

// Only what shows counts: hidden subtrees and fully transparent content add nothing, as do
// nodes with no content size; an empty tree gives a zero rectangle at the
// node's position.
kite::Rect drawnBounds(const kite::Node* node);
