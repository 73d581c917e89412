// The light that sweeps over a button: a soft streak clipped to the button's shape,
// crossing it once a second, forever. The menu, the hero selection and the mission map
// use it on their main buttons.
#pragma once

#include "kite/Vec2.h"

#include <string>

namespace kite {
class ClippingNode;
class Node;
} // namespace kite

constexpr int kLightSweepLightTag = 1;
constexpr int kLightSweepZOrder = 6;

// Adds the sweep to `parent` at `position` (the parent's space), at z 6: a clipping node
// whose stencil is `stencilPicture` and whose one child (tag 1) is `lightPicture`. The
// light crosses left to right; `forward` false mirrors both pictures and runs right to
// left. nullptr, logged, when a picture is missing: the button is then simply not lit.
kite::ClippingNode* addLightSweep(kite::Node* parent, const std::string& stencilPicture,
                                  const std::string& lightPicture, const kite::Vec2& position,
                                  bool forward = true);
// Puts the light where each round starts, with opacity 0.
void resetLightSweep(kite::Node* light, bool forward);
