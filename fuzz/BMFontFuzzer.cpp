// BMFont text files: parsing, then the lookups a label makes for every glyph and pair of
// the file's own text, so what the parser stored is read back. Pages are not loaded.
#include "FuzzSupport.h"

#include "kite/BMFont.h"
#include "kite/RefPtr.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto* font = new kite::BMFont();
    std::string error;
    if (font->initWithText(text, "fonts/fuzz.fnt", error)) {
        uint32_t previous = 0;
        for (unsigned char byte : text) {
            font->getGlyph(byte);
            font->getKerning(previous, byte);
            previous = byte;
        }
        for (size_t page = 0; page < font->getPageCount(); ++page)
            font->getPageFile(page);
    }
    font->release();
    return 0;
}
