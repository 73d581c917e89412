// Each screen other screens open, in one place.
#include "ui/ScreenSeams.h"

#include "ui/GuideLayer.h"
#include "ui/PlaneChosenScene.h"
#include "ui/QuestScene.h"
#include "ui/SignLayer.h"
#include "ui/StrongScene.h"
#include "ui/UserNameLayer.h"

// Forwards each call to the factory of one concrete screen, so that callers need only this header
// and forward-declared engine types. The scene calls use `createScene`, while the layer calls pass
// their arguments to `create` unchanged.
kite::Scene* createHeroSelectionScene() {
    return PlaneChosenScene::createScene();
}

kite::Scene* createUpgradeScene() {
    return StrongScene::createScene();
}

kite::Scene* createQuestScene() {
    return QuestScene::createScene();
}

kite::Layer* createSignLayer(const kite::Color4B& dim) {
    return SignLayer::create(dim);
}

kite::Layer* createNameLayer(const kite::Color4B& dim) {
    return UserNameLayer::create(dim);
}

kite::Layer* createGuideLayer(kite::Texture2D* background, int step, const kite::Vec2& target) {
    return GuideLayer::create(background, step, target);
}
