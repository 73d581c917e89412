// The boss-rush battle scene.
#include "battle/scene/BossGameScene.h"

#include "battle/waves/BossModeManager.h"

BossGameScene* BossGameScene::create() {
    return kite::createAutoreleased<BossGameScene>();
}

bool BossGameScene::init() {
    if (!kite::Scene::init())
        return false;
    stopMusic();
    createEffectNodes();
    startBattleData();
    createHud(1);
    takeBulletManager();
    createHero();
    // The boss rush keeps the fresh manager's registries as they are.
    addCollisionManager(false);
    BossModeManager* bosses = BossModeManager::create();
    if (!bosses)
        return false; // Logged by the scheduler.
    addWaveScheduler(bosses);
    initBG(1);
    scheduleUpdate();
    playBattleMusic();
    listenTo("shake", [this] { shakeMap(); });
    finishSetUp();
    return true;
}
