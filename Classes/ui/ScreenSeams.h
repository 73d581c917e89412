// The screens that several others open: hero selection, upgrades, quests, the daily
// sign-in, the name dialog and the tutorial overlay. Every screen reaches them through
// these calls. A screen that fails to build gives nullptr (logged) and the caller stays
// where it is.
#pragma once

#include "kite/Color.h"
#include "kite/Vec2.h"

namespace kite {
class Layer;
class Scene;
class Texture2D;
} // namespace kite

kite::Scene* createHeroSelectionScene();
kite::Scene* createUpgradeScene();
kite::Scene* createQuestScene();
// The daily sign-in dialog over `dim`.
kite::Layer* createSignLayer(const kite::Color4B& dim);
// The name dialog over `dim` (a player without a name, after an endless run).
kite::Layer* createNameLayer(const kite::Color4B& dim);
// The tutorial overlay of `step`, pointing at `target` (world coordinates), over
// `background` (none outside the battle).
kite::Layer* createGuideLayer(kite::Texture2D* background, int step, const kite::Vec2& target);
