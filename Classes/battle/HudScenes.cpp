// The pause and tutorial scenes of the battle HUD. The tutorial's overlay is not built yet.
#include "battle/HudScenes.h"

#include "ui/PauseScene.h"

kite::Scene* createPauseScene(kite::Texture2D* still) {
    return PauseScene::create(still);
}

kite::Scene* createGuideScene(kite::Texture2D* still, int step, const kite::Vec2& target) {
    (void)still;
    (void)step;
    (void)target;
    // `GuideLayer::createScene(still, step, target)` joins here.
    return nullptr;
}
