// Animate: shows an Animation's frames on a sprite by elapsed time. The frame times
// are taken from the animation when the action is created.
#include "kite/ActionInterval.h"

#include "kite/Animation.h"
#include "kite/Log.h"
#include "kite/Sprite.h"
#include "kite/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// Turns elapsed seconds into a frame index and puts that frame on the target sprite. init lays out
// where each frame starts within one loop, startWithTarget finds the sprite and captures its
// current picture if the animation asks for that, and updateAtTime then picks the frame, touching
// the sprite only when the index changes. stop puts the captured picture back, while cancel drops
// it and leaves the last frame showing. Time comparisons allow a slack of kEpsilon so that
// rounding does not skip or repeat a frame.
constexpr double kEpsilon = Action::kTimeEpsilon;

} // namespace

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("Animate::init: animation is null");
        return false;
    }
    m_animation = animation;
    double perUnit = animation->getDelayPerUnit();
    // Counts delay units, not seconds. Frames of 1, 2 and 1 units at 0.5 s per unit start at 0,
    // 0.5 and 1.5, and the loop lasts 2 s.
    double units = 0;
    m_frameStarts.clear();
    for (const AnimationFrame& frame : animation->getFrames()) {
        m_frameStarts.push_back(units * perUnit);
        units += frame.delayUnits;
    }
    m_loopDuration = units * perUnit;
    m_duration = m_loopDuration * animation->getLoops();
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    if (target && !m_sprite)
        log("Animate: the target is not a Sprite; no frames are shown");
    // -1 matches no frame, so the first frame picked after each start is applied even if an
    // earlier run ended on the same index.
    m_shownIndex = -1;
    m_originalFrame =
        m_sprite && m_animation->getRestoreOriginalFrame() ? captureSpriteFrame(m_sprite) : nullptr;
}

void Animate::stop() {
    if (m_sprite && m_originalFrame)
        applySpriteFrame(m_sprite, m_originalFrame.get());
    m_originalFrame.reset();
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::cancel() {
    m_originalFrame.reset();
    m_sprite = nullptr;
    ActionInterval::cancel();
}

void Animate::update(float time) {
    updateAtTime(time * m_duration);
}

void Animate::updateAtTime(double seconds) {
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty() || m_animation->getLoops() == 0 || seconds <= kEpsilon)
        return;
    int last = static_cast<int>(frames.size()) - 1;
    int index = last;
    // At or past the end the last frame stays. The second test also keeps a loop of no length away
    // from the division below.
    if (seconds < m_duration - kEpsilon && m_loopDuration > kEpsilon) {
        // A game frame ending at `seconds` covers the time just before it, so a boundary
        // belongs to the picture (and the loop) that ends there.
        double loop = std::max(0.0, std::ceil((seconds - kEpsilon) / m_loopDuration) - 1);
        // With a 2 s loop played twice, seconds = 2 gives loop 0 and local 2, so the last frame of
        // the first loop is chosen, not the first frame of the second.
        double local = seconds - loop * m_loopDuration;
        index = 0;
        while (index < last && m_frameStarts[index + 1] < local - kEpsilon)
            ++index;
    }
    if (index == m_shownIndex)
        return;
    m_shownIndex = index;
    applySpriteFrame(m_sprite, frames[index].spriteFrame.get());
}

Animate* Animate::clone() const {
    return tagged(Animate::create(m_animation->clone()));
}

Animate* Animate::reverse() const {
    // Each frame keeps its own delay units; only the order changes, and init works out new start
    // times for it.
    Animation* backwards = Animation::create();
    const auto& frames = m_animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        backwards->addSpriteFrame(it->spriteFrame.get(), it->delayUnits);
    backwards->setDelayPerUnit(m_animation->getDelayPerUnit());
    backwards->setLoops(m_animation->getLoops());
    backwards->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return Animate::create(backwards);
}

} // namespace kite
