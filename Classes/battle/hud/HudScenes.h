// The scenes the battle HUD pushes over the battle on a still of it: the pause screen and
// the tutorial overlay of a battle step. Each gives nullptr when its screen fails to build;
// the HUD then logs it and the battle goes on.
#pragma once

#include "kite/Vec2.h"

namespace kite {
class Scene;
class Texture2D;
} // namespace kite

// The pause screen over `still`, autoreleased, or nullptr.
kite::Scene* createPauseScene(kite::Texture2D* still);
// The tutorial overlay of `step` over `still`, pointing at `target` (world coordinates),
// autoreleased, or nullptr.
kite::Scene* createGuideScene(kite::Texture2D* still, int step, const kite::Vec2& target);
