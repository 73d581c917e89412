// Progress timer state: percentage, type, direction, midpoint and bar rate.
#include "kite/ProgressTimer.h"

#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/Sprite.h"
#include "scene/ProgressTimerShape.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// Limits x and y separately, so (1.5, -0.2) becomes (1, 0). The radial geometry finds where a ray
// leaves the unit square and needs a midpoint inside it.
Vec2 clampUnit(const Vec2& v) {
    return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)};
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite.get())
        return;
    m_sprite = sprite;
    // The size is copied here, and the geometry centres the picture in the timer's own content
    // size. Without a sprite the timer shrinks to zero size.
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
    shapeChanged();
}

void ProgressTimer::setType(Type type) {
    if (type == m_type)
        return;
    m_type = type;
    shapeChanged();
}

void ProgressTimer::setPercentage(float percentage) {
    // Tested first because std::clamp passes a NaN through, and a NaN also compares unequal to the
    // stored value.
    if (std::isnan(percentage)) {
        log("ProgressTimer::setPercentage: not a number; kept %g", static_cast<double>(m_percentage));
        return;
    }
    // Clamping before the comparison makes 140 after 100 no change at all.
    percentage = std::clamp(percentage, 0.f, 100.f);
    if (percentage == m_percentage)
        return;
    m_percentage = percentage;
    shapeChanged();
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == m_reverseDirection)
        return;
    m_reverseDirection = reverse;
    shapeChanged();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    Vec2 clamped = clampUnit(midpoint);
    if (clamped == m_midpoint)
        return;
    m_midpoint = clamped;
    shapeChanged();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    Vec2 clamped = clampUnit(rate);
    if (clamped == m_barChangeRate)
        return;
    m_barChangeRate = clamped;
    shapeChanged();
}

// The sprite is kept in step, but the timer's quads take their colour and opacity from the timer's
// own displayed values.
void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_sprite)
        m_sprite->setOpacity(opacity);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite)
        m_sprite->setColor(color);
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!m_sprite || !m_sprite->getTexture())
        return;
    // A stack array is enough: the renderer copies the quads into its list before `addQuads`
    // returns. A count of 0 adds no command.
    Quad quads[ProgressTimerShape::kMaxQuads];
    size_t count = ProgressTimerShape::build(*this, transform, quads);
    renderer->addQuads(quads, count, m_sprite->getTexture(), m_sprite->getBlendFunc(), m_globalZOrder);
}

} // namespace kite
