// Timelines: whole-frame stepping between a start and an end frame, and the binding
// of tracks to the nodes of the target by name.
#include "kite/Timeline.h"

#include "TimelineData.h"

#include "kite/Log.h"
#include "kite/ui/LayoutHost.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// Tolerance when turning accumulated time into whole frames: 1/60 s in float is not
// exactly one frame.
constexpr double kFrameSlack = 1e-4;

// One shared timeline without tracks stands in for missing data, so m_data is never null after
// init() and the other methods use it unchecked.
const std::shared_ptr<const ui::TimelineData>& emptyTimeline() {
    static const std::shared_ptr<const ui::TimelineData> empty = std::make_shared<ui::TimelineData>();
    return empty;
}

// Depth-first, the root included, not entering the roots of nested scene files.
Node* findTrackNode(Node* root, const std::string& name) {
    // Only descendants are compared here; bind() checks the target's own name before it calls
    // this.
    for (Node* child : root->getChildren()) {
        if (child->getName() == name)
            return child;
        // The name was compared first, so the root of a nested scene can itself be a track's node;
        // only what lies below it is left out.
        const ui::LayoutHost* host = ui::LayoutHost::of(child);
        if (host && !host->getSceneFile().empty())
            continue;
        // A child's whole subtree is searched before its next sibling, so with duplicate names the
        // first in depth-first order wins.
        if (Node* found = findTrackNode(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

ActionTimeline* ActionTimeline::create() {
    return createAutoreleased<ActionTimeline>();
}

ActionTimeline* ActionTimeline::create(std::shared_ptr<const ui::TimelineData> data) {
    return createAutoreleased<ActionTimeline>(std::move(data));
}

bool ActionTimeline::init() {
    return init(emptyTimeline());
}

bool ActionTimeline::init(std::shared_ptr<const ui::TimelineData> data) {
    m_data = data ? std::move(data) : emptyTimeline();
    // Until a range is chosen, the end is the timeline's last frame.
    m_end = m_data->duration;
    return true;
}

int ActionTimeline::getDuration() const {
    return m_data->duration;
}

const std::vector<AnimationInfo>& ActionTimeline::getAnimationInfos() const {
    return m_data->animations;
}

bool ActionTimeline::isAnimationInfoExists(const std::string& name) const {
    // getAnimationInfo() reports a miss as an entry with an empty name, so an animation whose name
    // is empty counts as absent.
    return !getAnimationInfo(name).name.empty();
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    for (const AnimationInfo& info : m_data->animations)
        if (info.name == name)
            return info;
    return {};
}

int ActionTimeline::clampFrame(int frame, const char* what) const {
    // With a duration of 60, frame 75 becomes 60 and frame -5 becomes 0, each with a log line.
    int clamped = std::clamp(frame, 0, m_data->duration);
    if (clamped != frame)
        kite::log("ActionTimeline (%s): %s frame %d is outside 0 to %d; using %d", m_data->source.c_str(),
                  what, frame, m_data->duration, clamped);
    return clamped;
}

void ActionTimeline::gotoFrameAndPlay(int start, int end, int current, bool loop) {
    start = clampFrame(start, "start");
    end = clampFrame(end, "end");
    // Both ends are clamped by now. A start of 40 with an end of 20 plays frame 40 alone, which
    // also keeps the range for the clamp of `current` in order.
    if (start > end) {
        kite::log("ActionTimeline (%s): start frame %d is after end frame %d; playing frame %d only",
                  m_data->source.c_str(), start, end, start);
        end = start;
    }
    m_start = start;
    m_end = end;
    m_current = std::clamp(current, start, end);
    m_loop = loop;
    jumpTo(true);
}

// The play range and the loop flag keep their earlier values.
void ActionTimeline::gotoFrameAndPause(int frame) {
    m_current = clampFrame(frame, "pause");
    jumpTo(false);
}

// The common end of every explicit jump. The leftover time is dropped so that the new position
// starts on a whole frame, and the new generation tells a step() still running further up the
// stack to stop. The frame is applied at once but fires no callbacks. Before a target is bound
// there is nothing to apply to, so m_hasFrame makes startWithTarget() do it later.
void ActionTimeline::jumpTo(bool playing) {
    m_playing = playing;
    m_pending = 0;
    m_hasFrame = true;
    ++m_generation;
    for (Binding& binding : m_bindings)
        binding.lastKey = -1;
    applyCurrentFrame();
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
    AnimationInfo info = getAnimationInfo(animationName);
    if (info.name.empty()) {
        kite::log("ActionTimeline (%s): no animation named '%s'", m_data->source.c_str(),
                  animationName.c_str());
        return;
    }
    gotoFrameAndPlay(info.startIndex, info.endIndex, loop);
}

void ActionTimeline::setTimeSpeed(float speed) {
    // Written as a negation so that NaN, for which every comparison is false, is caught along with
    // negative speeds.
    if (!(speed >= 0)) {
        kite::log("ActionTimeline (%s): time speed %g taken as 0", m_data->source.c_str(),
                  static_cast<double>(speed));
        speed = 0;
    }
    m_speed = speed;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    // A timeline that was never sent to a frame leaves the nodes as they are.
    if (m_hasFrame)
        applyCurrentFrame();
}

void ActionTimeline::bind(Node* target) {
    m_bindings.clear();
    if (!target)
        return;
    for (const ui::Track& track : m_data->tracks) {
        Binding binding;
        // Points into the data m_data keeps alive; as that data is const, the track does not move
        // while the binding exists.
        binding.track = &track;
        if (target->getName() == track.target) {
            binding.node = target;
        } else {
            binding.node = findTrackNode(target, track.target);
            binding.hold = binding.node;
        }
        if (!binding.node) {
            kite::log("ActionTimeline (%s): no node named '%s' under '%s'; its %s track is skipped",
                      m_data->source.c_str(), track.target.c_str(), target->getName().c_str(),
                      ui::propertyName(track.property));
            // Only this track is lost; the others still bind and play.
            continue;
        }
        m_bindings.push_back(std::move(binding));
    }
}

void ActionTimeline::stop() {
    m_bindings.clear();
    Action::stop();
}

void ActionTimeline::cancel() {
    m_bindings.clear();
    Action::cancel();
}

void ActionTimeline::applyCurrentFrame() {
    for (Binding& binding : m_bindings)
        ui::applyTrack(*binding.track, binding.node, m_current, binding.lastKey);
}

void ActionTimeline::step(float dt) {
    if (!m_playing || !m_target)
        return;
    // Time is collected in frames, and fractions carry over: 2.5 pending frames play two and leave
    // 0.5. At 0.99999 the slack still yields one whole frame, and the remainder of -0.00001 is
    // raised to 0.
    m_pending += static_cast<double>(dt) * kFramesPerSecond * m_speed;
    double whole = std::floor(m_pending + kFrameSlack);
    if (whole < 1)
        return;
    // Settled before any frame is played, because a callback that jumps resets m_pending and that
    // must not be overwritten afterwards.
    m_pending = std::max(0.0, m_pending - whole);
    // Callbacks may release the node and its actions, or jump elsewhere.
    RefPtr<ActionTimeline> keep(this);
    unsigned generation = m_generation;
    // All conditions are tested again after each frame, since a callback may pause, stop or jump;
    // frames still owed to the old position are then dropped.
    for (double i = 0; i < whole && m_playing && m_target && generation == m_generation; ++i)
        advanceOneFrame();
}

void ActionTimeline::advanceOneFrame() {
    if (m_current >= m_end) {
        // Only a loop (or a play of a single frame) gets here: the end was shown already.
        if (!m_loop) {
            // Cleared before the callback runs, so that a new play started from inside it stays in
            // force.
            m_playing = false;
            fireLastFrame();
            return;
        }
        // Going back to the start takes a step of its own: a loop from 10 to 12 shows 10, 11, 12,
        // 10, so one round lasts three steps.
        m_current = m_start;
        applyCurrentFrame();
        reachedFrame(m_current);
        return;
    }
    ++m_current;
    applyCurrentFrame();
    reachedFrame(m_current);
}

void ActionTimeline::reachedFrame(int frame) {
    unsigned generation = m_generation;
    // Events fire in the order the data lists them. If one callback jumps or ends the action, the
    // remaining events of this frame and the last-frame callback are skipped.
    if (m_frameEventCallback)
        for (const ui::FrameEvent& event : m_data->events)
            if (event.frame == frame && generation == m_generation && m_target)
                m_frameEventCallback(event.name, frame);
    if (frame != m_end || generation != m_generation || !m_target)
        return;
    // Set before the callback for the same reason as in advanceOneFrame(). A looping timeline
    // keeps playing and fires the callback each time it reaches the end.
    m_playing = m_loop;
    fireLastFrame();
}

void ActionTimeline::fireLastFrame() {
    if (!m_lastFrameCallback)
        return;
    std::function<void()> callback = m_lastFrameCallback; // It may replace itself.
    callback();
}

ActionTimeline* ActionTimeline::clone() const {
    // The copy shares the immutable data and takes over the speed; the position, the play range
    // and the callbacks are not carried across here.
    ActionTimeline* copy = create(m_data);
    copy->m_speed = m_speed;
    return tagged(copy);
}

} // namespace kite
