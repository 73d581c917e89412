// Fixed-step pacing with a catch-up limit.
#include "kite/FrameStepper.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// Vsync intervals measured by the clock wobble around the display's period; within
// this much of a whole number of ticks they count as exactly that many.
constexpr double kSnapSeconds = 0.0005;

} // namespace

FrameStepper::FrameStepper(double interval, int maxTicksPerFrame)
    : m_interval(interval > 0 ? interval : 1.0 / 60.0), m_maxTicks(std::max(1, maxTicksPerFrame)) {}

int FrameStepper::advance(double elapsedSeconds) {
    // A clock that steps back (or a bad value) adds nothing.
    if (elapsedSeconds > 0) {
        double whole = std::round(elapsedSeconds / m_interval) * m_interval;
        m_pending += whole > 0 && std::fabs(elapsedSeconds - whole) < kSnapSeconds ? whole : elapsedSeconds;
    }
    int ticks = 0;
    while (m_pending >= m_interval && ticks < m_maxTicks) {
        m_pending -= m_interval;
        ++ticks;
    }
    if (m_pending >= m_interval)
        m_pending = 0;
    return ticks;
}

} // namespace kite
