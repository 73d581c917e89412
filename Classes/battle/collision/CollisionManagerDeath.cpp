// CollisionManager: the hero's death, its rebirth on a spare life or the lose scene on the
// last one, and the referee's timers.
#include "battle/collision/CollisionManager.h"

#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/LoseSceneFactory.h"
#include "data/DataManager.h"
#include "platform/ScreenCapture.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"

#include <cmath>

namespace {

// What the hero leaves where it died.
constexpr int kDeathPowerUps = 3;
constexpr int kDeathBombs = 1;

} // namespace

void CollisionManager::heroDie() {
    HeroPlane* hero = activeHero();
    if (!hero)
        return;
    const kite::Vec2 p = hero->getPlane()->getPosition();
    hero->zeroHP();
    hero->noteDeath();
    hero->removeFromParentAndCleanup(true);
    DataManager* data = DataManager::getInstance();
    data->checkFirstAction(kDeathAction);
    for (int i = 0; i < kDeathPowerUps; ++i)
        dropItem(p, kItemPowerUp, kPowerUpSpeed);
    for (int i = 0; i < kDeathBombs; ++i)
        dropItem(p, kItemBomb, kPowerUpSpeed);

    if (data->getLife() < 2) {
        data->setLife(0);
        hero->setDead(true);
        scheduleOnce(&CollisionManager::showDie, kDeathDelay);
        return;
    }
    data->subLife(1);
    data->checkFirstAction(kRebirthAction);
    // The old hero is gone from here on; the battle record carries over to the new one.
    HeroPlane::purge();
    HeroPlane* reborn = HeroPlane::getInstance();
    reborn->setAttributes(data->getHeroIndex(), true);
    reborn->born();
    reborn->noteRebirth();
    if (kite::Scene* scene = kite::Director::getInstance()->getRunningScene())
        scene->addChild(reborn, GameScene::kRebornHeroZ);
}

void CollisionManager::showDie(float) {
    // The referee stays alive until the still arrives with the next frame.
    kite::RefPtr<CollisionManager> self(this);
    captureMyScreen(
        [self](bool succeeded, kite::Texture2D* texture) { self->afterCaptured(succeeded, texture); },
        m_captureTexture.get());
}

void CollisionManager::afterCaptured(bool succeeded, kite::Texture2D* texture) {
    if (!succeeded) {
        kite::logVerbose("Capture screen failed.");
        return;
    }
    kite::logVerbose("Capture screen success.");
    if (kite::Scene* lose = createLoseScene(texture))
        kite::Director::getInstance()->pushScene(lose);
}

void CollisionManager::updateTarget(float) {
    HeroPlane* hero = activeHero();
    if (!hero)
        return;
    const float heroX = hero->getPlane()->getPositionX();
    EnemyPlane* target = nullptr;
    float nearest = kTargetReach;
    for (EnemyPlane* plane : m_roster.enemyPlanes().getLive()) {
        // Only planes still flying can be marked.
        if (plane->getKillState() || plane->getHPState() || !plane->getPlane())
            continue;
        if (!target)
            target = plane;
        const float distance = std::fabs(plane->getPlane()->getPositionX() - heroX);
        if (distance < nearest) {
            nearest = distance;
            target = plane;
        }
    }
    if (target)
        target->addTarget();
}

void CollisionManager::changeHeroState(float) {
    if (HeroPlane* hero = activeHero())
        hero->setState(0);
}
