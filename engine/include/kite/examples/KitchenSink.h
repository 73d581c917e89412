// The engine's showcase scene (`skyraid --scene kitchen-sink`): one panel per feature, on
// colour layers. Atlas sprites and a mirrored twin, a light sweep clipped to a star, a
// radial progress timer, a particle burst, a scene file's looping timeline and bitmap-font
// labels. It reads `kitchen-sink/` (pictures rendered from art/kitchen-sink/) and
// `fonts/kitchen-sink*.fnt`; it is example code, so it stays short.
#pragma once

#include "kite/Scene.h"

namespace kite {

// Panels are named after their feature ("sprites", "sweep", "progress", "burst",
// "timeline", "labels"); the nodes a check of the drawn frame looks for inside them are
// "jet" and "jetFlipped", "star" and "sweepBar", "dial" (the timer) and "hello".
class KitchenSink : public Scene {
public:
    // nullptr, after the missing asset is logged, when the scene cannot be built.
    static Scene* createScene();
    bool init() override;
};

} // namespace kite
