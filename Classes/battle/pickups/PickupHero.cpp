// The hero plane as pickups see it. Pickups never create a hero: before the battle builds one
// (and in scenes without one) they find no hero and wait.
#include "battle/pickups/PickupHero.h"

#include "battle/planes/HeroPlane.h"

std::optional<kite::Vec2> PickupHero::getPosition() {
    if (!HeroPlane::hasInstance())
        return std::nullopt;
    kite::Node* plane = HeroPlane::getInstance()->getPlane();
    if (!plane)
        return std::nullopt;
    return plane->getPosition();
}

bool PickupHero::isDead() {
    return HeroPlane::hasInstance() && HeroPlane::getInstance()->isDead();
}

void PickupHero::addGoldEffect() {
    if (HeroPlane::hasInstance())
        HeroPlane::getInstance()->addGoldEffect();
}
