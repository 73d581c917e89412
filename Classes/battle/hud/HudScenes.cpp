// The pause and tutorial scenes of the battle HUD.
#include "battle/hud/HudScenes.h"

#include "ui/GuideLayer.h"
#include "ui/PauseScene.h"

kite::Scene* createPauseScene(kite::Texture2D* still) {
    return PauseScene::create(still);
}

kite::Scene* createGuideScene(kite::Texture2D* still, int step, const kite::Vec2& target) {
    return GuideLayer::createScene(still, step, target);
}
