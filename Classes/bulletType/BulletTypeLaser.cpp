// The beam weapon: its rows, the clip rectangle that shows the beam from its foot to where it
// stops, the scrolling segments and the hit effect.
#include "bulletType/BulletTypeLaser.h"

#include "battle/art/EffectManager.h"
#include "battle/collision/CollisionManager.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GameEnums.h"
#include "data/GlobalSizes.h"

#include "kite/Log.h"
#include "kite/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The hit effect by the row's size: small, medium, large.
const int kHitEffects[] = {kEffectHitSpark, kEffectLaserHitMedium, kEffectLaserHitLarge};

// In the preview the beam reaches 720 units of an 800-unit-high screen.
constexpr float kPreviewTopUnits = 720;
constexpr float kPreviewDesignHeight = 800;

bool inPreview() {
    return DataManager::getInstance()->getSceneID() == kScenePlaneChosen;
}

float truncated(float value) {
    return std::trunc(value);
}

// A hero weapon's power with the hero's power upgrade (a percentage), rounded up.
int raisedDamage(int power) {
    const double raised = power * (DataManager::getInstance()->getStrongValue(kStrongPower) + 100) / 100.0;
    return static_cast<int>(std::ceil(static_cast<float>(raised)));
}

} // namespace

BulletTypeLaser* BulletTypeLaser::create(kite::Node* shooterNode, int formationId, bool flag) {
    return kite::createAutoreleased<BulletTypeLaser>(shooterNode, formationId, flag);
}

bool BulletTypeLaser::init(kite::Node* shooterNode, int formationId, bool) {
    if (!kite::Node::init())
        return false;
    if (!shooterNode) {
        kite::log("BulletTypeLaser: formation %d has no shooter to follow", formationId);
        return false;
    }
    m_shooterNode = shooterNode;
    m_lowestSegment = 0;
    if (!loadAttributes(formationId))
        return false;
    initClipRect();
    m_scrollSpeed = static_cast<float>(m_attributes.velocity);
    m_clipNode = kite::ClippingRectangleNode::create(m_clipRect);
    m_clipNode->setAnchorPoint(kite::Vec2(0.5f, 0));
    createSegments();
    m_clipNode->setPositionX(truncated(shooterNode->getPositionX() + static_cast<float>(m_attributes.x)));
    addChild(m_clipNode);
    m_damage = raisedDamage(m_attributes.power);
    createHitEffect();
    if (inPreview())
        schedule(&BulletTypeLaser::updateRect);
    else
        scheduleUpdate();
    return true;
}

bool BulletTypeLaser::loadAttributes(int formationId) {
    if (formationId < 1 || formationId > static_cast<int>(g_bulletFormation.size())) {
        kite::log("BulletTypeLaser: config/BulletFormationType.json has no formation %d (%zu rows)",
                  formationId, g_bulletFormation.size());
        return false;
    }
    const int laserId = g_bulletFormation[static_cast<size_t>(formationId - 1)].formation_id;
    if (laserId < 1 || laserId > static_cast<int>(g_laserAttributes.size())) {
        kite::log(
            "BulletTypeLaser: config/BulletFormationType.json formation %d \"formation_id\" names laser %d, "
            "which config/Laser.json does not have (%zu rows)",
            formationId, laserId, g_laserAttributes.size());
        return false;
    }
    m_attributes = g_laserAttributes[static_cast<size_t>(laserId - 1)];
    return true;
}

void BulletTypeLaser::initClipRect() {
    const float shooterY = m_shooterNode->getPositionY();
    const float height = g_visibleSize.height;
    m_clipRect = kite::Rect(-kClipHalfWidth, 0, 2 * kClipHalfWidth, height);
    if (inPreview()) {
        // A fixed beam from the plane to near the top of the preview window.
        m_clipRect.origin.y = truncated(shooterY);
        m_clipRect.size.height =
            shooterY > height * kPreviewMinShooterShare
                ? truncated(kPreviewTopUnits * height / kPreviewDesignHeight - m_clipRect.origin.y)
                : 0;
    } else {
        m_clipRect.origin.y = shooterY + static_cast<float>(m_attributes.y);
    }
}

void BulletTypeLaser::createSegments() {
    kite::FileResult<kite::Texture2D*> texture =
        kite::TextureCache::getInstance()->loadImage(m_attributes.image);
    if (!texture.ok())
        kite::log("BulletTypeLaser: config/Laser.json laser %d \"image\": %s; using a %g x %g stand-in",
                  m_attributes.id, texture.error.c_str(), static_cast<double>(kStandInWidth),
                  static_cast<double>(kStandInHeight));
    for (int i = 0; i < kSegmentCount; ++i) {
        kite::Sprite* segment =
            texture.ok() ? kite::Sprite::createWithTexture(texture.value) : kite::Sprite::create();
        if (!texture.ok())
            segment->setContentSize(kite::Size(kStandInWidth, kStandInHeight));
        m_segmentSize = segment->getContentSize();
        segment->setAnchorPoint(kite::Vec2(0.5f, 0));
        // Stacked from one segment below the foot upward.
        segment->setPosition(0, static_cast<float>(i - 1) * m_segmentSize.height);
        m_clipNode->addChild(segment, 0, i);
        m_segments[static_cast<size_t>(i)] = segment;
    }
}

int BulletTypeLaser::hitEffectOf(int size) {
    if (size >= 0 && size < static_cast<int>(std::size(kHitEffects)))
        return kHitEffects[size];
    return kHitEffects[0];
}

void BulletTypeLaser::createHitEffect() {
    const int size = m_attributes.size;
    if (size < 0 || size >= static_cast<int>(std::size(kHitEffects)))
        kite::log(
            "BulletTypeLaser: config/Laser.json laser %d \"size\" is %d (0, 1 or 2); showing the small hit",
            m_attributes.id, size);
    // Effects place their pictures at the given point; this one moves as a whole instead.
    EffectManager* effect = EffectManager::create(hitEffectOf(size), kite::Vec2(0, 0), 0);
    if (!effect)
        return; // Logged by the effect; the beam works without its glow.
    effect->setVisible(false);
    addChild(effect, 0, kHitEffectTag);
}

EffectManager* BulletTypeLaser::getHitEffect() const {
    return dynamic_cast<EffectManager*>(getChildByTag(kHitEffectTag));
}

void BulletTypeLaser::update(float) {
    followShooter(m_shooterNode->getPositionY());
    placeHitEffect();
    scrollSegments();
}

void BulletTypeLaser::updateRect(float) {
    scrollSegments();
}

void BulletTypeLaser::followShooter(float shooterY) {
    const float x = truncated(m_shooterNode->getPositionX() + static_cast<float>(m_attributes.x));
    m_clipNode->setPositionX(x);
    m_clipRect.origin.y = m_shooterNode->getPositionY() + static_cast<float>(m_attributes.y);
    float top = g_visibleSize.height;
    // Only a beam that shows stops at (and damages) a target.
    if (isVisible())
        top = static_cast<float>(
            CollisionManager::getInstance()->getLaserUpValue(kite::Vec2(x, shooterY), m_damage));
    // A target nearer than the foot hides the beam rather than turning the clip inside out.
    m_clipRect.size.height = std::max(0.0f, top - m_clipRect.origin.y);
    applyClipRect();
    m_hitPoint = kite::Vec2(x, top);
}

void BulletTypeLaser::applyClipRect() {
    m_clipNode->setClippingRegion(m_clipRect);
}

void BulletTypeLaser::placeHitEffect() {
    EffectManager* effect = getHitEffect();
    if (!effect)
        return;
    if (m_hitPoint.y > g_visibleSize.height - kTopMargin) {
        effect->setVisible(false);
        return;
    }
    effect->setVisible(true);
    effect->setPosition(m_hitPoint);
}

// Segments leave the top in the order 4, 3, 2, 1, 0, 4 ...; each goes back below the lowest
// one, so the index always names the current lowest segment.
void BulletTypeLaser::scrollSegments() {
    const float height = g_visibleSize.height;
    for (kite::Sprite* segment : m_segments) {
        const float y = segment->getPositionY();
        if (y >= height) {
            const float lowestY = m_segments[static_cast<size_t>(m_lowestSegment)]->getPositionY();
            segment->setPositionY(lowestY - m_segmentSize.height + kSegmentOverlap);
            m_lowestSegment = m_lowestSegment == 0 ? kSegmentCount - 1 : m_lowestSegment - 1;
        } else {
            segment->setPositionY(y + m_scrollSpeed);
        }
    }
}

void BulletTypeLaser::startLaserShooting() {
    // A beam still hidden by `stopLaserShooting` takes the top of the screen here.
    followShooter(truncated(m_shooterNode->getPositionY()));
    if (!getChildByTag(kHitEffectTag))
        createHitEffect();
    scheduleUpdate();
    setVisible(true);
}

void BulletTypeLaser::stopLaserShooting() {
    unscheduleUpdate();
    if (getChildByTag(kHitEffectTag))
        removeChildByTag(kHitEffectTag, true);
    setVisible(false);
}
