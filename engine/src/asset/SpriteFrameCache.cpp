// Atlas loading and the frame registry.
#include "kite/SpriteFrameCache.h"

#include "AssetPath.h"
#include "AtlasReader.h"
#include "kite/Log.h"
#include "kite/TextureCache.h"

namespace kite {

namespace {
// Registers sprite frames by name and remembers which atlas file they came from, so that a file's
// frames can be dropped together. Loading reads the plist, then its texture, then checks the
// frames against the picture's size, and touches the registry only once all of that has succeeded.
SpriteFrameCache* s_instance = nullptr;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance)
        s_instance = new SpriteFrameCache();
    return s_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Using the full path lets different spellings of one file share a key; a name that cannot be
// resolved stands for itself.
std::string SpriteFrameCache::keyForFile(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

FileResult<size_t> SpriteFrameCache::loadSpriteFramesWithFile(const std::string& plist) {
    FileResult<size_t> result;
    std::string key = keyForFile(plist);
    // A loaded file is not read again, so frames removed by name stay gone until
    // removeSpriteFramesFromFile or removeSpriteFrames forgets the file.
    if (m_loadedFiles.count(key))
        return result;
    FileResult<ValueMap> root = FileUtils::getInstance()->readValueMap(plist);
    if (!root.ok()) {
        result.error = "SpriteFrameCache: " + root.error;
        return result;
    }
    FileResult<Atlas> atlas = AtlasReader::read(root.value, plist);
    if (!atlas.ok()) {
        result.error = "SpriteFrameCache: " + atlas.error;
        return result;
    }
    std::string texturePath = AssetPath::besideFile(plist, atlas.value.textureFile);
    FileResult<Texture2D*> texture = TextureCache::getInstance()->loadImage(texturePath);
    if (!texture.ok()) {
        result.error = "SpriteFrameCache: '" + plist + "' texture: " + texture.error;
        return result;
    }
    std::string outside = AtlasReader::checkBounds(atlas.value, texture.value->getPixelsWide(),
                                                   texture.value->getPixelsHigh(), plist);
    if (!outside.empty()) {
        result.error = "SpriteFrameCache: " + outside;
        return result;
    }
    for (const AtlasFrame& entry : atlas.value.frames) {
        SpriteFrame* frame =
            SpriteFrame::create(texture.value, entry.rect, entry.rotated, entry.offset, entry.originalSize);
        addSpriteFrame(frame, entry.name);
        // Has to follow addSpriteFrame, which erases the name's file record.
        m_frameFiles[entry.name] = key;
        // Aliases share the one frame object, and are not included in the count returned below.
        for (const std::string& alias : entry.aliases) {
            addSpriteFrame(frame, alias);
            m_frameFiles[alias] = key;
        }
    }
    m_loadedFiles.insert(key);
    result.value = atlas.value.frames.size();
    return result;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileResult<size_t> result = loadSpriteFramesWithFile(plist);
    if (!result.ok())
        log("%s", result.error.c_str());
    return result.ok();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_loadedFiles.count(keyForFile(plist)) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string key = keyForFile(plist);
    for (auto it = m_frameFiles.begin(); it != m_frameFiles.end();) {
        // A name since taken over by another atlas or by a direct addSpriteFrame no longer carries
        // this key, so its frame stays.
        if (it->second == key) {
            // The frame goes first, because it->first is gone once the record is erased.
            m_frames.erase(it->first);
            it = m_frameFiles.erase(it);
        } else {
            ++it;
        }
    }
    m_loadedFiles.erase(key);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        log("SpriteFrameCache: no frame given for '%s'", name.c_str());
        return;
    }
    m_frames.insert(name, frame);
    // A frame added directly belongs to no file, so removing the atlas that once supplied this
    // name leaves it in place.
    m_frameFiles.erase(name);
}

// An unknown name is logged and gives nullptr, which callers must check.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = m_frames.at(name);
    if (!frame)
        log("SpriteFrameCache: no sprite frame named '%s'", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    m_frames.erase(name);
    m_frameFiles.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_frameFiles.clear();
    m_loadedFiles.clear();
}

} // namespace kite
