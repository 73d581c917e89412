// The cache of parsed particle files.
#include "ParticleDescriptionCache.h"

#include "kite/TextureCache.h"

namespace kite {

// Keeps one parsed description per plist name for the life of the process. A lookup first empties
// the map if the file search version has moved, then answers from the map only while the texture
// cache still holds the picture, and otherwise reads settings and texture afresh.
ParticleDescriptionCache& ParticleDescriptionCache::getInstance() {
    static ParticleDescriptionCache cache;
    return cache;
}

void ParticleDescriptionCache::dropIfStale() {
    unsigned long version = FileUtils::getFullPathsVersion();
    if (version == m_pathsVersion)
        return;
    m_descriptions.clear();
    m_pathsVersion = version;
}

const ParticleDescriptionCache::Description*
ParticleDescriptionCache::find(const std::string& plist, Texture2D*& texture, std::string& error) {
    dropIfStale();
    auto found = m_descriptions.find(plist);
    if (found != m_descriptions.end() &&
        (texture = TextureCache::getInstance()->getTextureForKey(found->second.textureKey)))
        return &found->second;
    FileResult<ParticleConfig> config = ParticleSystem::loadConfig(plist);
    if (!config.ok()) {
        error = config.error;
        return nullptr;
    }
    FileResult<Texture2D*> loaded = ParticleSystem::loadTexture(config.value, plist);
    if (!loaded.ok()) {
        error = loaded.error;
        return nullptr;
    }
    texture = loaded.value;
    // Reached only after both reads succeeded, so a failed one adds no entry; where the texture
    // had been lost, this overwrites the old entry.
    Description& description = m_descriptions[plist];
    description.config = std::move(config.value);
    description.textureKey = TextureCache::getInstance()->getKeyForTexture(texture);
    return &description;
}

} // namespace kite
