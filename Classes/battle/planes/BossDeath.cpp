// The steps of a boss's death.
#include "battle/planes/BossDeath.h"

#include "battle/art/EffectManager.h"

#include <algorithm>
#include <iterator>

namespace {

// Turns a frame count into the visible changes of a death: advance() moves the counter and the
// colour level one step, then looks the new frame up in this table, while shrink() keeps no state.
// The lookup matches frames exactly, so a row takes effect on one frame of a death only.
const BossDeath::Blast kBlasts[] = {
    {20, kEffectExplosion, 2.0f, "sound/explode.ogg", false},
    {40, kEffectExplosion, 2.0f, "sound/explode.ogg", false},
    {60, kEffectExplosion, 2.0f, "sound/explode.ogg", false},
    {80, kEffectExplosion, 2.0f, "sound/explode.ogg", false},
    {100, kEffectExplosion, 2.0f, "sound/explode.ogg", false},
    {120, kEffectExplosion, 2.0f, "sound/explode.ogg", false},
    {150, kEffectBossExplosion, 2.0f, "sound/bossExplode.ogg", true},
};

const BossDeath::Blast* blastOn(int frame) {
    auto it = std::find_if(std::begin(kBlasts), std::end(kBlasts),
                           [frame](const BossDeath::Blast& blast) { return blast.frame == frame; });
    return it == std::end(kBlasts) ? nullptr : &*it;
}

} // namespace

BossDeath::Step BossDeath::advance() {
    // Steps of 3 from 255 land exactly on 0, so the level never goes negative.
    if (m_darkness > 1)
        m_darkness -= kDarknessStep;
    ++m_frame;
    Step step;
    step.frame = m_frame;
    step.darkness = m_darkness;
    step.blast = blastOn(m_frame);
    step.finished = m_frame == kFinalFrame;
    return step;
}

float BossDeath::shrink(float scale) {
    if (scale <= kMinScale)
        return scale;
    return std::max(kMinScale, scale - kScaleStep);
}
