// One data-driven visual effect (explosion, spark, glow): a row of config/Effect.json
// names rows of config/Particle.json, each either a particle system emitted on a frame
// schedule (`Effect`) or an editor-scene animation played once. The effect removes itself
// after its lifetime. Depends on the config tables and `EffectArt` (missing art shows
// nothing; the schedules and lifetimes run all the same).
#pragma once

#include "data/EffectRecords.h"

#include "kite/Node.h"
#include "kite/Vec2.h"

#include <string>

// The effects the battle shows (rows of config/Effect.json).
enum EffectId : int {
    kEffectExplosion = 1,       // A destroyed enemy plane, black-hole blasts, the bomb's blast; 1 s.
    kEffectBossExplosion = 2,   // With 1, a boss's death; 2 s.
    kEffectBossFire = 3,        // A damaged boss burning; 100 s.
    kEffectHitSpark = 4,        // Hits on planes (0.3 s) and bosses (0.5 s); also the small laser's hit.
    kEffectLaserHitMedium = 6,  // Laser hits of size 1; kept as long as the laser.
    kEffectLaserHitLarge = 7,   // Laser hits of size 2.
    kEffectGoldGlow = 8,        // The hero collecting gold; 1.5 s.
    kEffectBomb = 9,            // 5 s.
    kEffectBlackHoleLight = 10, // 2 s.
    kEffectBossBar = 11,        // Beside a boss's health bar; 100000 s.
};

class EffectManager : public kite::Node {
public:
    // Lifetimes up to this keep the effect until its parent removes it.
    static constexpr float kNoLifetime = 0.01f;

    // Effect `effectId` (1-based row of config/Effect.json) at `position` in the space of the
    // parent the caller adds it to; the node itself stays at the origin. It removes itself
    // from its parent `lifetime` seconds later, or never for a lifetime of `kNoLifetime` or
    // less. nullptr (logged) for an id without a row; particle ids without a row are skipped
    // (logged).
    static EffectManager* create(int effectId, const kite::Vec2& position, float lifetime);
    bool init(int effectId, const kite::Vec2& position, float lifetime);

    // The hit spark (effect 4) at `hitPoint` in the running scene's hit-effect node (tag 88),
    // removed after `lifetime` seconds: what enemy planes (0.3 s) and bosses (0.5 s) show on
    // a hit. nullptr, and nothing shown, when the running scene has no such node.
    static EffectManager* showHitSpark(const kite::Vec2& hitPoint, float lifetime);

    // Adds every particle and animation row of the effect at `position`.
    void createParticleAndAnimation(const kite::Vec2& position);
    // The editor scene `path` as a child at `position`, its timeline played once from frame 0.
    void createAnimation(const std::string& path, const kite::Vec2& position);
    // Removes the effect, with everything it shows, from its parent.
    void removeSelf(float dt);

    const EffectAttribute& getAttributes() const { return m_attributes; }

private:
    EffectAttribute m_attributes;
};
