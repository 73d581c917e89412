// Makes one caption picture from its recipe: wraps the words at word boundaries to the
// recipe's width, draws them in the bitmap fonts' look (the same glyph renderer) and
// writes a transparent PNG, and optionally a dependency file naming the recipe and the
// font read.
#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace pipeline {

struct CaptionJob {
    std::string recipe;
    std::string pngFile;
    // Folders a relative `font` in the recipe is looked up in, in order.
    std::vector<std::string> fontDirs;
    std::string depFile;
};

struct Caption {
    Picture picture;
    // The lines as laid out (UTF-8, without the accent braces).
    std::vector<std::string> lines;
    // The TrueType file drawn with.
    std::string fontPath;
};

class CaptionMaker {
public:
    // From a recipe's text; `name` is the file errors name. False, with `error`, on a
    // broken recipe, a word wider than the picture may be, or words taller than it.
    static bool render(const std::string& recipeText, const std::string& name,
                       const std::vector<std::string>& fontDirs, Caption& caption, std::string& error);
    static bool make(const CaptionJob& job, std::string& error);
};

} // namespace pipeline
