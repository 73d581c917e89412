// Reading of a TexturePacker-style plist atlas (formats 2 and 3) into frame records,
// before any texture is loaded. Used by SpriteFrameCache.
#pragma once

#include "kite/FileUtils.h"
#include "kite/Rect.h"

#include <string>
#include <vector>

namespace kite {

struct AtlasFrame {
    std::string name;
    // In the texture's pixels, origin top-left; the size is the unrotated picture's.
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

struct Atlas {
    // The texture's file name as the metadata gives it (relative to the plist).
    std::string textureFile;
    std::vector<AtlasFrame> frames;
};

class AtlasReader {
public:
    // `plist` names the file in errors.
    static FileResult<Atlas> read(const ValueMap& root, const std::string& plist);
    // Whether every frame lies inside a texture of that pixel size; else the error.
    static std::string checkBounds(const Atlas& atlas, int pixelsWide, int pixelsHigh,
                                   const std::string& plist);
};

} // namespace kite
