// Scene files: the whole check of one document (nested files resolve inside the scratch
// folder, so a document may name itself). Nothing is built; every input must end in a
// list of messages.
#include "FuzzSupport.h"

#include "kite/SceneReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::useScratchAsAssetsRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeScratchFile("scene/fuzz.csb", data, size);
    kite::SceneReader::check("scene/fuzz.csb");
    // Parsed files are kept; the next input must be read afresh.
    kite::SceneReader::purgeCache();
    return 0;
}
