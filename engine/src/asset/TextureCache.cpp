// Texture loading and the cache's bookkeeping.
#include "kite/TextureCache.h"

#include "kite/ImageDecoder.h"
#include "kite/Log.h"

namespace kite {

namespace {
// Turns picture files or bytes into textures and shares each one under a key, which is the
// resolved path for files and the caller's own string for raw data. A load looks in the map first,
// then reads, decodes and stores. The map holds one reference to each entry, and callers that keep
// a texture add their own; the clean-up of unused textures depends on that count.
TextureCache* s_instance = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!s_instance)
        s_instance = new TextureCache();
    return s_instance;
}

// The next `getInstance` builds a fresh, empty cache, so pointers to the old one must not be kept.
void TextureCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Different spellings that resolve to one file share a key. The result may refer to the argument
// itself, so it must not outlive `path`.
const std::string& TextureCache::keyForPath(const std::string& path) const {
    const std::string& full = FileUtils::getInstance()->findFullPath(path);
    return full.empty() ? path : full;
}

// On success the caller owns the new texture's creation reference and has to release it after
// storing the texture.
FileResult<Texture2D*> TextureCache::makeTexture(const std::vector<uint8_t>& bytes, const std::string& name) {
    FileResult<Texture2D*> result;
    FileResult<DecodedImage> image = m_decodePixels
                                         ? ImageDecoder::decode(bytes.data(), bytes.size(), name)
                                         : ImageDecoder::readSize(bytes.data(), bytes.size(), name);
    if (!image.ok()) {
        result.error = "TextureCache: " + image.error;
        return result;
    }
    // The cache keeps the first reference itself, so a count of 1 means unused.
    auto* texture = new Texture2D();
    const DecodedImage& decoded = image.value;
    // Without pixel decoding only the header was read, so the texture gets its dimensions but no
    // image data.
    if (decoded.pixels.empty()) {
        texture->initWithSize(decoded.width, decoded.height);
    } else {
        Size size(static_cast<float>(decoded.width), static_cast<float>(decoded.height));
        texture->initWithData(decoded.pixels.data(), decoded.pixels.size(), Texture2D::PixelFormat::RGBA8888,
                              decoded.width, decoded.height, size);
    }
    texture->setPath(name);
    result.value = texture;
    return result;
}

FileResult<Texture2D*> TextureCache::loadImage(const std::string& path) {
    FileResult<Texture2D*> result;
    if (path.empty()) {
        result.error = "TextureCache: no picture file named (empty path)";
        return result;
    }
    const std::string& key = keyForPath(path);
    // A hit returns before any file is read, so a file changed on disk is not picked up while its
    // texture is cached.
    if (Texture2D* cached = m_textures.at(key)) {
        result.value = cached;
        return result;
    }
    FileResult<std::vector<uint8_t>> bytes = FileUtils::getInstance()->readBytes(path);
    if (!bytes.ok()) {
        result.error = "TextureCache: cannot load picture '" + path + "': " + bytes.error;
        return result;
    }
    result = makeTexture(bytes.value, key);
    // Insert comes before release: the map must hold its reference before the creation reference
    // goes, or the texture would be freed. A failed load stores nothing, so the next call tries
    // the file again.
    if (result.ok()) {
        m_textures.insert(key, result.value);
        result.value->release();
    }
    return result;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    FileResult<Texture2D*> result = loadImage(path);
    if (!result.ok())
        log("%s", result.error.c_str());
    return result.value;
}

// The key is used as given, without path lookup. If it is already taken, the cached texture is
// returned and `bytes` is ignored.
Texture2D* TextureCache::addImageData(const std::vector<uint8_t>& bytes, const std::string& key) {
    if (Texture2D* cached = m_textures.at(key))
        return cached;
    FileResult<Texture2D*> result = makeTexture(bytes, key);
    if (!result.ok()) {
        log("%s", result.error.c_str());
        return nullptr;
    }
    m_textures.insert(key, result.value);
    result.value->release();
    return result.value;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // The literal key goes first, for textures added from data; the path lookup then finds those
    // loaded from files.
    if (Texture2D* texture = m_textures.at(key))
        return texture;
    return m_textures.at(keyForPath(key));
}

// A linear search over the whole cache; an empty string means the texture is not held.
std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& entry : m_textures)
        if (entry.second == texture)
            return entry.first;
    return std::string();
}

bool TextureCache::holdsTexture(const Texture2D* texture) const {
    for (const auto& entry : m_textures)
        if (entry.second == texture)
            return true;
    return false;
}

bool TextureCache::removeTexture(Texture2D* texture) {
    if (!texture)
        return false;
    std::string key = getKeyForTexture(texture);
    return !key.empty() && m_textures.erase(key);
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    // The resolved path is tried only if the literal key removed nothing, so one call drops at
    // most one entry.
    return m_textures.erase(key) || m_textures.erase(keyForPath(key));
}

void TextureCache::removeUnusedTextures() {
    // Keys are collected first because erasing from the map while iterating over it could
    // invalidate the iterator.
    std::vector<std::string> unused;
    for (const auto& entry : m_textures)
        if (entry.second->getReferenceCount() == 1)
            unused.push_back(entry.first);
    for (const std::string& key : unused)
        m_textures.erase(key);
}

// Textures retained elsewhere live on, but loading the same path again creates a second texture
// beside them.
void TextureCache::removeAllTextures() {
    m_textures.clear();
}

} // namespace kite
