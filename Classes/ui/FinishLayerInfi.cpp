/*
 * Shows the endless run's counters through the shared result layer, lays the name dialog over them
 * when the profile has no name, and supplies `InfiniteGameScene` as the battle.
 */
#include "ui/FinishLayerInfi.h"

#include "battle/scene/InfiniteGameScene.h"
#include "data/DataManager.h"
#include "ui/ScreenSeams.h"

#include "kite/Layer.h"

namespace {
constexpr int kNameDialogZ = 10;
const kite::Color4B kNameDim(20, 20, 20, 230);
} // namespace

FinishLayerInfi* FinishLayerInfi::create(const kite::Color4B& dim) {
    return createWithColor<FinishLayerInfi>(dim);
}

bool FinishLayerInfi::initWithColor(const kite::Color4B& dim) {
    DataManager* data = DataManager::getInstance();
    const int distance = data->getDistInInfi();
    // The best distance takes this run's first, so that it is saved with the result.
    const int best = data->getHighScore();
    if (!initResult(dim, "finish/FinishLayer2.csb",
                    {{"Text_killNum", data->getKillNum()},
                     {"Text_gold", data->getGoldPerT()},
                     {"Text_score", distance},
                     {"Text_highScore", best}}))
        return false;
    // Comes after the result is built, so the dialog lies over a finished screen. If the name
    // layer cannot be created, the result still shows without it.
    if (data->getUserName().empty())
        if (kite::Layer* name = createNameLayer(kNameDim))
            addChild(name, kNameDialogZ);
    return true;
}

kite::Scene* FinishLayerInfi::createBattle() const {
    return InfiniteGameScene::create();
}
