// The lose scene's seam; `LoseScene::create(still)` joins here with the front end.
#include "battle/LoseSceneFactory.h"

kite::Scene* createLoseScene(kite::Texture2D* still) {
    (void)still;
    return nullptr;
}
