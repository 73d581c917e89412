// What a bitmap font is made from: a TrueType file, a pixel size, the characters, and
// the look (a fill or vertical gradient, an outline, a drop shadow). Read from
// art/fonts/<name>.txt; docs/pipeline.md lists the keys.
#pragma once

#include "Picture.h"
#include "Recipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pipeline {

struct FontRecipe {
    // As written: a path relative to one of the font folders, or absolute.
    std::string fontFile;
    int size = 0;
    // Unicode code points, ascending, without repeats; always holds the space.
    std::vector<uint32_t> chars;
    // Top and bottom of the line; the same colour twice for a flat fill.
    Rgba fillTop{255, 255, 255, 255};
    Rgba fillBottom{255, 255, 255, 255};
    int outline = 0;
    Rgba outlineColour{0, 0, 0, 255};
    int shadowX = 0;
    int shadowY = 0;
    Rgba shadowColour{0, 0, 0, 0};
    // Transparent pixels between glyphs on the page.
    int spacing = 2;

    // False (the error is the recipe's) on a missing or malformed key.
    static bool read(Recipe& recipe, FontRecipe& font);
};

// The font file `name` (relative to one of `dirs`, or absolute), or "" when none exists.
std::string findFontFile(const std::string& name, const std::vector<std::string>& dirs);
// `dirs` for an error message ("no font folders" when empty).
std::string describeFontDirs(const std::vector<std::string>& dirs);

// `#rrggbb` or `#rrggbbaa`.
bool parseColour(const std::string& text, Rgba& colour);
// UTF-8 to code points; false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::vector<uint32_t>& codes);

} // namespace pipeline
