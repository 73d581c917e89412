// The pause and tutorial scenes of the battle HUD. Neither screen exists yet.
#include "battle/HudScenes.h"

kite::Scene* createPauseScene(kite::Texture2D* still) {
    (void)still;
    // `PauseScene::create(still)` joins here.
    return nullptr;
}

kite::Scene* createGuideScene(kite::Texture2D* still, int step, const kite::Vec2& target) {
    (void)still;
    (void)step;
    (void)target;
    // `GuideLayer::createScene(still, step, target)` joins here.
    return nullptr;
}
