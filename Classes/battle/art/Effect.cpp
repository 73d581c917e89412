// The frame schedule of one particle row.
#include "battle/art/Effect.h"

#include "battle/art/EffectArt.h"
#include "data/ConfigTables.h"

#include "kite/Log.h"
#include "kite/ParticleSystemQuad.h"

namespace {

// Particle rows of this type are particle systems; any other type is an editor scene.
constexpr int kParticleSystemType = 0;

} // namespace

Effect* Effect::create(int particleId, const kite::Vec2& position) {
    return kite::createAutoreleased<Effect>(particleId, position);
}

bool Effect::init(int particleId, const kite::Vec2& position) {
    if (!kite::Node::init())
        return false;
    m_frameCounter = 0;
    m_emissionIndex = 1;
    m_emissionCount = 0;
    // Children are scaled by this node, so the point is divided by the scale first: (100, 200) is
    // stored as (200, 400) and shows at (100, 200) while the node stays at its parent's origin.
    m_emissionPoint = position / kScale;
    // Ids count from 1, so both ends are checked before the id becomes an index.
    if (particleId < 1 || particleId > static_cast<int>(g_particleAttributes.size())) {
        kite::log("Effect: config/Particle.json has no particle %d (%zu rows)", particleId,
                  g_particleAttributes.size());
        return false;
    }
    m_attributes = g_particleAttributes[static_cast<size_t>(particleId - 1)];
    schedule(&Effect::updateEffect);
    setScale(kScale);
    return true;
}

void Effect::updateEffect(float) {
    ++m_frameCounter;
    // Rows of other types keep counting frames but emit nothing.
    if (m_attributes.type != kParticleSystemType)
        return;
    if (m_frameCounter == m_attributes.delay)
        emit();
    if (m_frameCounter != m_attributes.delay + m_emissionIndex * m_attributes.interval)
        return;
    emit();
    // The index moves on only after an emission, so one target frame is pending at a time. With
    // delay 10, interval 5 and repeat 3, systems start at frames 10, 15 and 20; at 20 the index is
    // 2, not below 2, and the schedule ends.
    if (m_emissionIndex < m_attributes.repeat - 1)
        ++m_emissionIndex;
    else
        unschedule(&Effect::updateEffect);
}

void Effect::emit() {
    ++m_emissionCount;
    kite::ParticleSystemQuad* system = EffectArt::getInstance().createParticle(m_attributes.file);
    if (!system)
        return;
    system->setPosition(m_emissionPoint);
    addChild(system, m_attributes.z_order);
}
