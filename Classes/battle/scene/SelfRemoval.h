// Removal of a node from inside one of its own updates or timers.
#pragma once

#include "kite/Node.h"

// Removes `node` from its parent with clean-up, keeping it alive until the frame's
// autorelease pool drains, so the callback that is running never outlives its object.
inline void removeSelfThisFrame(kite::Node* node) {
    node->retain();
    node->autorelease();
    node->removeFromParentAndCleanup(true);
}
