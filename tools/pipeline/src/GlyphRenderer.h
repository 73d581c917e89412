// Glyph pictures from a TrueType font through FreeType, styled as a font recipe says:
// fill or gradient, outline (a stroked border under the fill) and drop shadow.
#pragma once

#include "FontRecipe.h"
#include "Picture.h"

#include <cstdint>
#include <string>

namespace pipeline {

struct Glyph {
    uint32_t code = 0;
    // Empty for blank characters such as the space.
    Picture picture;
    // From the pen position to the picture's left edge, and from the top of the line to
    // its top edge, in pixels (the BMFont convention).
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
};

struct LineMetrics {
    std::string face;
    int lineHeight = 0;
    // From the top of the line to the baseline.
    int base = 0;
};

class GlyphRenderer {
public:
    GlyphRenderer();
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // Opens the font at the recipe's size; false with `error` naming the file.
    bool open(const std::string& fontPath, const FontRecipe& recipe, std::string& error);
    const LineMetrics& metrics() const { return m_metrics; }
    // False, naming the character, when the font has no glyph for it.
    bool render(uint32_t code, Glyph& glyph, std::string& error) const;
    // The pen adjustment between two characters (0 for fonts without a kerning table).
    int kerning(uint32_t left, uint32_t right) const;

private:
    struct Impl;
    Impl* m_impl;
    LineMetrics m_metrics;
};

} // namespace pipeline
