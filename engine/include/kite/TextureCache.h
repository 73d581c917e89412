// The process-wide cache of pictures loaded from files, keyed by their full path.
// Depends on FileUtils for lookup and ImageDecoder for PNG and JPEG.
#pragma once

#include "kite/FileUtils.h"
#include "kite/Map.h"
#include "kite/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

// A named singleton, like FileUtils: `TextureCache::getInstance()`. It lives until
// `destroyInstance()`, independent of the director. Every texture it holds carries one
// reference of the cache's own; a texture whose count is 1 is used by nothing else.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // On (the default): pictures are decoded into pixels. Off: only the pixel size is
    // read from the header, for logic runs that draw nothing (the null backend).
    // Textures already cached keep what they were loaded with.
    void setDecodePixels(bool decode) { m_decodePixels = decode; }
    bool isDecodingPixels() const { return m_decodePixels; }

    // The texture of a PNG or JPEG file found along the search paths, loaded on first
    // use. nullptr, after logging the error with the path, when it is missing or not a
    // picture.
    Texture2D* addImage(const std::string& path);
    // As `addImage`, but the error is returned instead of logged.
    FileResult<Texture2D*> loadImage(const std::string& path);
    // A picture held in memory (a file's bytes), cached under `key` (any name unique to
    // it). nullptr, logged, when the bytes are not a picture.
    Texture2D* addImageData(const std::vector<uint8_t>& bytes, const std::string& key);

    // The cached texture of `key` (a name as given to `addImage`, a full path, or a
    // key of `addImageData`), or nullptr; never loads.
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key the cache files `texture` under, or empty.
    std::string getKeyForTexture(const Texture2D* texture) const;
    // Whether `texture` is one of the cached ones (no key is copied).
    bool holdsTexture(const Texture2D* texture) const;
    bool removeTexture(Texture2D* texture);
    bool removeTextureForKey(const std::string& key);
    // Drops every texture nothing else holds (reference count 1).
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    // The key of a file name: its full path when it exists, else the name itself.
    const std::string& keyForPath(const std::string& path) const;
    FileResult<Texture2D*> makeTexture(const std::vector<uint8_t>& bytes, const std::string& name);

    Map<std::string, Texture2D*> m_textures;
    bool m_decodePixels = true;
};

} // namespace kite
