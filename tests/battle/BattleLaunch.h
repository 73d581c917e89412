// Whole-battle tests start the way the host does: a phone-sized harness, the game data
// loaded with a fresh profile, the global sizes, and no battle singleton left over.
#pragma once

#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

// A 1080 x 1920 screen (480 x 853.33 design units) with the source assets.
inline kite::testing::HarnessOptions phoneHarnessOptions(long long seed) {
    kite::testing::HarnessOptions options;
    options.frameSize = kite::Size(1080, 1920);
    options.seed = seed;
    options.assetsRoot = SKYRAID_ASSETS_DIR;
    return options;
}

// Call with the harness made: what launch does before a battle scene is built.
inline void launchBattleData() {
    kite::setLogToStderr(false);
    DataManager::purge();
    DataManager* data = DataManager::getInstance();
    EXPECT_TRUE(data->loadInitPara());
    EXPECT_TRUE(data->loadConfigFiles());
    data->loadUserFile();
    data->setTollgateLateset();
    setGlobalSizes(kite::Director::getInstance()->getVisibleSize());
    BulletManager::purge();
    CollisionManager::purge();
    HeroPlane::purge();
}
