// Armature animations: each play runs a fresh timeline of the animation on the armature.
#include "kite/ArmatureAnimation.h"

#include "ArmatureData.h"

#include "kite/Armature.h"
#include "kite/Log.h"

namespace kite {

// Plays an armature's animations by name or index, one at a time. play() stops the current
// timeline, puts the bones back in the rest pose and runs a new timeline built from the parsed
// data. m_timeline is null after a stop, and the methods that act on it check for that. The speed
// scale is kept apart from the timeline, so it carries over to later plays.
ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    return createAutoreleased<ArmatureAnimation>(armature);
}

bool ArmatureAnimation::init(Armature* armature) {
    m_armature = armature;
    return armature != nullptr;
}

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    (void)durationTo;
    const auto& animations = m_armature->getArmatureData()->animations;
    for (const ui::ArmatureAnimationData& animation : animations) {
        if (animation.name != animationName)
            continue;
        // Reached only once the name is found, so an unknown name leaves the running animation
        // alone. The pose is reset because the new tracks may not touch every bone the old ones
        // moved.
        stopTimeline();
        m_armature->resetPose();
        m_current = animation.name;
        // A negative value takes the file's loop flag, 0 plays once and a positive value loops,
        // whatever the file says.
        bool looping = loop < 0 ? animation.loop : loop > 0;
        ActionTimeline* timeline = ActionTimeline::create(animation.timeline);
        timeline->setTimeSpeed(m_speedScale);
        timeline->setLastFrameCallFunc([this, looping] {
            if (m_movementCallback)
                m_movementCallback(m_armature,
                                   looping ? MovementEventType::LOOP_COMPLETE : MovementEventType::COMPLETE,
                                   m_current);
        });
        m_timeline = timeline;
        m_armature->runAction(timeline);
        timeline->gotoFrameAndPlay(0, timeline->getDuration(), looping);
        // Comes last, so a handler that starts another animation finds this one fully set up.
        if (m_movementCallback)
            m_movementCallback(m_armature, MovementEventType::START, m_current);
        return;
    }
    kite::log("ArmatureAnimation: armature '%s' has no animation '%s'", m_armature->getArmatureName().c_str(),
              animationName.c_str());
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const auto& animations = m_armature->getArmatureData()->animations;
    if (index < 0 || static_cast<size_t>(index) >= animations.size()) {
        kite::log("ArmatureAnimation: armature '%s' has %zu animations; no index %d",
                  m_armature->getArmatureName().c_str(), animations.size(), index);
        return;
    }
    // Names are unique within a parsed armature, so the search in play() ends at this same entry.
    play(animations[static_cast<size_t>(index)].name, durationTo, loop);
}

void ArmatureAnimation::stopTimeline() {
    if (!m_timeline)
        return;
    m_armature->stopAction(m_timeline.get());
    m_timeline.reset();
}

// The bones stay where the timeline left them; the next play() resets the pose.
void ArmatureAnimation::stop() {
    stopTimeline();
}

void ArmatureAnimation::pause() {
    if (m_timeline)
        m_timeline->pause();
}

void ArmatureAnimation::resume() {
    if (m_timeline)
        m_timeline->resume();
}

bool ArmatureAnimation::isPlaying() const {
    return m_timeline && m_timeline->isPlaying();
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // A negative scale becomes 0, so time stands still rather than running backwards.
    m_speedScale = scale < 0 ? 0 : scale;
    if (m_timeline)
        m_timeline->setTimeSpeed(m_speedScale);
}

int ArmatureAnimation::getCurrentFrameIndex() const {
    return m_timeline ? m_timeline->getCurrentFrame() : 0;
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(m_armature->getArmatureData()->animations.size());
}

} // namespace kite
