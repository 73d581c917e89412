// Easing curves and the wrapper that applies them to an inner action's progress.
#include "kite/ActionEase.h"

#include "kite/Log.h"

#include <cmath>

namespace kite {

namespace {

// Bends the progress of an inner action while the wrapper keeps the real clock and the unchanged
// duration. Each update sends its progress through ease, which pins both ends and asks curveAt for
// the values between, then hands the result to the inner action's update. Start, stop and cancel
// are forwarded, so the inner action runs just while the wrapper does and must not be run on its
// own meanwhile.
constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;            // About 10% overshoot.
constexpr double kBackInOut = kBack * 1.525; // The same overshoot over half the time.

// Joins two half-size power curves at the middle. With rate 2, t = 0.25 doubles to 0.5 and gives
// 0.5 * 0.25 = 0.125; t = 0.75 gives 1 - 0.125 = 0.875.
double easeInOutPower(double t, double rate) {
    t *= 2;
    return t < 1 ? 0.5 * std::pow(t, rate) : 1 - 0.5 * std::pow(2 - t, rate);
}

// Goes below zero while t < s / (s + 1), about 0.63 for kBack, and still ends on 1. At t = 0.5 the
// result is about -0.088, a short pull backwards.
double backIn(double t, double s) {
    return t * t * ((s + 1) * t - s);
}

double curveAt(ActionEase::Curve curve, double rate, double t) {
    using Curve = ActionEase::Curve;
    switch (curve) {
    case Curve::In:
        return std::pow(t, rate);
    case Curve::Out:
        return std::pow(t, 1 / rate);
    case Curve::InOut:
        return easeInOutPower(t, rate);
    case Curve::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case Curve::SineOut:
        return std::sin(t * kPi / 2);
    case Curve::SineInOut:
        return 0.5 * (1 - std::cos(t * kPi));
    case Curve::ExponentialIn:
        // At t = 0 this is 2^-10, not 0; the end tests in ease hide that small jump.
        return std::pow(2, 10 * (t - 1));
    case Curve::ExponentialOut:
        return 1 - std::pow(2, -10 * t);
    case Curve::ExponentialInOut:
        return t < 0.5 ? 0.5 * std::pow(2, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2, -10 * (2 * t - 1)));
    case Curve::BackIn:
        return backIn(t, kBack);
    case Curve::BackOut:
        return 1 - backIn(1 - t, kBack);
    case Curve::BackInOut:
        return t < 0.5 ? 0.5 * backIn(2 * t, kBackInOut) : 1 - 0.5 * backIn(2 - 2 * t, kBackInOut);
    }
    return t;
}

// The curve that plays `curve` backwards in time: f'(t) = 1 - f(1 - t).
ActionEase::Curve mirrored(ActionEase::Curve curve) {
    using Curve = ActionEase::Curve;
    switch (curve) {
    case Curve::In:
        return Curve::Out;
    case Curve::Out:
        return Curve::In;
    case Curve::SineIn:
        return Curve::SineOut;
    case Curve::SineOut:
        return Curve::SineIn;
    case Curve::ExponentialIn:
        return Curve::ExponentialOut;
    case Curve::ExponentialOut:
        return Curve::ExponentialIn;
    case Curve::BackIn:
        return Curve::BackOut;
    case Curve::BackOut:
        return Curve::BackIn;
    default:
        return curve; // The in-out curves are symmetric.
    }
}

} // namespace

ActionEase* ActionEase::create(ActionInterval* action, Curve curve, float rate) {
    return createAutoreleased<ActionEase>(action, curve, rate);
}

bool ActionEase::init(ActionInterval* action, Curve curve, float rate) {
    if (!action) {
        log("ActionEase::init: action is null");
        return false;
    }
    // Written as a negation so that NaN is refused too.
    if (!(rate > 0)) {
        log("ActionEase::init: rate %g must be positive", static_cast<double>(rate));
        return false;
    }
    m_inner = action;
    m_curve = curve;
    m_rate = rate;
    m_duration = action->getDurationExact();
    return true;
}

float ActionEase::ease(Curve curve, float rate, float time) {
    if (time <= 0)
        return 0;
    // Progress outside 0..1 is clamped here, but the Back curves may still return values outside
    // that range.
    if (time >= 1)
        return 1;
    return static_cast<float>(curveAt(curve, rate, time));
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action ends first, while the wrapper still has its target.
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::cancel() {
    m_inner->cancel();
    ActionInterval::cancel();
}

void ActionEase::update(float time) {
    m_inner->update(ease(m_curve, m_rate, time));
}

ActionEase* ActionEase::clone() const {
    return tagged(ActionEase::create(m_inner->clone(), m_curve, m_rate));
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // Passes on the inner action's nullptr when it cannot be reversed.
    return r ? ActionEase::create(r, mirrored(m_curve), m_rate) : nullptr;
}

} // namespace kite
