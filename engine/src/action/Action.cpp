// The shared timing rules of all actions.
#include "kite/Action.h"

#include <algorithm>

namespace kite {

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::cancel() {
    m_target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::update(float time) {
    (void)time;
}

void FiniteTimeAction::updateAtTime(double seconds) {
    update(progressAt(seconds));
}

float FiniteTimeAction::progressAt(double seconds) const {
    if (seconds >= m_duration - kTimeEpsilon)
        return 1;
    // Within the slack of the start counts as the start, so a child that begins on a frame
    // boundary shows no rounding noise of the frame sum.
    if (m_duration <= kTimeEpsilon || seconds <= kTimeEpsilon)
        return 0;
    return static_cast<float>(std::max(0.0, seconds / m_duration));
}

} // namespace kite
