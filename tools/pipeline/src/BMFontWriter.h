// AngelCode BMFont text files (`.fnt`): info, common, one page, the characters and the
// kerning pairs, as the engine's bitmap-font labels read them.
#pragma once

#include "GlyphRenderer.h"

#include <string>
#include <vector>

namespace pipeline {

struct PlacedGlyph {
    Glyph glyph;
    // Where the glyph's picture lies on the page.
    int x = 0;
    int y = 0;
};

struct KerningPair {
    uint32_t first = 0;
    uint32_t second = 0;
    int amount = 0;
};

struct BMFontPage {
    LineMetrics metrics;
    int size = 0;
    int outline = 0;
    int spacing = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    std::string pageFile;
    // Ascending by code.
    std::vector<PlacedGlyph> glyphs;
    std::vector<KerningPair> kernings;
};

class BMFontWriter {
public:
    static std::string write(const BMFontPage& font);
};

} // namespace pipeline
