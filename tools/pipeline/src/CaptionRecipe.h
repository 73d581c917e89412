// What a caption picture is made from: the words, the look (the font recipe's keys: font,
// size, fill, outline, shadow), an accent fill for words in braces, the widest the
// picture may be, the alignment and the line spacing. Read from art/captions/<path>.txt;
// docs/pipeline.md lists the keys.
#pragma once

#include "FontRecipe.h"
#include "Recipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pipeline {

enum class CaptionAlign { Left, Centre, Right };

// One character of the words, and whether it is drawn in the accent fill.
struct CaptionChar {
    uint32_t code = 0;
    bool accent = false;
};

// The words of one `text` line: they start a new line of the picture and wrap as needed.
struct CaptionParagraph {
    // The recipe line, for errors.
    int line = 0;
    std::vector<CaptionChar> chars;
};

struct CaptionRecipe {
    // The look; its `chars` is unused (a caption draws the characters of its words).
    FontRecipe look;
    bool hasAccent = false;
    Rgba accentTop{255, 255, 255, 255};
    Rgba accentBottom{255, 255, 255, 255};
    std::vector<CaptionParagraph> paragraphs;
    // The picture's largest size in pixels, its transparent edge included; a height of 0
    // leaves it free. With `crop = none` the picture is exactly this size.
    int width = 0;
    int height = 0;
    int heightLine = 0;
    CaptionAlign align = CaptionAlign::Centre;
    // Baseline to baseline, as a multiple of the font's own line height.
    double lineSpacing = 1.0;
    bool crop = true;

    // False, with `error` naming the file and the line, on a missing or malformed key.
    static bool read(Recipe& recipe, CaptionRecipe& caption, std::string& error);
};

} // namespace pipeline
