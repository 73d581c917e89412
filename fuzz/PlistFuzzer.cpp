// Atlas and particle plists: the property-list reader, then both readers that turn a
// dictionary into frames or an emitter, and the atlas bounds check on a small texture.
#include "FuzzSupport.h"

#include "asset/AtlasReader.h"
#include "asset/ParticleConfigReader.h"
#include "storage/PlistReader.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    kite::FileResult<kite::ValueMap> root = kite::PlistReader::readDictionary(text, "fuzz.plist");
    if (!root.ok())
        return 0;
    kite::FileResult<kite::Atlas> atlas = kite::AtlasReader::read(root.value, "fuzz.plist");
    if (atlas.ok())
        kite::AtlasReader::checkBounds(atlas.value, 256, 256, "fuzz.plist");
    kite::ParticleConfigReader::read(root.value, "fuzz.plist");
    return 0;
}
