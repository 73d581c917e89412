#include "ui/ScreenReport.h"

#include "data/DataManager.h"
#include "ui/FinishLayer.h"
#include "ui/FinishLayerInfi.h"
#include "ui/WinLayer.h"

#include "kite/Director.h"
#include "kite/RunReport.h"
#include "kite/Scene.h"

namespace {

// The layers that end a battle inside the scene they are added to, by report name.
const char* resultLayerName(kite::Node* node) {
    if (dynamic_cast<WinLayer*>(node))
        return "WinLayer";
    if (dynamic_cast<FinishLayerInfi*>(node))
        return "FinishLayerInfi";
    if (dynamic_cast<FinishLayer*>(node))
        return "FinishLayer";
    return nullptr;
}

const char* outcomeName(BattleOutcome outcome) {
    switch (outcome) {
    case BattleOutcome::kRunning:
        return "running";
    case BattleOutcome::kWon:
        return "won";
    case BattleOutcome::kFinished:
        return "finished";
    case BattleOutcome::kLost:
        return "lost";
    case BattleOutcome::kGivenUp:
        return "given_up";
    case BattleOutcome::kNone:
        break;
    }
    return nullptr;
}

} // namespace

void describeScreen(kite::RunReport& report) {
    kite::Director* director = kite::Director::peekInstance();
    if (kite::Scene* scene = director ? director->getRunningScene() : nullptr)
        for (kite::Node* child : scene->getChildren())
            if (const char* name = resultLayerName(child))
                report.set("scene", name);
    if (const char* outcome = outcomeName(DataManager::getInstance()->getBattleOutcome()))
        report.set("outcome", outcome);
}
