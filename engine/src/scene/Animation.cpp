// Animations: frame lists with delays.
#include "kite/Animation.h"

#include "kite/Log.h"

namespace kite {

// Builds a list of frames, each with a delay in units, and keeps the sum of those units up to
// date. `init` passes its frames through `addSpriteFrame` and its delay through `setDelayPerUnit`,
// so their checks apply to it as well.
Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* frame : frames)
        addSpriteFrame(frame);
    setDelayPerUnit(delayPerUnit);
    m_loops = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    // The negated comparison also catches NaN, which `delayUnits < 0` would let through and which
    // would turn the running total into NaN for good.
    if (!frame || !(delayUnits >= 0)) {
        log("Animation::addSpriteFrame: %s frame %zu ignored", frame ? "negative delay units for" : "null",
            m_frames.size());
        return;
    }
    m_frames.push_back({RefPtr<SpriteFrame>(frame), delayUnits});
    m_totalDelayUnits += delayUnits;
}

void Animation::setDelayPerUnit(float seconds) {
    // NaN fails this comparison too and becomes 0.
    if (!(seconds >= 0)) {
        log("Animation::setDelayPerUnit: %g taken as 0", static_cast<double>(seconds));
        seconds = 0;
    }
    m_delayPerUnit = seconds;
}

// The copy has its own list but shares the frames: each entry holds another reference to the same
// `SpriteFrame`.
Animation* Animation::clone() const {
    Animation* copy = Animation::create();
    copy->m_frames = m_frames;
    copy->m_totalDelayUnits = m_totalDelayUnits;
    copy->m_delayPerUnit = m_delayPerUnit;
    copy->m_loops = m_loops;
    copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return copy;
}

} // namespace kite
