// The process-wide registry of sprite frames by name, filled from TexturePacker-style
// plist atlases (formats 2 and 3; see docs/assets.md). Atlas textures come from the
// TextureCache.
#pragma once

#include "kite/FileUtils.h"
#include "kite/Map.h"
#include "kite/SpriteFrame.h"

#include <map>
#include <set>
#include <string>

namespace kite {

// A named singleton: `SpriteFrameCache::getInstance()`, living until `destroyInstance()`.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds every frame of the atlas; its texture is the metadata's texture file, found
    // beside the plist (or along the search paths). Loading a file already loaded does
    // nothing. False, after logging an error naming the file (and the frame and key),
    // when the atlas cannot be read; then no frame of it is added.
    bool addSpriteFramesWithFile(const std::string& plist);
    // As above, but returns the number of frames added, or the error unlogged.
    FileResult<size_t> loadSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames that file added (those since replaced by another file stay).
    void removeSpriteFramesFromFile(const std::string& plist);

    // Adds or replaces one frame under `name`.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame, or nullptr after logging that no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frame or nullptr, quietly.
    SpriteFrame* findSpriteFrame(const std::string& name) const { return m_frames.at(name); }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    // The key a plist is remembered under: its full path, else the name as given.
    std::string keyForFile(const std::string& plist) const;

    Map<std::string, SpriteFrame*> m_frames;
    // Which loaded file each frame name came from (absent: added by hand).
    std::map<std::string, std::string> m_frameFiles;
    std::set<std::string> m_loadedFiles;
};

} // namespace kite
