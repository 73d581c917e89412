// Emission and motion of particles. Every random draw comes from the system's own
// stream, in a fixed order per particle, so the same frames give the same particles.
#include "kite/ParticleSystem.h"

#include "AssetPath.h"
#include "EmbeddedImage.h"
#include "ParticleConfigReader.h"
#include "ParticleDescriptionCache.h"
#include "kite/Log.h"
#include "kite/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// Turns a ParticleConfig into live particles and steps them frame by frame. A system is set up
// through the description cache by initWithFile or directly by initWithConfig; update then emits
// what is due, ages and moves the particles, and takes dead ones out of m_particles. A particle's
// pos is an offset from the point where it was emitted, and that point is added back, mapped into
// the node's space, when particlePosition is asked for it.
constexpr float kDegreesToRadians = 3.14159265358979f / 180;
// The next system's seed. Construction order decides which stream a system gets, so after a reset
// the same order of construction gives the same streams again.
int64_t s_seedCounter = 0;

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

Color4F clampColor(const Color4F& c) {
    return Color4F(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a));
}

// Change per second; `seconds` must not be zero. Red going from 1 to 0 over 2 seconds gives -0.5.
Color4F colorDelta(const Color4F& from, const Color4F& to, float seconds) {
    return Color4F((to.r - from.r) / seconds, (to.g - from.g) / seconds, (to.b - from.b) / seconds,
                   (to.a - from.a) / seconds);
}

} // namespace

FileResult<ParticleConfig> ParticleSystem::loadConfig(const std::string& plist) {
    FileResult<ValueMap> root = FileUtils::getInstance()->readValueMap(plist);
    if (!root.ok()) {
        FileResult<ParticleConfig> result;
        result.error = "ParticleSystem: " + root.error;
        return result;
    }
    return ParticleConfigReader::read(root.value, plist);
}

FileResult<Texture2D*> ParticleSystem::loadTexture(const ParticleConfig& config, const std::string& plist) {
    FileResult<Texture2D*> result;
    std::string context = "ParticleSystem: '" + plist + "'";
    TextureCache* cache = TextureCache::getInstance();
    if (!config.textureFile.empty()) {
        std::string path = AssetPath::besideFile(plist, config.textureFile);
        // A named file that does not exist gives way to the embedded picture only if there is one.
        // Without it loadImage is still called, so that its error reaches the caller.
        if (FileUtils::getInstance()->isFileExist(path) || config.textureImageData.empty()) {
            result = cache->loadImage(path);
            if (!result.ok())
                result.error = context + " texture: " + result.error;
            return result;
        }
    }
    // Keyed by the plist too: editors give every embedded picture the same default name.
    std::string plistPath = FileUtils::getInstance()->fullPathForFilename(plist);
    std::string key = (plistPath.empty() ? plist : plistPath) + "#" + config.textureFile;
    if ((result.value = cache->getTextureForKey(key)))
        return result;
    FileResult<std::vector<uint8_t>> bytes = EmbeddedImage::decode(config.textureImageData);
    if (!bytes.ok()) {
        result.error = context + " key 'textureImageData': " + bytes.error;
        return result;
    }
    result.value = cache->addImageData(bytes.value, key);
    if (!result.value)
        result.error = context + " key 'textureImageData': not a PNG or JPEG picture";
    return result;
}

ParticleSystem::ParticleSystem() : m_random(s_seedCounter++) {}

void ParticleSystem::resetSeedCounter() {
    s_seedCounter = 0;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    Texture2D* texture = nullptr;
    std::string error;
    const ParticleDescriptionCache::Description* description =
        ParticleDescriptionCache::getInstance().find(plist, texture, error);
    if (!description) {
        log("%s", error.c_str());
        return false;
    }
    // initWithConfig copies the settings, so the system does not depend on the cache entry staying
    // alive.
    return initWithConfig(description->config, texture);
}

bool ParticleSystem::preloadFile(const std::string& plist) {
    Texture2D* texture = nullptr;
    std::string error;
    return ParticleDescriptionCache::getInstance().find(plist, texture, error) != nullptr;
}

void ParticleSystem::purgeDescriptionCache() {
    ParticleDescriptionCache::getInstance().clear();
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    // Checked before anything is assigned, so a refused config leaves the system as it was.
    if (config.maxParticles <= 0) {
        log("ParticleSystem: a system needs at least one particle (maxParticles %d)", config.maxParticles);
        return false;
    }
    m_config = config;
    m_texture = texture;
    m_particles.clear();
    // Taking the room up front means that growing to maxParticles never reallocates during play.
    m_particles.reserve(static_cast<size_t>(config.maxParticles));
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    return true;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

// Ends emission only: update keeps moving the living particles until their time runs out.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::initParticle(Particle& p, const Vec2& origin) {
    const ParticleConfig& c = m_config;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    p.pos.x = c.positionVar.x * randomMinus1To1();
    p.pos.y = c.positionVar.y * randomMinus1To1();
    p.startPos = origin;

    Color4F start(c.startColor.r + c.startColorVar.r * randomMinus1To1(),
                  c.startColor.g + c.startColorVar.g * randomMinus1To1(),
                  c.startColor.b + c.startColorVar.b * randomMinus1To1(),
                  c.startColor.a + c.startColorVar.a * randomMinus1To1());
    Color4F end(c.endColor.r + c.endColorVar.r * randomMinus1To1(),
                c.endColor.g + c.endColorVar.g * randomMinus1To1(),
                c.endColor.b + c.endColorVar.b * randomMinus1To1(),
                c.endColor.a + c.endColorVar.a * randomMinus1To1());
    // Clamped before the deltas are taken, so the fade spans the visible range: a start alpha of
    // 1.4 counts as 1.
    start = clampColor(start);
    end = clampColor(end);
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = start;
    p.deltaColor = colorDelta(start, end, life);

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    // A negative endSize means the size stays as it started: the delta becomes 0 and no draw is
    // taken.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - p.size) / life;

    float startSpin = c.startSpin + c.startSpinVar * randomMinus1To1();
    float endSpin = c.endSpin + c.endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float angle = (c.angle + c.angleVar * randomMinus1To1()) * kDegreesToRadians;
    if (c.mode == ParticleConfig::Mode::GRAVITY) {
        float speed = c.speed + c.speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        // The sign test uses the configured endRadius, not the varied one. A negative value keeps
        // the radius constant, though its draw has already been taken.
        p.deltaRadius = c.endRadius < 0 ? 0 : (endRadius - startRadius) / life;
        p.angle = angle;
        // Stored in radians per second, because advance adds it straight to p.angle: 90 degrees a
        // second becomes about 1.571.
        p.degreesPerSecond =
            (c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
}

void ParticleSystem::emit(int count) {
    if (count <= 0)
        return;
    // The origin is fixed at birth in world space for FREE and in the parent's space for RELATIVE,
    // so later movement of the node does not drag those particles along. For GROUPED it is not
    // used by particlePosition.
    Vec2 origin;
    if (m_positionType == PositionType::FREE)
        origin = convertToWorldSpace(Vec2::ZERO);
    else if (m_positionType == PositionType::RELATIVE)
        origin = getNodeToParentTransform().apply(Vec2::ZERO);
    for (int i = 0; i < count && !isFull(); ++i) {
        m_particles.emplace_back();
        initParticle(m_particles.back(), origin);
    }
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (m_config.mode == ParticleConfig::Mode::GRAVITY) {
        // Since pos is an offset from the emission point, its direction points away from that
        // point. The tangent is the same direction turned a quarter counterclockwise: (1,0)
        // becomes (0,1).
        Vec2 radial = p.pos.getNormalized();
        Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        Vec2 acceleration = radial * p.radialAccel + tangential + m_config.gravity;
        // Velocity changes first, so this step already moves with the new velocity; swapping the
        // two lines would alter every path.
        p.dir += acceleration * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The minus signs put the particle opposite its angle: angle 0 with radius 50 gives
        // (-50,0).
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (m_active) {
        if (m_config.emissionRate > 0) {
            float interval = 1 / m_config.emissionRate;
            // While the system is full no time is saved up, so room opening later does not release
            // a burst.
            if (!isFull())
                m_emitCounter = std::max(0.0f, m_emitCounter + dt);
            size_t room = static_cast<size_t>(m_config.maxParticles) - m_particles.size();
            // With 20 a second the interval is 0.05, so a counter of 0.12 makes 2 due and leaves
            // 0.02 for the next frame. Limiting to the room left happens before the cast to int,
            // which keeps a huge quotient from overflowing it.
            float due = std::min(static_cast<float>(room), std::floor(m_emitCounter / interval));
            int count = static_cast<int>(due);
            emit(count);
            m_emitCounter -= interval * due;
        }
        m_elapsed += dt;
        // Tested after emission, so the frame that passes the duration still emits. A negative
        // duration never ends by itself.
        if (m_config.duration >= 0 && m_config.duration < m_elapsed)
            stopSystem();
    }
    // Particles emitted in this same call are aged and moved by the full dt too. The index stays
    // put after a removal, so the particle swapped in gets its turn.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // Swapping the last one in keeps removal cheap and the order a function of time.
            p = m_particles.back();
            m_particles.pop_back();
        }
    }
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        // May free this system: nothing may touch it afterwards.
        removeFromParentAndCleanup(true);
    }
}

// Must mirror the choice of space in emit: FREE origins come back from world space, RELATIVE ones
// from the parent's.
AffineTransform ParticleSystem::emissionToNodeTransform() const {
    switch (m_positionType) {
    case PositionType::FREE:
        return getWorldToNodeTransform();
    case PositionType::RELATIVE:
        return getParentToNodeTransform();
    case PositionType::GROUPED:
        break;
    }
    return AffineTransform::IDENTITY;
}

Vec2 ParticleSystem::particlePosition(const Particle& p, const AffineTransform& emissionToNode) const {
    if (m_positionType == PositionType::GROUPED)
        return p.pos;
    // Only the origin is transformed; the offset is added along the node's own axes. If an
    // unrotated, unscaled node has moved from world x 100 to 110, a FREE particle born at 100 is
    // placed at -10 plus its offset.
    return p.pos + emissionToNode.apply(p.startPos);
}

} // namespace kite
