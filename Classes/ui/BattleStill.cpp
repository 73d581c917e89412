/*
 * Centres the captured picture on the visible area, then adds a HUD built from the current
 * tollgate index; each part is left out on its own when it cannot be made.
 */
#include "ui/BattleStill.h"

#include "battle/hud/GameSceneUI.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Sprite.h"
#include "kite/Texture2D.h"

void addBattleStill(kite::Node* screen, kite::Texture2D* still, int hudZ) {
    // Zero width would divide by zero below.
    if (still && still->getContentSize().width > 0)
        if (kite::Sprite* picture = kite::Sprite::createWithTexture(still)) {
            picture->setPosition(g_visibleSize.width / 2, g_visibleSize.height / 2);
            picture->setScale(g_visibleSize.width / still->getContentSize().width);
            screen->addChild(picture);
        }
    if (GameSceneUI* hud = GameSceneUI::create(DataManager::getInstance()->getTollgateIndex(), false))
        screen->addChild(hud, hudZ);
}
