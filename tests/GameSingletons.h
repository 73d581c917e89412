// Test isolation for the game's shared state: the singletons (hero, referee, bullet manager,
// data) and the global sizes. A test or fixture that touches them purges them on the way out.
#pragma once

#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Log.h"

// Purges every game singleton that exists (each comes back fresh on next use), puts the
// sizes back to a 480 x 800 screen's, and logging back on stderr.
inline void restoreGameState() {
    HeroPlane::purge();
    CollisionManager::purge();
    BulletManager::purge();
    DataManager::purge();
    resetGlobalSizes();
    kite::setLogToStderr(true);
}

// Restores the game's shared state when it goes out of scope (a member of a fixture, or a
// local of a test that runs a battle of its own).
class GameStateGuard {
public:
    GameStateGuard() = default;
    GameStateGuard(const GameStateGuard&) = delete;
    GameStateGuard& operator=(const GameStateGuard&) = delete;
    ~GameStateGuard() { restoreGameState(); }
};
