// Interval actions on a node's transform: moves, Bezier paths, rotation and scale.
// The "To" actions interpolate as `start * (1 - t) + end * t`, which lands exactly on
// the end value at t = 1.
#include "kite/ActionInterval.h"

#include "kite/Log.h"
#include "kite/Node.h"

#include <cmath>

namespace kite {

namespace {

// Moves, rotates and scales a node by computing a value from a start state and the progress time
// on each update. Start states are read in startWithTarget, so one action can be run again from
// wherever the node then is. MoveBy and BezierBy also remember the position they last set, which
// lets them add to movement from elsewhere; the other actions overwrite the value outright.
// Updates do nothing without a target.
float lerp(float from, float to, float t) {
    return from * (1 - t) + to * t;
}

Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// The four weights add up to 1. At t = 0 only p0 counts, at t = 1 only p3, and at t = 0.5 the
// weights are 1/8, 3/8, 3/8 and 1/8.
float cubicBezier(float p0, float p1, float p2, float p3, float t) {
    float u = 1 - t;
    return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
}

Vec2 cubicBezier(const Vec2& start, const BezierConfig& c, float t) {
    return {cubicBezier(start.x, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
            cubicBezier(start.y, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t)};
}

} // namespace

// MoveBy

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return ActionInterval::init(duration);
}

void MoveBy::startWithTarget(Node* target) {
    // m_start and m_previous begin equal to the node's position, so the first update sees a shift
    // only if something moved the node in the meantime.
    ActionInterval::startWithTarget(target);
    if (target)
        m_start = m_previous = target->getPosition();
}

void MoveBy::update(float time) {
    if (!m_target)
        return;
    // Whatever moved the node since the last update shifts the path along.
    m_start += m_target->getPosition() - m_previous;
    // Take a move by 10 from 0. At time 0.5 the node is set to 5; if something else then puts it
    // at 8, m_start becomes 3 and the move ends at 13, keeping both movements.
    Vec2 next = m_start + m_delta * time;
    m_target->setPosition(next);
    // Has to record exactly what was set, since the next update takes any difference from it as
    // movement from elsewhere.
    m_previous = next;
}

MoveBy* MoveBy::clone() const {
    return tagged(MoveBy::create(getDuration(), m_delta));
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(getDuration(), -m_delta);
}

// MoveTo

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return ActionInterval::init(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_start = target->getPosition();
}

void MoveTo::update(float time) {
    // The path is absolute, so position changes made by others during the run are overwritten.
    if (m_target)
        m_target->setPosition(lerp(m_start, m_end, time));
}

MoveTo* MoveTo::clone() const {
    return tagged(MoveTo::create(getDuration(), m_end));
}

// BezierBy

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    m_config = config;
    return ActionInterval::init(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_start = m_previous = target->getPosition();
}

void BezierBy::update(float time) {
    if (!m_target)
        return;
    // Same correction as in MoveBy::update: outside movement shifts the origin of the curve.
    m_start += m_target->getPosition() - m_previous;
    // The config holds offsets from the start, so the curve is evaluated from zero and added to
    // m_start.
    Vec2 next = m_start + cubicBezier(Vec2::ZERO, m_config, time);
    m_target->setPosition(next);
    m_previous = next;
}

BezierBy* BezierBy::clone() const {
    return tagged(BezierBy::create(getDuration(), m_config));
}

BezierBy* BezierBy::reverse() const {
    const Vec2& end = m_config.endPosition;
    // Seen from the far end, the control points swap places and every offset is taken relative to
    // `end`. Controls (2, 5) and (8, 5) with end (10, 0) become (-2, 5) and (-8, 5) with end (-10,
    // 0), which retraces the same curve.
    BezierConfig back{m_config.controlPoint_2 - end, m_config.controlPoint_1 - end, -end};
    return BezierBy::create(getDuration(), back);
}

// BezierTo

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    m_config = config;
    return ActionInterval::init(duration);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_start = target->getPosition();
}

void BezierTo::update(float time) {
    // Here the config holds absolute positions, unlike in BezierBy, so the curve runs from m_start
    // itself.
    if (m_target)
        m_target->setPosition(cubicBezier(m_start, m_config, time));
}

BezierTo* BezierTo::clone() const {
    return tagged(BezierTo::create(getDuration(), m_config));
}

// RotateTo

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return ActionInterval::init(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    m_start = target->getRotation();
    // Chooses the shorter way round. From 350 to 10 the difference is -340, which becomes +20.
    // fmod first removes whole turns, so a single correction is enough; a difference of exactly
    // 180 either way is kept.
    m_delta = std::fmod(m_end - m_start, 360.f);
    if (m_delta > 180)
        m_delta -= 360;
    else if (m_delta < -180)
        m_delta += 360;
}

void RotateTo::update(float time) {
    // Following the delta could end on an equivalent angle, such as 350 + 20 = 370, so the last
    // update sets the requested 10 itself.
    if (m_target)
        m_target->setRotation(time == 1 ? m_end : m_start + m_delta * time);
}

RotateTo* RotateTo::clone() const {
    return tagged(RotateTo::create(getDuration(), m_end));
}

// RotateBy

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return ActionInterval::init(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_start = target->getRotation();
}

void RotateBy::update(float time) {
    // The delta is not folded as in RotateTo, so 720 degrees really makes two full turns.
    if (m_target)
        m_target->setRotation(m_start + m_delta * time);
}

RotateBy* RotateBy::clone() const {
    return tagged(RotateBy::create(getDuration(), m_delta));
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(getDuration(), -m_delta);
}

// ScaleTo

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return ActionInterval::init(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float time) {
    if (m_target)
        m_target->setScale(lerp(m_startX, m_endX, time), lerp(m_startY, m_endY, time));
}

ScaleTo* ScaleTo::clone() const {
    return tagged(ScaleTo::create(getDuration(), m_endX, m_endY));
}

// ScaleBy

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    m_factorX = scaleX;
    m_factorY = scaleY;
    // The factors serve as end scales only until startWithTarget replaces them with start times
    // factor.
    return ScaleTo::init(duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scales that the base call has just read: a node at 2 with factor 1.5 ends at
    // 3. Working from the factors each time keeps repeated runs correct.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

ScaleBy* ScaleBy::clone() const {
    // Copies the factors and not m_endX and m_endY, which depend on the node this action ran on.
    return tagged(ScaleBy::create(getDuration(), m_factorX, m_factorY));
}

ScaleBy* ScaleBy::reverse() const {
    // Scaling by 0 cannot be undone by any factor, so the result is null and callers have to check
    // for it. Otherwise a factor of 4 reverses to 0.25.
    if (m_factorX == 0 || m_factorY == 0) {
        log("ScaleBy::reverse: a zero factor (%g, %g) has no reverse", static_cast<double>(m_factorX),
            static_cast<double>(m_factorY));
        return nullptr;
    }
    return ScaleBy::create(getDuration(), 1 / m_factorX, 1 / m_factorY);
}

} // namespace kite
