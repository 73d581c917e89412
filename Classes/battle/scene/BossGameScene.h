// The boss-rush battle: the campaign battle's sky and loop with the boss-rush scheduler.
#pragma once

#include "battle/scene/GameScene.h"

class BossGameScene : public GameScene {
public:
    static BossGameScene* create();
    // Fails when the campaign table is empty.
    bool init() override;
};
