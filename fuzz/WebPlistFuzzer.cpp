// The browser build's property-list path: PlistReader on the small XML reader that stands in
// for tinyxml2 there (storage/web/), built natively here so the sanitizers watch it.
#include "FuzzSupport.h"

#include "storage/PlistReader.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    kite::PlistReader::readDictionary(text, "fuzz.plist");
    return 0;
}
