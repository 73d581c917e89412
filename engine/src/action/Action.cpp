// The shared timing rules of all actions.
#include "kite/Action.h"

#include <algorithm>

namespace kite {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

bool Action::isDone() const { return true; }

void Action::update(float time) { (void)time; }

void FiniteTimeAction::updateAtTime(double seconds) { update(progressAt(seconds)); }

float FiniteTimeAction::progressAt(double seconds) const {
    if (seconds >= m_duration - kTimeEpsilon)
        return 1;
    if (m_duration <= kTimeEpsilon)
        return 0;
    return static_cast<float>(std::max(0.0, seconds / m_duration));
}

} // namespace kite
