// Loading of what pickups and effects show: sprite frames, frame animations, editor scenes
// and particle systems. The art is still being drawn, so any of these may be missing: a
// missing one is logged once by name and the caller gets an empty stand-in or nothing.
// Depends on the engine's asset caches, scene reader and files.
#pragma once

#include "kite/Sprite.h"

#include <set>
#include <string>

namespace kite {
class Animation;
class Node;
class ParticleSystemQuad;
} // namespace kite

class EffectArt {
public:
    static EffectArt& getInstance();

    // A sprite showing the frame `frameName` of the sprite-frame cache, or an empty sprite when
    // no atlas gave that frame. Autoreleased; never nullptr.
    kite::Sprite* createFrameSprite(const std::string& frameName);
    // The animation registered under `name`, or nullptr.
    kite::Animation* findAnimation(const std::string& name);
    // A fresh tree of the scene file with its timeline running from frame 0 (looping or
    // once), or nullptr when the file is missing or damaged (the reader names the fault).
    kite::Node* createPlayingScene(const std::string& file, bool loop);
    // A particle system of the plist, or nullptr when the file is missing or damaged.
    kite::ParticleSystemQuad* createParticle(const std::string& file);

private:
    EffectArt() = default;
    // False, after logging the first time, when `file` is not found along the search paths.
    bool fileExists(const std::string& file);
    void reportMissing(const char* what, const std::string& name);

    std::set<std::string> m_reportedMissing;
};
