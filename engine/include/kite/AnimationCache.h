// The process-wide registry of frame animations by name, filled by code or from a
// plist of animations whose frames are names in the SpriteFrameCache.
#pragma once

#include "kite/Animation.h"
#include "kite/FileUtils.h"
#include "kite/Map.h"

#include <string>

namespace kite {

// A named singleton: `AnimationCache::getInstance()`, living until `destroyInstance()`.
class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Adds or replaces the animation under `name`.
    void addAnimation(Animation* animation, const std::string& name);
    // The animation, or nullptr after logging that none has that name.
    Animation* getAnimation(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const { return m_animations.at(name); }
    void removeAnimation(const std::string& name);
    void removeAllAnimations() { m_animations.clear(); }
    size_t getAnimationCount() const { return m_animations.size(); }

    // Reads the plist's "animations" dictionary (see docs/assets.md). Atlases listed
    // under "properties"/"spritesheets" are loaded first. All or nothing: on an error
    // (logged, naming the file, the animation and the key) no animation is added.
    bool addAnimationsWithFile(const std::string& plist);
    // As above; the number of animations added, or the error unlogged.
    FileResult<size_t> loadAnimationsWithFile(const std::string& plist);

private:
    AnimationCache() = default;

    Map<std::string, Animation*> m_animations;
};

} // namespace kite
