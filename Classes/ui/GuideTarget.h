// Opening a tutorial step over a menu screen, pointing at one of its controls.
#pragma once

namespace kite {
class Node;
}

// Adds the overlay of `step` to `screen` at z 6, aimed at `target`'s position in world
// coordinates (through its parent). Does nothing without a target or an overlay.
void openGuideStep(kite::Node* screen, int step, kite::Node* target);
