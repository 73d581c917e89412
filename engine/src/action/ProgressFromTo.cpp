// Actions on a ProgressTimer's percentage.
#include "kite/ActionInterval.h"

#include "kite/Log.h"
#include "kite/ProgressTimer.h"

namespace kite {

// ProgressFromTo

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    m_from = fromPercentage;
    m_to = toPercentage;
    return ActionInterval::init(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast is done once here. For any other kind of node it yields null, which update tests
    // before each use.
    m_timer = dynamic_cast<ProgressTimer*>(target);
    if (target && !m_timer)
        log("ProgressFromTo: the target is not a ProgressTimer; the action does nothing");
}

void ProgressFromTo::update(float time) {
    // No clamping is done here: 20 to 80 at time 0.25 gives 35, and a time above 1 asks for more
    // than m_to.
    if (m_target && m_timer)
        m_timer->setPercentage(m_from * (1 - time) + m_to * time);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return tagged(ProgressFromTo::create(getDuration(), m_from, m_to));
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(getDuration(), m_to, m_from);
}

// ProgressTo

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    return createAutoreleased<ProgressTo>(duration, toPercentage);
}

bool ProgressTo::init(float duration, float toPercentage) {
    // The 0 only fills the slot; startWithTarget replaces it with the timer's current percentage.
    return ProgressFromTo::init(duration, 0, toPercentage);
}

void ProgressTo::startWithTarget(Node* target) {
    // Has to run first, because it sets the m_timer used below.
    ProgressFromTo::startWithTarget(target);
    if (m_timer)
        m_from = m_timer->getPercentage();
}

ProgressTo* ProgressTo::clone() const {
    // Passes the goal without m_from, so the copy starts from its own timer's percentage.
    return tagged(ProgressTo::create(getDuration(), m_to));
}

} // namespace kite
