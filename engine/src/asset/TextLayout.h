// Line breaking and glyph placement of a bitmap-font text, apart from any node.
#pragma once

#include "kite/BMFont.h"
#include "kite/Label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

// One line of a laid-out text: the code points [begin, end).
struct TextLayoutLine {
    size_t begin;
    size_t end;
};

struct TextLayoutResult {
    std::vector<LabelGlyph> glyphs; // Only glyphs with an area to draw.
    Size size;
    int lineCount = 0;
    // The work lists of a layout, kept with the result so that laying out again into the
    // same result reuses their storage.
    std::vector<uint32_t> codes;
    std::vector<TextLayoutLine> lines;
    std::vector<float> widths;
};

class TextLayout {
public:
    // Code points of UTF-8 text; a malformed byte becomes U+FFFD.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);
    static void decodeUtf8(const std::string& text, std::vector<uint32_t>& out);
    static TextLayoutResult layout(const BMFont& font, const std::string& text, TextHAlignment alignment,
                                   float maxLineWidth);
    // Lays out into `result`, replacing what it held and reusing its lists' storage.
    static void layout(const BMFont& font, const std::string& text, TextHAlignment alignment,
                       float maxLineWidth, TextLayoutResult& result);
};

} // namespace kite
