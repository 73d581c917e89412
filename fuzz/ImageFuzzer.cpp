// Pictures: the public decoder only (the one every texture goes through), both the full
// decode and the header-only size read. A decoded picture must hold exactly its pixels.
#include "FuzzSupport.h"

#include "kite/ImageDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!kite::ImageDecoder::isSupported(data, size))
        return 0;
    kite::ImageDecoder::readSize(data, size, "fuzz.png");
    kite::FileResult<kite::DecodedImage> image = kite::ImageDecoder::decode(data, size, "fuzz.png");
    if (image.ok() && image.value.pixels.size() != static_cast<size_t>(image.value.width) *
                                                       static_cast<size_t>(image.value.height) * 4)
        std::abort();
    return 0;
}
