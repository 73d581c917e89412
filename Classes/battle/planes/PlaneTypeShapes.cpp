// The straight formations: the diagonal line and the V, W and M shapes. All planes enter
// at once and fly either to an end point, wait and drop, or straight on at an angle.
#include "battle/planes/PlaneType.h"

#include "data/GlobalSizes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegToRad = 0.017453292f;
// Table angles count counter-clockwise from +x; sprites turn clockwise from "nose up".
float imageRotation(int angle) {
    // A table angle of 270, straight down, gives no rotation, and 180, to the left, gives 90.
    return 270.0f - static_cast<float>(angle);
}

} // namespace

float PlaneType::shapeVelocity() const {
    return static_cast<float>(m_vmw.max_velocity) * g_velocitySacle;
}

// Times are distance over speed, so both moves run at the same pace: at speed 200, an end point at
// y = 500 takes 2.5 seconds to drop. An end point below the screen would make that time negative,
// so it is held at 0.
kite::FiniteTimeAction* PlaneType::pathToEndAndDrop(const kite::Vec2& start, const kite::Vec2& end) const {
    const float v = shapeVelocity();
    return kite::Sequence::create({
        kite::MoveTo::create(end.distance(start) / v, end),
        kite::DelayTime::create(static_cast<float>(m_vmw.wait_time) / 1000.0f),
        kite::MoveTo::create(std::max(0.0f, end.y) / v, kite::Vec2(end.x, 0)),
        retireAction(),
    });
}

kite::FiniteTimeAction* PlaneType::pathStraightOut(const kite::Vec2& start, float radians) const {
    kite::Vec2 exit;
    calculateDstPos(start, radians, exit);
    return kite::Sequence::create({
        kite::MoveTo::create(exit.distance(start) / shapeVelocity(), exit),
        retireAction(),
    });
}

void PlaneType::buildLine() {
    const kite::Vec2 origin = percentPoint(static_cast<float>(m_vmw.x), static_cast<float>(m_vmw.y));
    const kite::Vec2 endOrigin =
        percentPoint(static_cast<float>(m_vmw.end_x), static_cast<float>(m_vmw.end_y));
    for (int i = 0; i < m_planeCount; ++i) {
        // The intervals are plain distances, not percentages. The same step is added to start and
        // end, so the planes fly parallel and keep their spacing: with interval_x 40, plane 2
        // stays 80 to the side of plane 0.
        const kite::Vec2 step(static_cast<float>(i * m_vmw.interval_x),
                              static_cast<float>(i * m_vmw.interval_y));
        const kite::Vec2 start = origin + step;
        EnemyPlane* plane = createSinglePlane(specialFor(i));
        kite::Sprite* image = plane->getPlane();
        image->setPosition(start);
        // An end point of (0, 0) in the table means there is none, and the angle decides the
        // flight instead.
        if (hasEndPoint()) {
            image->runAction(pathToEndAndDrop(start, endOrigin + step));
        } else {
            image->setRotation(imageRotation(m_vmw.angle));
            image->runAction(pathStraightOut(start, static_cast<float>(m_vmw.angle) * kDegToRad));
        }
        addChild(plane);
    }
}

void PlaneType::buildShape() {
    const kite::Vec2 origin = percentPoint(static_cast<float>(m_vmw.x), static_cast<float>(m_vmw.y));
    const kite::Vec2 endOrigin =
        percentPoint(static_cast<float>(m_vmw.end_x), static_cast<float>(m_vmw.end_y));
    const float radians = static_cast<float>(m_vmw.angle) * kDegToRad;
    for (int i = 0; i < m_planeCount; ++i) {
        int a = 0;
        int b = 0;
        calculateOffset(m_formationType, i, m_planeCount, a, b);
        EnemyPlane* plane = createSinglePlane(specialFor(i));
        kite::Sprite* image = plane->getPlane();
        if (hasEndPoint()) {
            // Upright: the shape keeps its orientation on the way to the end point.
            const kite::Vec2 offset(static_cast<float>(m_vmw.interval_x * b),
                                    static_cast<float>(m_vmw.interval_y * a));
            const kite::Vec2 start = origin + offset;
            image->setPosition(start);
            image->runAction(pathToEndAndDrop(start, endOrigin + offset));
        } else {
            // Turned to the flight direction: the offset rotates with the heading.
            const float p = static_cast<float>(m_vmw.interval_x * a);
            // Here interval_x spaces the planes along the heading and interval_y across it, unlike
            // the upright case. With a = 2, b = -2 and intervals 30 and 40, p is 60 and q is -80,
            // which at angle 0 gives the offset (60, -80).
            const float q = static_cast<float>(m_vmw.interval_y * b);
            // Truncation drops the fraction towards zero, so 12.7 becomes 12 and -12.7 becomes
            // -12.
            const kite::Vec2 rotated(std::trunc(p * std::cos(radians) - q * std::sin(radians)),
                                     std::trunc(p * std::sin(radians) + q * std::cos(radians)));
            const kite::Vec2 start = origin + rotated;
            image->setPosition(start);
            image->setRotation(imageRotation(m_vmw.angle));
            // The heading is shared, but the exit is worked out from each plane's own start, so
            // planes of one shape can retire at different moments.
            image->runAction(pathStraightOut(start, radians));
        }
        addChild(plane);
    }
}
