/*
 * Names the current screen and the last battle's outcome for the run report. `describeScreen`
 * tests each direct child of the running scene against the known screen and result layer types,
 * and asks `DataManager` for the outcome. Whatever has no name leaves its key unset.
 */
#include "ui/ScreenReport.h"

#include "data/DataManager.h"
#include "ui/FinishLayer.h"
#include "ui/FinishLayerInfi.h"
#include "ui/GuideLayer.h"
#include "ui/LoadScene.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PlaneChosenScene.h"
#include "ui/QuestScene.h"
#include "ui/StrongScene.h"
#include "ui/WinLayer.h"

#include "kite/Director.h"
#include "kite/RunReport.h"
#include "kite/Scene.h"

#include <utility>

namespace {

// The screens that are a layer in a scene of their own, by report name.
const char* screenLayerName(kite::Node* node) {
    // Each cast gives null for a node of another type, so the table holds one yes or no per screen
    // and the first yes supplies the name. A new screen needs a row here to be reported.
    const std::pair<bool, const char*> screens[] = {
        {dynamic_cast<MenuScene*>(node) != nullptr, "MenuScene"},
        {dynamic_cast<PlaneChosenScene*>(node) != nullptr, "PlaneChosenScene"},
        {dynamic_cast<MissionSceneNew*>(node) != nullptr, "MissionSceneNew"},
        {dynamic_cast<LoadScene*>(node) != nullptr, "LoadScene"},
        {dynamic_cast<StrongScene*>(node) != nullptr, "StrongScene"},
        {dynamic_cast<QuestScene*>(node) != nullptr, "QuestScene"},
        {dynamic_cast<GuideLayer*>(node) != nullptr, "GuideLayer"},
    };
    for (const auto& [matches, name] : screens)
        if (matches)
            return name;
    return nullptr;
}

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
    // No battle yet: the null result keeps "outcome" out of the report.
    case BattleOutcome::kNone:
        break;
    }
    return nullptr;
}

} // namespace

void describeScreen(kite::RunReport& report) {
    // The director may not exist, and a scene may not be running; either case skips the scene
    // part, while the outcome is still reported.
    kite::Director* director = kite::Director::peekInstance();
    if (kite::Scene* scene = director ? director->getRunningScene() : nullptr)
        for (kite::Node* child : scene->getChildren()) {
            // Children are visited in order and a later match sets "scene" again, which matters
            // when a result layer lies over another named layer.
            if (const char* name = screenLayerName(child))
                report.set("scene", name);
            if (const char* name = resultLayerName(child))
                report.set("scene", name);
        }
    if (const char* outcome = outcomeName(DataManager::getInstance()->getBattleOutcome()))
        report.set("outcome", outcome);
}
