// A boss's flight across the top of the screen, its death and its end.
#include "battle/planes/BossPlane.h"

#include "battle/art/EffectManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/planes/BossRecord.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/SelfRemoval.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/RewardLayer.h"

#include "kite/Color.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"

// Moves the boss one frame at a time once addBossUpdate() has scheduled updateBoss(). sweep()
// works out the next position from m_body, stepDeath() lowers it while the boss is dying, and the
// result goes to the body, the picture and the explosion node together. The last step of the death
// only raises m_finished, so finish() runs after the rest of the frame's work, then stops the
// update and removes the boss.
void BossPlane::updateBoss(float dt) {
    kite::Vec2 position = sweep(dt);
    if (m_killState)
        stepDeath(position, dt);
    m_body->setPosition(position);
    m_bossNode->setPosition(position);
    m_explosionNode->setPosition(position);
    dropPowerItem(position, dt);
    if (m_finished)
        finish();
}

kite::Vec2 BossPlane::sweep(float dt) {
    kite::Vec2 p = m_body->getPosition();
    p.x += static_cast<float>(m_direction * m_boss.velocity) * dt;
    const float half = static_cast<float>(m_halfWidth);
    // Placing the boss on the edge as it turns keeps the next frame from turning it back: with
    // half at 100, x = 97 becomes 100 and the sweep goes right.
    if (p.x - half < 0) {
        p.x = half;
        m_direction = -m_direction;
    }
    if (p.x + half > g_visibleSize.width) {
        p.x = g_visibleSize.width - half;
        m_direction = -m_direction;
    }
    return p;
}

void BossPlane::stepDeath(kite::Vec2& position, float dt) {
    const BossDeath::Step step = m_death.advance();
    const auto level = static_cast<uint8_t>(step.darkness);
    m_bossNode->setColor(kite::Color3B(level, level, level));
    // The velocity was already cut by setKilled(): at 30, the boss sinks 21 units per second.
    position.y -= static_cast<float>(m_boss.velocity) * BossDeath::kSinkShare * dt;
    m_bossNode->setScale(BossDeath::shrink(m_bossNode->getScale()));
    m_bossNode->setRotation(BossDeath::spin(m_bossNode->getRotation()));
    if (const BossDeath::Blast* blast = step.blast) {
        // The explosion node is at the boss's centre.
        if (EffectManager* effect = EffectManager::create(blast->effectId, kite::Vec2(0, 0), blast->lifetime))
            m_explosionNode->addChild(effect);
        playEffect(blast->sound);
        if (blast->hidesBoss)
            m_bossNode->setVisible(false);
    }
    if (step.finished) {
        DataManager::getInstance()->setBossExist(false);
        m_finished = true;
    }
}

void BossPlane::dropPowerItem(const kite::Vec2& position, float dt) {
    if (DataManager::getInstance()->getPlayMode() != kModeBoss)
        return;
    m_powerItemTimer += dt;
    // The timer advances only while updateBoss() is scheduled, so the entry and the change of form
    // do not count towards a drop.
    if (m_powerItemTimer > m_powerItemInterval) {
        m_powerItemTimer = 0;
        CollisionManager::getInstance()->addPowerItem(position);
    }
}

void BossPlane::finish() {
    unschedule(&BossPlane::updateBoss);
    if (m_record)
        m_record->noteGone();
    if (DataManager::getInstance()->getPlayMode() == kModeBoss)
        getEventDispatcher()->dispatchCustomEvent("boss");
    else
        showReward();
    // Removal comes last because the steps above still use the boss's members and its dispatcher.
    removeSelfThisFrame(this);
}

void BossPlane::showReward() {
    // The flight ends with the hero's win.
    kite::Scene* scene = kite::Director::getInstance()->getRunningScene();
    if (RewardLayer* reward = scene ? RewardLayer::create() : nullptr)
        scene->addChild(reward, GameScene::kRewardZ);
}
