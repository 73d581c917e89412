// The property list of a packed atlas in the TexturePacker format 2 the engine's
// SpriteFrameCache reads: frames by name, then the metadata naming the page.
#pragma once

#include "AtlasPacker.h"

#include <string>

namespace pipeline {

class AtlasPlistWriter {
public:
    // `textureFile` is the page's file name relative to the plist.
    static std::string write(const PackedAtlas& atlas, const std::string& textureFile);
};

} // namespace pipeline
