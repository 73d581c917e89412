// Reward flight: the gold field "reward/RewardLayer.csb", the speed lines
// "effect/speedEffect.jpg" with their tail, and the banner "effect/rewardtime.png".
#include "ui/RewardLayer.h"

#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/ScreenFile.h"

#include "kite/ActionInterval.h"
#include "kite/AudioEngine.h"
#include "kite/Sprite.h"

#include <cmath>

namespace {
// Scrolls a field of gold pieces down the screen, draws near ones to the hero and pays for each
// one collected. `init` copies the field's children into `m_pieces` with a matching entry in
// `m_states`, and `update` moves each piece according to its state. An end marker falls at the
// same speed as the field and decides when the flight is over and the hero's win begins.
// `moveCloud` runs beside this and keeps two speed line pictures cycling.
const char* const kFieldFile = "reward/RewardLayer.csb";
constexpr int kFieldZ = 2;
constexpr int kSpeedLineZ = 0, kTailZ = 1, kBannerZ = 6;
constexpr float kLineStep = 30; // Units a frame the speed lines fall.
constexpr float kFieldGone = -10;
constexpr float kPullRate = 0.1f;
const char* const kCollectSound = "sound/getGold.ogg";

float squaredDistance(const kite::Vec2& a, const kite::Vec2& b) {
    const kite::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
} // namespace

bool RewardLayer::init() {
    if (!kite::Layer::init())
        return false;
    DataManager* data = DataManager::getInstance();
    kite::AudioEngine* audio = kite::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    if (!data->getMuteState())
        audio->playBackgroundMusic("sound/reward.ogg", true);
    data->setBattleBgSpeed(5);
    // Negative, so adding it to a y moves things down.
    m_speed = -static_cast<float>(data->getRewardSpeed());

    kite::Node* field = loadScreenFile(kFieldFile);
    if (!field)
        return false;
    addChild(field, kFieldZ);
    createReward();
    for (kite::Node* piece : field->getChildren()) {
        m_pieces.push_back(piece);
        m_states.push_back(kScrolling);
    }
    // The last child stands for the end of the field. The marker is a separate number because that
    // piece may itself be pulled away or collected.
    m_endMarker = m_pieces.empty() ? 0 : m_pieces.back()->getPositionY();
    m_tailShown = true;

    const float w = g_visibleSize.width, h = g_visibleSize.height;
    for (int i = 0; i < 2; ++i) {
        m_speedLines[i] = kite::Sprite::create("effect/speedEffect.jpg");
        // `moveCloud` uses both pictures without a check, so a missing one fails `init`. The tail
        // is optional and guarded by `m_tailShown`.
        if (!m_speedLines[i])
            return false;
        addChild(m_speedLines[i], kSpeedLineZ);
    }
    const float lineHeight = m_speedLines[0]->getContentSize().height;
    m_speedLines[0]->setPosition(w * 0.5f, h * 0.5f + lineHeight);
    m_speedLines[1]->setPosition(w * 0.5f, m_speedLines[0]->getPositionY() + lineHeight);
    m_tail = kite::Sprite::create("effect/speedTail.png");
    if (m_tail) {
        m_tail->setPosition(w * 0.5f, h * 0.5f + 0.4f * lineHeight);
        addChild(m_tail, kTailZ);
    }
    m_tailShown = m_tail != nullptr;
    scheduleUpdate();
    schedule(&RewardLayer::moveCloud, 0);
    return true;
}

void RewardLayer::createReward() {
    kite::Sprite* banner = kite::Sprite::create("effect/rewardtime.png");
    if (!banner)
        return;
    banner->setPosition(g_visibleSize.width * 0.5f, g_visibleSize.height * 0.7f);
    // Starts invisible so the fade has something to bring in. The banner is gone from view after
    // 0.9 seconds but stays a child of the layer.
    banner->setOpacity(0);
    banner->runAction(kite::Sequence::create(
        {kite::FadeIn::create(0.2f), kite::DelayTime::create(0.5f), kite::FadeOut::create(0.2f)}));
    addChild(banner, kBannerZ);
}

void RewardLayer::update(float dt) {
    (void)dt;
    m_endMarker += m_speed;
    HeroPlane* hero = HeroPlane::hasInstance() ? HeroPlane::getInstance() : nullptr;
    kite::Node* plane = hero ? hero->getPlane() : nullptr;
    const bool heroThere = plane && plane->getParent();
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        kite::Node* piece = m_pieces[i];
        const kite::Vec2 q = piece->getPosition();
        // The plane and the pieces have different parents, so the plane's position is converted
        // into the piece's space. Without a plane the target is so far off that no scrolling piece
        // comes within pull range.
        const kite::Vec2 p = heroThere ? piece->getParent()->convertToNodeSpace(
                                             plane->getParent()->convertToWorldSpace(plane->getPosition()))
                                       : kite::Vec2(-1e6f, -1e6f);
        if (m_states[i] == kScrolling) {
            // The limits are squared to avoid a root: 10000 means 100 units. A piece that becomes
            // pulled here skips scrolling and takes its first pull step in the same frame.
            if (q.y > 0 && q.y < g_visibleSize.height && squaredDistance(p, q) < kPullDistanceSq)
                m_states[i] = kPulled;
            else
                piece->setPositionY(q.y + m_speed);
        }
        if (m_states[i] == kPulled) {
            // Each frame closes a tenth of the gap. With the plane at rest, a gap of 90 becomes
            // 81, 72.9 and 65.6, whose square of about 4305 is under 5000, so the piece is
            // collected on the third step.
            const kite::Vec2 next = q + (p - q) * kPullRate;
            piece->setPosition(next);
            if (squaredDistance(p, next) < kCollectDistanceSq)
                collect(i);
        }
    }
    // With a speed of 8 and a last piece at 4000, the marker passes -10 on frame 502. Stopping the
    // updates makes this happen once; the speed lines keep running.
    if (m_endMarker < kFieldGone) {
        unscheduleUpdate();
        m_finished = true;
        if (hero)
            hero->win();
    }
}

void RewardLayer::collect(size_t piece) {
    if (HeroPlane::hasInstance())
        HeroPlane::getInstance()->addGoldEffect();
    DataManager* data = DataManager::getInstance();
    data->addGold(1);
    data->addScoreType(5);
    if (!data->getMuteState())
        kite::AudioEngine::getInstance()->playEffect(kCollectSound, false, 1.0f, 0.0f, 1.0f);
    // Hidden rather than removed, so the indexes of `m_pieces` and `m_states` still match. The
    // collected state takes the piece out of both branches in `update`, and it cannot pay twice.
    m_pieces[piece]->setVisible(false);
    m_states[piece] = kCollected;
}

void RewardLayer::moveCloud(float dt) {
    (void)dt;
    const float h = m_speedLines[0]->getContentSize().height;
    float y1 = std::trunc(m_speedLines[0]->getPositionY() - kLineStep);
    float y2 = std::trunc(m_speedLines[1]->getPositionY() - kLineStep);
    // At minus half its height a picture has just left the bottom, and it moves above the other
    // with an overlap of 2 units against a gap. For a height of 1000, y1 = -500 and y2 = 500 give
    // a new y1 of 1498.
    if (y1 <= -h / 2)
        y1 = std::trunc(y2 + h - 2);
    if (y2 <= -h / 2)
        y2 = std::trunc(y1 + h - 2);
    m_speedLines[0]->setPositionY(y1);
    m_speedLines[1]->setPositionY(y2);
    if (!m_tailShown)
        return;
    const float tailY = std::trunc(m_tail->getPositionY() - kLineStep);
    m_tail->setPositionY(tailY);
    if (tailY < -g_visibleSize.height) {
        // Removal may free the sprite, so the pointer and the flag are cleared with it and later
        // frames return early.
        m_tail->removeFromParentAndCleanup(true);
        m_tail = nullptr;
        m_tailShown = false;
    }
}
