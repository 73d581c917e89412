// Line breaking and glyph placement of a bitmap-font text, apart from any node.
#pragma once

#include "kite/BMFont.h"
#include "kite/Label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

struct TextLayoutResult {
    std::vector<LabelGlyph> glyphs; // Only glyphs with an area to draw.
    Size size;
    int lineCount = 0;
};

class TextLayout {
public:
    // Code points of UTF-8 text; a malformed byte becomes U+FFFD.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);
    static TextLayoutResult layout(const BMFont& font, const std::string& text, TextHAlignment alignment,
                                   float maxLineWidth);
};

} // namespace kite
