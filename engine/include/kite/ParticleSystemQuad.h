// A particle system drawn as one textured, tinted, rotated square per particle, all
// of one texture and blend, so the renderer batches them into one draw.
#pragma once

#include "kite/ParticleSystem.h"

#include <string>

namespace kite {

class ParticleSystemQuad : public ParticleSystem {
public:
    // nullptr, logged with the file and key, when the plist or its texture cannot be read.
    static ParticleSystemQuad* create(const std::string& plist);
    static ParticleSystemQuad* create(const ParticleConfig& config, Texture2D* texture);

    void draw(Renderer* renderer, const AffineTransform& transform) override;
};

} // namespace kite
