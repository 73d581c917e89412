// The one place the battle makes its lose scene: the scene the hero's last death pushes over
// the battle, shown on the still of the battlefield.
#pragma once

namespace kite {
class Scene;
class Texture2D;
} // namespace kite

// The lose scene on `still`, or nullptr when none can be made.
kite::Scene* createLoseScene(kite::Texture2D* still);
