// The page is the smallest power of two the glyphs fit on; glyphs are placed in code
// order before the packer sorts them, so the same recipe always gives the same page.
#include "BitmapFontMaker.h"

#include "BMFontWriter.h"
#include "FontRecipe.h"
#include "GlyphRenderer.h"
#include "OutputFile.h"
#include "RectPacker.h"

#include <sys/stat.h>

namespace pipeline {

namespace {

// Takes a recipe through to a font file and its page: read the recipe, find the font, render the
// glyphs, lay them out, then write. One BMFontPage is filled along the way, by renderGlyphs with
// glyphs and kernings, by layOut with positions and page size, and by make with the rest. It is
// complete only just before it is written, so the order of these steps matters.
bool renderGlyphs(const GlyphRenderer& renderer, const FontRecipe& recipe, BMFontPage& font,
                  std::string& error) {
    for (uint32_t code : recipe.chars) {
        PlacedGlyph placed;
        if (!renderer.render(code, placed.glyph, error))
            return false;
        font.glyphs.push_back(placed);
    }
    // Tries every ordered pair, a character with itself included, because AV and VA may differ. 95
    // characters mean 9025 lookups; pairs with no kerning are left out of the file.
    for (uint32_t first : recipe.chars)
        for (uint32_t second : recipe.chars)
            if (int amount = renderer.kerning(first, second))
                font.kernings.push_back(KerningPair{first, second, amount});
    return true;
}

bool layOut(BMFontPage& font, int spacing, Picture& page, std::string& error) {
    std::vector<PackSize> cells;
    for (const PlacedGlyph& placed : font.glyphs) {
        const Picture& picture = placed.glyph.picture;
        // A blank glyph still adds a cell, of default size, so that layout.places keeps the same
        // index as font.glyphs. With spacing 2 a glyph of 20x30 asks for 22x32.
        cells.push_back(picture.empty() ? PackSize{}
                                        : PackSize{picture.width() + spacing, picture.height() + spacing});
    }
    PackedPage layout;
    if (!RectPacker::packSmallest(cells, 2048, layout)) {
        error = "the glyphs do not fit on a 2048x2048 page";
        return false;
    }
    page = Picture(layout.width, layout.height);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        PlacedGlyph& placed = font.glyphs[i];
        if (placed.glyph.picture.empty())
            continue;
        // The spacing lies to the left of and above each glyph, so a cell at (22, 0) has its glyph
        // at (24, 2).
        placed.x = layout.places[i].x + spacing;
        placed.y = layout.places[i].y + spacing;
        page.blit(placed.glyph.picture, placed.x, placed.y);
    }
    font.pageWidth = layout.width;
    font.pageHeight = layout.height;
    return true;
}

} // namespace

bool BitmapFontMaker::make(const BitmapFontJob& job, std::string& error) {
    Recipe recipe;
    FontRecipe style;
    if (!recipe.load(job.recipe) || !FontRecipe::read(recipe, style)) {
        error = recipe.error();
        return false;
    }
    // An empty path means the font was not found in the folders of the job.
    std::string fontPath = findFontFile(style.fontFile, job.fontDirs);
    if (fontPath.empty()) {
        error = job.recipe + ": font '" + style.fontFile + "' is not in " + describeFontDirs(job.fontDirs);
        return false;
    }
    GlyphRenderer renderer;
    BMFontPage font;
    Picture page;
    if (!renderer.open(fontPath, style, error) || !renderGlyphs(renderer, style, font, error) ||
        !layOut(font, style.spacing, page, error)) {
        error = job.recipe + ": " + error;
        return false;
    }
    font.metrics = renderer.metrics();
    font.size = style.size;
    font.outline = style.outline;
    font.spacing = style.spacing;
    // The page's name is derived from the .fnt and stored without its folder, as the two files lie
    // side by side. The page is saved first, so a failure there leaves no new .fnt pointing to it.
    std::string pagePath = replaceExtension(job.fntFile, ".png");
    font.pageFile = baseName(pagePath);
    if (!page.savePNG(pagePath, error) || !writeFileAtomically(job.fntFile, BMFontWriter::write(font), error))
        return false;
    // An empty depFile means none was asked for, and counts as success.
    return job.depFile.empty() || writeDepFile(job.depFile, job.fntFile, {job.recipe, fontPath}, error);
}

} // namespace pipeline
