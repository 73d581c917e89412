// The hero as pickups see it: where it is, whether it is dead, and its gold glow. The one
// place pickups reach the hero plane; they never create one. Depends on `HeroPlane`.
#pragma once

#include "kite/Vec2.h"

#include <optional>

class PickupHero {
public:
    // The hero plane's position in the battle scene's space, or nothing while no hero plane
    // has been built.
    static std::optional<kite::Vec2> getPosition();
    static bool isDead();
    // The glow of a collected crystal on the hero (at most one per second, the hero's rule).
    static void addGoldEffect();
};
