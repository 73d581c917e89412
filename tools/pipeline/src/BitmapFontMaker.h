// Makes one bitmap font from its recipe: finds the TrueType file, renders every glyph,
// packs them on one page and writes the `.fnt`, its page PNG beside it, and optionally a
// dependency file naming the recipe and the font read.
#pragma once

#include <string>
#include <vector>

namespace pipeline {

struct BitmapFontJob {
    std::string recipe;
    std::string fntFile;
    // Folders a relative `font` in the recipe is looked up in, in order.
    std::vector<std::string> fontDirs;
    std::string depFile;
};

class BitmapFontMaker {
public:
    static bool make(const BitmapFontJob& job, std::string& error);
};

} // namespace pipeline
