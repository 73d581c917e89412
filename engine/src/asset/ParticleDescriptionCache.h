// Particle descriptions read once per file name: the parsed settings and the key of their
// texture, so that an effect started in play reads no file and parses nothing.
#pragma once

#include "kite/ParticleSystem.h"

#include <string>
#include <unordered_map>

namespace kite {

class ParticleDescriptionCache {
public:
    struct Description {
        ParticleConfig config;
        std::string textureKey; // The texture cache's key of its picture.
    };

    static ParticleDescriptionCache& getInstance();

    // The description of `plist` and its texture, read on first use; nullptr (with the
    // reason, naming the file and key, in `error`) when either cannot be read. Failures
    // are not kept. The texture is looked up again when the texture cache lost it.
    const Description* find(const std::string& plist, Texture2D*& texture, std::string& error);
    void clear() { m_descriptions.clear(); }

private:
    ParticleDescriptionCache() = default;
    // Drops every description once the file search answers changed.
    void dropIfStale();

    std::unordered_map<std::string, Description> m_descriptions;
    unsigned long m_pathsVersion = 0;
};

} // namespace kite
