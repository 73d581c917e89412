// What the player sees of the hero's fortunes: the pick-up animations, a hit's vibration,
// shake and crack, the danger overlay at low health and the glow of collected gold.
#include "battle/art/EffectManager.h"
#include "battle/art/HeroArt.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "platform/PlatformBridge.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/EventDispatcher.h"
#include "kite/Random.h"

#include <cstdio>

namespace {

constexpr float kPickupEffectSeconds = 1;
constexpr float kCrackFadeSeconds = 2;
constexpr int kCrackImages = 3;
constexpr float kGoldGlowSeconds = 1;
constexpr float kGoldGlowLifetime = 1.5f;

} // namespace

void HeroPlane::playPickupEffect(const char* file, int tag) {
    kite::Node* effect = HeroArt::loadScene(file);
    HeroArt::playTimeline(effect, file, false);
    // The position is relative to m_plane, which becomes the effect's parent below, so the
    // animation moves along with the plane.
    effect->setPosition(0, g_visibleSize.height / 10);
    // Each animation removes itself, so quick pick-ups never leave one behind.
    effect->runAction(
        kite::Sequence::create({kite::DelayTime::create(kPickupEffectSeconds), kite::RemoveSelf::create()}));
    m_plane->addChild(effect, kPickupEffectZ, tag);
}

void HeroPlane::eatBomb() {
    playPickupEffect("effect/NodeChiBisha.csb", kBombEffectTag);
}

// The mute state is read at each call, so a changed setting applies from the next sound on.
void HeroPlane::playSound(const char* file) const {
    if (!DataManager::getInstance()->getMuteState())
        kite::AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Returns true only when health falls below zero. From 10, a damage of 10 leaves 0 and returns
// false, while 11 gives -1, which is stored as 0, and returns true.
bool HeroPlane::subHP(int damage) {
    vibrateJNI(kVibrationMs);
    getEventDispatcher()->dispatchCustomEvent("shake");
    m_hp -= damage;
    addCrack();
    updateDanger();
    if (m_hp < 0) {
        m_hp = 0;
        return true;
    }
    return false;
}

void HeroPlane::addCrack() {
    if (!m_glassLayer)
        return;
    // Drawn in this order: the picture, then x, then y.
    kite::Random& random = kite::Random::getInstance();
    // The draw is cut to a whole number, reduced to 0..2 and shifted to the image numbers 1..3: a
    // draw of 0.5 gives 50, remainder 2, picture 3.
    const int index = static_cast<int>(random.uniform() * 100) % kCrackImages + 1;
    const float x = random.uniform() * g_visibleSize.width;
    const float y = random.uniform() * g_visibleSize.height;
    char file[32];
    std::snprintf(file, sizeof(file), "effect/boli%d.png", index);
    kite::Sprite* crack = HeroArt::createSprite(file);
    crack->setPosition(x, y);
    crack->runAction(
        kite::Sequence::create({kite::FadeOut::create(kCrackFadeSeconds), kite::RemoveSelf::create()}));
    m_glassLayer->addChild(crack);
}

void HeroPlane::updateDanger() {
    if (!m_dangerNode)
        return;
    const double threshold = m_maxHp * kDangerShare;
    // The flag limits showing to the first hit below the threshold. Health exactly at the
    // threshold counts as out of danger and hides the overlay.
    if (m_hp < threshold && !m_dangerShown) {
        m_dangerNode->setVisible(true);
        m_dangerShown = true;
    } else if (m_hp >= threshold) {
        m_dangerNode->setVisible(false);
        m_dangerShown = false;
    }
}

void HeroPlane::addGoldEffect() {
    if (m_goldEffectOn)
        return;
    // Raised before the glow is created and lowered by changeEatGoldState one second later, so a
    // burst of gold starts one glow in that time. The timer runs even when no glow could be added.
    m_goldEffectOn = true;
    if (m_goldEffectNode)
        if (EffectManager* glow = EffectManager::create(kEffectGoldGlow, m_planeCentre, kGoldGlowLifetime))
            m_goldEffectNode->addChild(glow);
    scheduleOnce(&HeroPlane::changeEatGoldState, kGoldGlowSeconds);
}

void HeroPlane::changeEatGoldState(float) {
    m_goldEffectOn = false;
}
