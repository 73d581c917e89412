// The curve formation and the spawn clock it shares with the zigzag: one plane per
// interval, each on a cubic Bezier path while it turns.
#include "battle/planes/PlaneType.h"

namespace {

bool insideScreen(const kite::Vec2& percent) {
    return percent.x >= 0 && percent.x <= 100 && percent.y >= 0 && percent.y <= 100;
}

} // namespace

bool PlaneType::spawnTick(float dt, int intervalMs) {
    m_spawnTimer += dt;
    if (m_spawnTimer <= static_cast<float>(intervalMs) / 1000.0f)
        return false;
    // Reset rather than reduced: the spacing is always a whole interval plus the frame's overshoot.
    m_spawnTimer = 0;
    return true;
}

void PlaneType::updateCurve(float dt) {
    if (!spawnTick(dt, m_curve.time_interval))
        return;
    spawnCurvePlane();
    if (m_spawned >= m_planeCount)
        unschedule(&PlaneType::updateCurve);
}

void PlaneType::spawnCurvePlane() {
    EnemyPlane* plane = createSinglePlane(specialFor(m_spawned));
    kite::Sprite* image = plane->getPlane();
    image->setPosition(percentPoint(static_cast<float>(m_curve.x), static_cast<float>(m_curve.y)));
    image->setRotation(static_cast<float>(-m_curve.start_angle - 90));

    kite::BezierConfig bezier;
    bezier.controlPoint_1 = percentPoint(m_curve.control_pt1.x, m_curve.control_pt1.y);
    bezier.controlPoint_2 = percentPoint(m_curve.control_pt2.x, m_curve.control_pt2.y);
    bezier.endPosition = percentPoint(m_curve.end_pt.x, m_curve.end_pt.y);
    const float seconds = static_cast<float>(m_curve.move_time) / 1000.0f;
    kite::FiniteTimeAction* curve =
        kite::Spawn::create({kite::BezierTo::create(seconds, bezier),
                             kite::RotateBy::create(seconds, static_cast<float>(m_curve.rot_angle))});

    if (insideScreen(m_curve.end_pt)) {
        const kite::Vec2 end = bezier.endPosition;
        image->runAction(kite::Sequence::create({
            curve,
            kite::DelayTime::create(static_cast<float>(m_curve.wait_time) / 1000.0f),
            kite::MoveTo::create(end.y / kCurveDropSpeed, kite::Vec2(end.x, 0)),
            retireAction(),
        }));
    } else {
        image->runAction(kite::Sequence::create({curve, retireAction()}));
    }
    addChild(plane);
}
