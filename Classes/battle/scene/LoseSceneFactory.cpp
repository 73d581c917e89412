// The lose scene the hero's last death pushes over the battle.
#include "battle/scene/LoseSceneFactory.h"

#include "ui/LoseScene.h"

kite::Scene* createLoseScene(kite::Texture2D* still) {
    return LoseScene::create(still);
}
