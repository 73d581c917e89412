// One particle row of an effect: emits its particle system on a schedule counted in frames
// (a first system after `delay` frames, then more every `interval` frames), then stops
// updating; the systems stay until the effect is removed. Drawn at scale 0.5, so it emits at
// twice the requested point. Depends on config/Particle.json and `EffectArt`.
#pragma once

#include "data/EffectRecords.h"

#include "kite/Node.h"
#include "kite/Vec2.h"

class Effect : public kite::Node {
public:
    static constexpr float kScale = 0.5f;

    // The schedule of particle row `particleId` (1-based row of config/Particle.json),
    // emitting at `position` in the parent's space. nullptr (logged) for an id without a row.
    // The caller adds it (`EffectManager`, at the row's z-order).
    static Effect* create(int particleId, const kite::Vec2& position);
    bool init(int particleId, const kite::Vec2& position);

    // One frame of the schedule. With repeat r, delay d and interval i > 0 the systems start at
    // frames d, d + i, ..., d + max(r - 1, 1) x i, and the update then stops. With interval 0
    // two start at frame d and the update keeps running without emitting again. Frames count
    // from 1, so a delay of 0 skips the first system.
    void updateEffect(float dt);

    const ParticleAttribute& getAttributes() const { return m_attributes; }
    int getFrameCounter() const { return m_frameCounter; }
    // Systems the schedule started, also those whose file could not be loaded.
    int getEmissionCount() const { return m_emissionCount; }
    const kite::Vec2& getEmissionPoint() const { return m_emissionPoint; }

private:
    void emit();

    ParticleAttribute m_attributes;
    int m_frameCounter = 0;
    int m_emissionIndex = 1;
    int m_emissionCount = 0;
    kite::Vec2 m_emissionPoint;
};
