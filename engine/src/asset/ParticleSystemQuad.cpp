// Particles as quads: a square of the particle's size, turned by its rotation, with
// the whole texture on it, tinted by the particle's colour and the node's opacity.
#include "kite/ParticleSystemQuad.h"

#include "kite/Log.h"
#include "kite/Renderer.h"

#include <cmath>

namespace kite {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180;

uint8_t toByte(float unit) {
    float clamped = unit < 0 ? 0 : unit > 1 ? 1 : unit;
    return static_cast<uint8_t>(std::lround(clamped * 255));
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plist) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithFile(plist)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(const ParticleConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithConfig(config, texture)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!m_texture || m_particles.empty())
        return;
    AffineTransform emissionToNode = emissionToNodeTransform();
    float opacity = getDisplayedOpacity() / 255.0f;
    const Color3B& tint = getDisplayedColor();
    // Corner offsets of a unit square in the order bottom-left, bottom-right, top-left,
    // top-right, with the texture's matching corners (v grows downwards).
    static const Vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    static const float kU[4] = {0, 1, 0, 1};
    static const float kV[4] = {1, 1, 0, 0};
    for (const Particle& p : m_particles) {
        Vec2 centre = particlePosition(p, emissionToNode);
        Color4B color(toByte(p.color.r * tint.r / 255.0f), toByte(p.color.g * tint.g / 255.0f),
                      toByte(p.color.b * tint.b / 255.0f), toByte(p.color.a * opacity));
        // Rotation is clockwise, as for nodes.
        float radians = -p.rotation * kDegreesToRadians;
        Quad quad;
        for (int i = 0; i < 4; ++i) {
            Vec2 corner = centre + (kCorners[i] * p.size).rotateByAngle(radians);
            quad.corners[i].position = transform.apply(corner);
            quad.corners[i].u = kU[i];
            quad.corners[i].v = kV[i];
            quad.corners[i].color = color;
        }
        renderer->addQuad(quad, m_texture.get(), m_config.blend, m_globalZOrder);
    }
}

} // namespace kite
