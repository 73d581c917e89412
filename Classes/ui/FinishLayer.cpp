/*
 * Fills the boss rush's result screen with the run's counters from `DataManager`, and gives the
 * shared result layer `BossGameScene` as the battle it can create.
 */
#include "ui/FinishLayer.h"

#include "battle/scene/BossGameScene.h"
#include "data/DataManager.h"

FinishLayer* FinishLayer::create(const kite::Color4B& dim) {
    return createWithColor<FinishLayer>(dim);
}

bool FinishLayer::initWithColor(const kite::Color4B& dim) {
    const DataManager* data = DataManager::getInstance();
    return initResult(dim, "finish/FinishLayer.csb",
                      {{"Text_killNum", data->getKillNum()},
                       {"Text_gold", data->getGoldPerT()},
                       {"Text_score", data->getScorePerT()}});
}

kite::Scene* FinishLayer::createBattle() const {
    return BossGameScene::create();
}
