// The timing core: stepping an interval, and the composites that hand exact times to
// their children so that leftover time carries over between children and repetitions.
#include "kite/ActionInterval.h"

#include "kite/Log.h"

#include <algorithm>

namespace kite {

namespace {

// Turns frame times into elapsed seconds and shares them out among nested actions. A plain
// interval adds up its steps and reports progress; the composites override updateAtTime to pass
// seconds down, and their update converts a fraction to seconds first. A run begins with
// startWithTarget and ends with stop when finished or cancel when cut short. The composites keep
// their place in the run as member state, so an action object can serve one run at a time and
// clone makes deep copies. A target that turns null during a child's call means the run was
// cancelled, which the loops check before going on. Times within this slack of an end count as
// having reached it.
constexpr double kEpsilon = Action::kTimeEpsilon;

// Copies of the list's actions, or an empty list (with a log line) if one is null.
Vector<FiniteTimeAction*> toVector(std::initializer_list<FiniteTimeAction*> actions, const char* who) {
    Vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            // The entries before the null were all added, so the size of the result is the index
            // of the null.
            log("%s::create: action %zu of the list is null", who, result.size());
            // The empty result differs in size from the caller's list, which is how the create
            // functions notice the failure.
            return {};
        }
        result.pushBack(action);
    }
    return result;
}

// Each child is cloned as well, because a child holds its own target and progress and cannot be
// shared by two runs.
Vector<FiniteTimeAction*> cloneAll(const Vector<FiniteTimeAction*>& actions) {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions)
        copies.pushBack(action->clone());
    return copies;
}

} // namespace

// ActionInterval

bool ActionInterval::init(float duration) {
    if (duration < 0) {
        log("ActionInterval: negative duration %g taken as 0", static_cast<double>(duration));
        duration = 0;
    }
    m_duration = duration;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::isDone() const {
    // The slack absorbs rounding in the sum of frame times, which could otherwise cost one extra
    // frame. A duration of 0 is done at once.
    return m_elapsed >= m_duration - kEpsilon;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // The last step reports the exact duration instead of the overshoot, so the action finishes on
    // progress 1.
    updateAtTime(isDone() ? m_duration : m_elapsed);
}

// DelayTime

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

// Waiting needs no work here: the base class counts the time.
void DelayTime::update(float time) {
    (void)time;
}

DelayTime* DelayTime::clone() const {
    return tagged(DelayTime::create(getDuration()));
}

DelayTime* DelayTime::reverse() const {
    return DelayTime::create(getDuration());
}

// Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list = toVector(actions, "Sequence");
    // An empty list passes this test, since both sizes are 0, and is then refused with a log line
    // by init.
    return list.size() == actions.size() ? create(list) : nullptr;
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

bool Sequence::init(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("Sequence::init: no actions");
        return false;
    }
    m_actions = actions;
    m_starts.clear();
    double start = 0;
    for (FiniteTimeAction* action : m_actions) {
        // Each child's start is the sum of the durations before it: durations 1, 0 and 2 give
        // starts 0, 1 and 1 and a total of 3.
        m_starts.push_back(start);
        start += action->getDurationExact();
    }
    m_duration = start;
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Children are started one by one in updateAtTime, so a later child begins from the state the
    // earlier ones left behind.
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Just the child in progress needs ending: earlier ones were stopped as they finished and
    // later ones have not begun.
    if (m_currentStarted && m_current < m_actions.size())
        m_actions.at(m_current)->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::cancel() {
    if (m_currentStarted && m_current < m_actions.size())
        m_actions.at(m_current)->cancel();
    m_currentStarted = false;
    ActionInterval::cancel();
}

void Sequence::update(float time) {
    updateAtTime(time * m_duration);
}

void Sequence::updateAtTime(double seconds) {
    // A child's callback may cancel the sequence: `m_target` goes null and it stops at once.
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* child = m_actions.at(m_current);
        if (!m_currentStarted) {
            child->startWithTarget(m_target);
            m_currentStarted = true;
        }
        // May be slightly negative when the previous child ended within the slack; progressAt
        // turns that into 0.
        double local = seconds - m_starts[m_current];
        double duration = child->getDurationExact();
        if (local < duration - kEpsilon) {
            child->updateAtTime(local);
            return;
        }
        // The child gets its exact end, and the loop gives the rest of the time to the next one.
        // With children of 1 and 2 seconds and a call at 1.25, the first gets 1 and stops, then
        // the second starts and gets 0.25 in the same call. Children of no duration are also
        // passed through this way, so none is skipped by a long frame.
        child->updateAtTime(duration);
        // Also reached when the child's update cancelled the sequence, so a child must accept a
        // stop after its cancel.
        child->stop();
        ++m_current;
        m_currentStarted = false;
    }
}

Sequence* Sequence::clone() const {
    return tagged(Sequence::create(cloneAll(m_actions)));
}

Sequence* Sequence::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    // Counts down with an unsigned index: the test comes before the decrement, so the loop ends
    // after index 0 without wrapping.
    for (size_t i = m_actions.size(); i-- > 0;) {
        FiniteTimeAction* r = m_actions.at(i)->reverse();
        if (!r) {
            log("Sequence::reverse: action %zu has no reverse", i);
            // One child without a reverse fails the whole sequence; leaving it out would change
            // the timing.
            return nullptr;
        }
        reversed.pushBack(r);
    }
    return Sequence::create(reversed);
}

// Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    Vector<FiniteTimeAction*> list = toVector(actions, "Spawn");
    return list.size() == actions.size() ? create(list) : nullptr;
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create({first, second});
}

bool Spawn::init(const Vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        log("Spawn::init: no actions");
        return false;
    }
    m_actions = actions;
    m_duration = 0;
    for (FiniteTimeAction* action : m_actions)
        m_duration = std::max(m_duration, action->getDurationExact());
    // Its start, often in a later frame inside a sequence, then fills kept storage.
    m_finished.reserve(m_actions.size());
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The flags are set before the children start, one for each child. Before the first start the
    // list is empty, so stop and cancel reach no child.
    m_finished.assign(m_actions.size(), false);
    for (FiniteTimeAction* action : m_actions)
        action->startWithTarget(target);
}

void Spawn::stop() {
    // Finished children were already stopped in updateAtTime and are left out here.
    for (size_t i = 0; i < m_finished.size(); ++i)
        if (!m_finished[i])
            m_actions.at(i)->stop();
    // Marking all as finished keeps a second stop, or a loop still running in updateAtTime, from
    // touching the children again.
    m_finished.assign(m_actions.size(), true);
    ActionInterval::stop();
}

void Spawn::cancel() {
    for (size_t i = 0; i < m_finished.size(); ++i)
        if (!m_finished[i])
            m_actions.at(i)->cancel();
    m_finished.assign(m_actions.size(), true);
    ActionInterval::cancel();
}

void Spawn::update(float time) {
    updateAtTime(time * m_duration);
}

void Spawn::updateAtTime(double seconds) {
    // All children share the spawn's own clock. With durations 1 and 3 and a call at 1.5, the
    // first gets 1 and stops, while the second gets 1.5. The target is tested for each child, so a
    // cancel from one child's callback keeps the rest from updating.
    for (size_t i = 0; i < m_finished.size() && m_target; ++i) {
        if (m_finished[i])
            continue;
        FiniteTimeAction* child = m_actions.at(i);
        double duration = child->getDurationExact();
        if (seconds < duration - kEpsilon) {
            child->updateAtTime(seconds);
            continue;
        }
        child->updateAtTime(duration);
        child->stop();
        m_finished[i] = true;
    }
}

Spawn* Spawn::clone() const {
    return tagged(Spawn::create(cloneAll(m_actions)));
}

Spawn* Spawn::reverse() const {
    Vector<FiniteTimeAction*> reversed;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        FiniteTimeAction* child = m_actions.at(i);
        FiniteTimeAction* r = child->reverse();
        if (!r) {
            log("Spawn::reverse: action %zu has no reverse", i);
            return nullptr;
        }
        // A child that ended early must start late when played backwards. In a spawn of 3 seconds,
        // a child of 1 second ran from 0 to 1, so its reverse waits 2 seconds and runs from 2 to
        // 3.
        double lead = m_duration - child->getDurationExact();
        if (lead > kEpsilon)
            r = Sequence::createWithTwoActions(DelayTime::create(static_cast<float>(lead)), r);
        reversed.pushBack(r);
    }
    return Spawn::create(reversed);
}

// Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::init: action is null");
        return false;
    }
    m_inner = action;
    m_times = times;
    // Zero times gives a duration of 0, and the inner action is then not started at all.
    m_duration = action->getDurationExact() * times;
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0)
        m_inner->startWithTarget(target);
}

void Repeat::stop() {
    // Equal counts mean that the last repetition has already stopped the inner action, or that it
    // was not started.
    if (m_completed < m_times)
        m_inner->stop();
    m_completed = m_times;
    ActionInterval::stop();
}

void Repeat::cancel() {
    if (m_completed < m_times)
        m_inner->cancel();
    m_completed = m_times;
    ActionInterval::cancel();
}

void Repeat::update(float time) {
    updateAtTime(time * m_duration);
}

void Repeat::updateAtTime(double seconds) {
    double duration = m_inner->getDurationExact();
    // Ends each repetition whose boundary has passed. With an inner duration of 0.5, 3 times and a
    // call at 1.2, the boundaries 0.5 and 1.0 are passed and the inner action then gets 0.2.
    // Boundaries are multiplied out rather than summed, so rounding does not build up. An inner
    // duration of 0 runs all repetitions in one call.
    while (m_completed < m_times && seconds >= (m_completed + 1) * duration - kEpsilon) {
        m_inner->updateAtTime(duration);
        m_inner->stop();
        // If the inner action cancelled this one, cancel has already set the count to m_times, so
        // neither the loop nor the update below goes on.
        ++m_completed;
        if (m_completed < m_times && m_target)
            m_inner->startWithTarget(m_target);
    }
    if (m_completed < m_times && m_target)
        m_inner->updateAtTime(seconds - m_completed * duration);
}

Repeat* Repeat::clone() const {
    return tagged(Repeat::create(m_inner->clone(), m_times));
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? Repeat::create(r, m_times) : nullptr;
}

// RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever::init: action is null");
        return false;
    }
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::cancel() {
    m_inner->cancel();
    Action::cancel();
}

void RepeatForever::step(float dt) {
    double duration = m_inner->getDurationExact();
    // Subtracting such a duration would not bring the loop below to an end, so an inner action
    // without length runs once per step.
    if (duration <= kEpsilon) {
        m_inner->updateAtTime(0);
        m_inner->stop();
        if (m_target)
            m_inner->startWithTarget(m_target);
        return;
    }
    // A negative remainder (a repetition ended within the slack) keeps later ones aligned.
    m_elapsed += dt;
    // A long frame may finish several repetitions: with a duration of 0.5 and 1.1 seconds elapsed,
    // two end here and 0.1 is left for the next.
    while (m_elapsed >= duration - kEpsilon) {
        m_inner->updateAtTime(duration);
        m_inner->stop();
        m_elapsed -= duration;
        if (!m_target)
            return; // Cancelled by the repetition that just ended.
        m_inner->startWithTarget(m_target);
    }
    m_inner->updateAtTime(m_elapsed);
}

RepeatForever* RepeatForever::clone() const {
    return tagged(RepeatForever::create(m_inner->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

// Speed

Speed* Speed::create(Action* action, float speed) {
    return createAutoreleased<Speed>(action, speed);
}

bool Speed::init(Action* action, float speed) {
    if (!action) {
        log("Speed::init: action is null");
        return false;
    }
    m_inner = action;
    setSpeed(speed);
    return true;
}

void Speed::setSpeed(float speed) {
    if (speed < 0) {
        log("Speed::setSpeed: negative speed %g taken as 0", static_cast<double>(speed));
        speed = 0;
    }
    // Affects later steps alone, since the inner action keeps its own elapsed time. At 0 an
    // interval stands still and does not finish.
    m_speed = speed;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop() {
    m_inner->stop();
    Action::stop();
}

void Speed::cancel() {
    m_inner->cancel();
    Action::cancel();
}

bool Speed::isDone() const {
    // The wrapper has no clock of its own, so the inner action decides when it ends.
    return m_inner->isDone();
}

void Speed::step(float dt) {
    // At speed 2 a frame of 0.1 seconds advances the inner action by 0.2.
    m_inner->step(dt * m_speed);
}

Speed* Speed::clone() const {
    return tagged(Speed::create(m_inner->clone(), m_speed));
}

Speed* Speed::reverse() const {
    Action* r = m_inner->reverse();
    return r ? Speed::create(r, m_speed) : nullptr;
}

} // namespace kite
