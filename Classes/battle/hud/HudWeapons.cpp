// The collision manager's weapons as the HUD fires them.
#include "battle/hud/HudWeapons.h"

#include "battle/collision/CollisionManager.h"

// Like the other methods here, asks for the manager on each call, so this class keeps no pointer
// of its own.
void HudWeapons::bombArea(int band) {
    CollisionManager::getInstance()->bombArea(band);
}

void HudWeapons::blackHole() {
    CollisionManager::getInstance()->blackHole();
}

void HudWeapons::setBomb2Plane(EnemyPlane* bomber) {
    CollisionManager::getInstance()->setBomb2Plane(bomber);
}

// Also called when a barrage plane leaves, with no bomber set by that bomb.
void HudWeapons::clearBomb2Plane() {
    CollisionManager::getInstance()->clearBomb2Plane();
}

void HudWeapons::setShieldBomb() {
    CollisionManager::getInstance()->setShieldBomb();
}
