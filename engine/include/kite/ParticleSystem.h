// A particle emitter configured like a Particle Designer plist (gravity or radius
// mode). It simulates on its own per-frame update with its own random stream, so
// particles never draw from the game's stream: a run stays a function of its seed.
// Drawing is the subclass's (ParticleSystemQuad).
#pragma once

#include "kite/Color.h"
#include "kite/FileUtils.h"
#include "kite/Node.h"
#include "kite/Random.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

// The emitter's settings; angles in degrees (counter-clockwise from +x), lengths in
// design units, times in seconds. Keys and defaults: docs/assets.md.
struct ParticleConfig {
    enum class Mode { GRAVITY, RADIUS };

    int maxParticles = 0;
    float duration = -1; // Negative: emits until stopped.
    Mode mode = Mode::GRAVITY;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    Vec2 positionVar;
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0; // `endSize` -1: the start size throughout.
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0; // Clockwise degrees, as node rotation.
    float endSpin = 0, endSpinVar = 0;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode: particles circle the emitter from the start to the end radius.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = -1, endRadiusVar = 0; // `endRadius` -1: the start radius throughout.
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    BlendFunc blend;
    // Particles per second; `maxParticles / life` unless set.
    float emissionRate = 0;
    // As written in the file; the texture is found beside it.
    std::string textureFile;
    // Base64 of a PNG, optionally gzip- or zlib-compressed; used when the file is absent.
    std::string textureImageData;
};

class ParticleSystem : public Node {
public:
    enum class PositionType {
        // Emitted particles stay where they were emitted in the world.
        FREE,
        // They stay put in the emitter's parent, following the parent's moves.
        RELATIVE,
        // They move with the emitter.
        GROUPED,
    };

    struct Particle {
        Vec2 pos;      // Relative to where it was emitted.
        Vec2 startPos; // Emitter origin at emission: world (FREE) or parent (RELATIVE) space.
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // Reads a Particle Designer plist. The error names the file and the key.
    static FileResult<ParticleConfig> loadConfig(const std::string& plist);
    // The particle texture of a config read from `plist`: the file beside it, else the
    // embedded image.
    static FileResult<Texture2D*> loadTexture(const ParticleConfig& config, const std::string& plist);

    ParticleSystem();
    // False (logged with the file and key) when the plist or its texture cannot be read.
    // A file is read once: later systems of the same name reuse its parsed description.
    bool initWithFile(const std::string& plist);
    // Forgets the parsed descriptions (they are also dropped when the search paths change).
    static void purgeDescriptionCache();
    // Reads `plist` and its texture into the cache without making a system (nor drawing a
    // seed); false when either cannot be read (not logged).
    static bool preloadFile(const std::string& plist);
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);

    // Starts emitting again from the beginning, dropping the particles alive.
    void resetSystem();
    // Stops emitting; particles alive live out their time.
    void stopSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particles.size() >= static_cast<size_t>(m_config.maxParticles); }
    size_t getParticleCount() const { return m_particles.size(); }
    int getTotalParticles() const { return m_config.maxParticles; }
    float getElapsed() const { return m_elapsed; }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    const ParticleConfig& getConfig() const { return m_config; }

    // Removes itself from its parent once stopped with no particle left.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    void setDuration(float seconds) { m_config.duration = seconds; }
    float getDuration() const { return m_config.duration; }
    void setEmissionRate(float perSecond) { m_config.emissionRate = perSecond; }
    float getEmissionRate() const { return m_config.emissionRate; }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    Texture2D* getTexture() const { return m_texture.get(); }
    void setBlendFunc(const BlendFunc& blend) { m_config.blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_config.blend; }

    // Each system's stream is seeded from a count of the systems made since the last
    // reset; tests and hosts reset it at the start of a run.
    static void resetSeedCounter();
    void setRandomSeed(int64_t seed) { m_random.setSeed(seed); }

    // Maps a particle's `startPos` into the emitter's space, as things stand now.
    AffineTransform emissionToNodeTransform() const;
    // Where a particle is drawn, in the emitter's space, given that transform.
    Vec2 particlePosition(const Particle& particle, const AffineTransform& emissionToNode) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    void emit(int count);
    void initParticle(Particle& particle, const Vec2& origin);
    void advance(Particle& particle, float dt) const;
    float randomMinus1To1() { return m_random.uniform() * 2 - 1; }

    ParticleConfig m_config;
    RefPtr<Texture2D> m_texture;
    std::vector<Particle> m_particles;
    Random m_random;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    PositionType m_positionType = PositionType::FREE;
    float m_elapsed = 0;
    float m_emitCounter = 0;
};

} // namespace kite
