// The host's way into a battle: builds a battle scene by name, with the game data set as
// the menus would set it, and describes the running battle for the run report.
#pragma once

#include "kite/RunReport.h"

#include <string>

namespace kite {
class Scene;
}

// "battle:N" (campaign level N with the profile's hero), "endless" or "bossrush"; nullptr
// for any other name, an unknown level, or a scene that failed to build.
kite::Scene* createBattleScene(const std::string& name);

// Adds "battle": {"formations_launched", "enemies_spawned", "enemies_live",
// "enemy_bullets_fired", "enemy_bullets_live"} and the hero's keys (`describeHero`) when a
// battle is the running scene.
void describeBattle(kite::RunReport& report);
// Adds "hero": {"hp" (percent of the maximum, as the HUD shows it), "lives", "power_level",
// "deaths", "rebirths" (this battle's)} when a hero plane exists.
void describeHero(kite::RunReport& report);
