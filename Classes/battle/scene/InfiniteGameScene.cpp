// The endless battle scene.
#include "battle/scene/InfiniteGameScene.h"

#include "battle/waves/InfiniteManager.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include <string>

// Runs a battle on the endless wave scheduler and counts distance on a repeating timer. init gives
// up at once if the base scene or the scheduler cannot be made; otherwise it builds the parts in
// order and starts the timers near the end. Each tick of updateLabel adds one, shows the number
// and copies it to DataManager.
InfiniteGameScene* InfiniteGameScene::create() {
    return kite::createAutoreleased<InfiniteGameScene>();
}

bool InfiniteGameScene::init() {
    if (!kite::Scene::init())
        return false;
    stopMusic();
    // A new run starts from wave zero; InfiniteManager adds one whenever its list is used up and
    // the screen is clear.
    DataManager::getInstance()->setWaveCount(0);
    createEffectNodes();
    startBattleData();
    createHud(1);
    takeBulletManager();
    createHero();
    InfiniteManager* waves = InfiniteManager::create();
    if (!waves)
        return false; // Logged by the scheduler.
    addWaveScheduler(waves);
    addCollisionManager(true);
    initBG(1);
    createLabelDist();
    schedule(&InfiniteGameScene::updateLabel, kDistancePeriod, kite::kRepeatForever, kDistanceDelay);
    scheduleUpdate();
    playBattleMusic();
    listenTo("shake", [this] { shakeMap(); });
    finishSetUp();
    return true;
}

void InfiniteGameScene::createLabelDist() {
    m_distance = 0;
    // In the top right corner under the gold, captioned, where enemies only fly in.
    const float right = 0.9f * g_visibleSize.width;
    if (auto* caption = kite::ui::TextBMFont::create("DISTANCE", "fonts/menuSmall.fnt")) {
        caption->setAnchorPoint(kite::Vec2(1.0f, 0.5f));
        caption->setScale(0.7f);
        caption->setPosition(right, g_visibleSize.height - kDistanceCaptionDrop);
        addChild(caption, kDistanceLabelZ);
    }
    m_distanceLabel = kite::ui::TextBMFont::create("0", "fonts/num.fnt");
    // A missing label is not fatal: updateLabel tests the pointer and keeps counting without it.
    if (m_distanceLabel) {
        m_distanceLabel->setPosition(right, g_visibleSize.height - kDistanceLabelDrop);
        m_distanceLabel->setScale(0.6f);
        // The right edge is the fixed point, so extra digits extend the number to the left.
        m_distanceLabel->setAnchorPoint(kite::Vec2(1.0f, 0.5f));
        addChild(m_distanceLabel, kDistanceLabelZ);
    }
    DataManager::getInstance()->setDistInInfi(0);
}

void InfiniteGameScene::updateLabel(float) {
    ++m_distance;
    if (m_distanceLabel)
        m_distanceLabel->setString(std::to_string(m_distance));
    DataManager::getInstance()->setDistInInfi(m_distance);
}
