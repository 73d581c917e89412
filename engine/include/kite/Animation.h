// A frame-by-frame animation: sprite frames, each shown for some delay units, the
// seconds per unit, how many loops, and whether the sprite gets its frame back after.
#pragma once

#include "kite/Ref.h"
#include "kite/RefPtr.h"
#include "kite/SpriteFrame.h"
#include "kite/Vector.h"

#include <vector>

namespace kite {

struct AnimationFrame {
    RefPtr<SpriteFrame> spriteFrame;
    float delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Every frame one unit long.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }
    bool init(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    // Ignores (with a log line) a null frame or negative units.
    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    const std::vector<AnimationFrame>& getFrames() const { return m_frames; }
    float getTotalDelayUnits() const { return m_totalDelayUnits; }
    // Seconds per delay unit; negative values are taken as 0.
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return m_delayPerUnit; }
    // One loop, in seconds.
    float getDuration() const { return m_totalDelayUnits * m_delayPerUnit; }
    // Zero loops make an animation that shows nothing.
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    // Shares the sprite frames.
    Animation* clone() const;

private:
    std::vector<AnimationFrame> m_frames;
    float m_totalDelayUnits = 0;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace kite
