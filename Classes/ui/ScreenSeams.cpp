// Screens joined here as they are built.
#include "ui/ScreenSeams.h"

#include "data/DataManager.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"

#include "kite/Log.h"

kite::Scene* createHeroSelectionScene(HeroSelectionStandIn standIn) {
    // `PlaneChosenScene::createScene()` joins here.
    if (standIn == HeroSelectionStandIn::kBackToMenu)
        return MenuScene::createScene();
    if (!DataManager::getInstance()->writeUserFile())
        kite::log("ScreenSeams: the profile could not be saved before the mission map");
    return MissionSceneNew::createScene();
}

kite::Scene* createUpgradeScene() {
    // `StrongScene::createScene()` joins here.
    return nullptr;
}

kite::Scene* createQuestScene() {
    // `QuestScene::createScene()` joins here.
    return nullptr;
}

kite::Layer* createSignLayer(const kite::Color4B& dim) {
    (void)dim;
    // `SignLayer::create(dim)` joins here.
    return nullptr;
}

kite::Layer* createNameLayer(const kite::Color4B& dim) {
    (void)dim;
    // `UserNameLayer::create(dim)` joins here.
    return nullptr;
}

kite::Layer* createGuideLayer(kite::Texture2D* background, int step, const kite::Vec2& target) {
    (void)background;
    (void)step;
    (void)target;
    // `GuideLayer::create(background, step, target)` joins here.
    return nullptr;
}
