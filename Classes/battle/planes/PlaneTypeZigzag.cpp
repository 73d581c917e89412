// The zigzag formation: a diagonal leg to the corner, a turn down by "delta" with a
// sideways bulge, the mirrored diagonal back, and so on; the last leg leaves the screen.
#include "battle/planes/PlaneType.h"

#include "data/GlobalSizes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kBulge = 200.0f;

} // namespace

void PlaneType::updateZ(float dt) {
    if (!spawnTick(dt, m_zigzag.time_interval))
        return;
    spawnZigzagPlane();
    if (m_spawned >= m_planeCount)
        unschedule(&PlaneType::updateZ);
}

void PlaneType::spawnZigzagPlane() {
    const PlaneForm_Z& z = m_zigzag;
    const float w = g_visibleSize.width;
    const float h = g_visibleSize.height;
    const kite::Vec2 start = percentPoint(static_cast<float>(z.x), static_cast<float>(z.y));
    const kite::Vec2 corner = percentPoint(static_cast<float>(z.corner_x), static_cast<float>(z.corner_y));
    const float d = std::atan2(corner.y - start.y, corner.x - start.x) * kRadToDeg;

    EnemyPlane* plane = createSinglePlane(specialFor(m_spawned));
    kite::Sprite* image = plane->getPlane();
    image->setPosition(start);
    image->setRotation(-90.0f - d);

    float turn = 180.0f - 2.0f * std::fabs(d);
    float side = 1;
    float bulge = z.x < 0 ? kBulge : -kBulge;

    // The corner mirrored about the vertical centre line, and the height of the line from
    // the start to the corner there.
    const int mirrorX = static_cast<int>(w - static_cast<float>(z.corner_x) / 100.0f * w);
    const int mirrorY =
        static_cast<int>(static_cast<float>(z.y) / 100.0f * h +
                         static_cast<float>(z.corner_y - z.y) / 100.0f * h *
                             (static_cast<float>(mirrorX) * 100.0f / w - static_cast<float>(z.x)) /
                             static_cast<float>(z.corner_x - z.x));
    const kite::Vec2 mirror(static_cast<float>(mirrorX), static_cast<float>(mirrorY));
    const kite::Vec2 stepA = corner - mirror;
    const kite::Vec2 stepB = mirror - start;
    // The first leg is longer than the mirrored ones by this lead, in milliseconds.
    const float cornerShare = static_cast<float>(z.corner_x) / 100.0f;
    const float lead = (1.0f - cornerShare - static_cast<float>(z.x) / 100.0f) *
                       static_cast<float>(z.move_time) / (1.0f - 2.0f * (1.0f - cornerShare));

    const float legSeconds = static_cast<float>(z.move_time) / 1000.0f;
    const float turnSeconds = static_cast<float>(z.rot_time) / 1000.0f;
    kite::Vector<kite::FiniteTimeAction*> steps;
    // Tables with the corner nearer the start than its mirror would give negative times; none does.
    steps.pushBack(
        kite::MoveTo::create(std::max(0.0f, static_cast<float>(z.move_time) + lead) / 1000.0f, corner));
    kite::Vec2 q = corner;
    for (int leg = 1; leg < z.move_count; ++leg) {
        kite::BezierConfig bend;
        bend.controlPoint_1 = kite::Vec2(q.x + bulge, q.y);
        q.y -= static_cast<float>(z.delta);
        bend.controlPoint_2 = kite::Vec2(q.x + bulge, q.y);
        bend.endPosition = q;
        steps.pushBack(kite::Spawn::create(
            {kite::BezierTo::create(turnSeconds, bend), kite::RotateBy::create(turnSeconds, turn)}));
        side = -side;
        bulge = -bulge;
        turn = -turn;
        q.x += side * stepA.x;
        q.y += stepA.y;
        steps.pushBack(kite::MoveTo::create(legSeconds, q));
    }
    q.x += side * stepB.x;
    q.y += stepB.y;
    steps.pushBack(kite::MoveTo::create(std::max(0.0f, lead) / 1000.0f, q));
    steps.pushBack(retireAction());
    image->runAction(kite::Sequence::create(steps));
    addChild(plane);
}
