// Layers are coverage maps placed relative to the pen on the baseline; they are
// composited (shadow, then outline, then fill) onto one picture that bounds them all.
#include "GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pipeline {

namespace {

// Coverage (0-255) with its top-left corner `left` right of the pen and `top` above
// the baseline.
struct Coverage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Row by row from the top, width values to a row.
    std::vector<uint8_t> values;

    // Takes pen coordinates with y pointing up, so with top at 10, y = 10 reads row 0 and y = 9
    // row 1. Returning 0 outside the map lets layers of different sizes be sampled at the same
    // point.
    uint8_t at(int x, int y) const {
        int cx = x - left;
        int cy = top - y;
        if (cx < 0 || cy < 0 || cx >= width || cy >= height)
            return 0;
        return values[static_cast<size_t>(cy) * width + cx];
    }
};

// Takes ownership of the glyph and frees it on both paths; the caller must not use it afterwards.
bool toCoverage(FT_Glyph glyph, Coverage& coverage) {
    // The last argument makes FreeType destroy the source glyph on success and put the bitmap
    // glyph in its place. On failure the source remains, hence the release below.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    coverage.left = bitmapGlyph->left;
    coverage.top = bitmapGlyph->top;
    coverage.width = static_cast<int>(bitmap.width);
    coverage.height = static_cast<int>(bitmap.rows);
    coverage.values.resize(static_cast<size_t>(coverage.width) * coverage.height);
    // Copied by pitch because FreeType's rows may be longer than the width.
    for (int y = 0; y < coverage.height; ++y)
        for (int x = 0; x < coverage.width; ++x)
            coverage.values[static_cast<size_t>(y) * coverage.width + x] =
                bitmap.buffer[y * bitmap.pitch + x];
    FT_Done_Glyph(glyph);
    return true;
}

// A positive dy moves down, as in the recipe's shadow, while top counts upwards; hence the
// subtraction.
Coverage shifted(const Coverage& coverage, int dx, int dy) {
    Coverage moved = coverage;
    moved.left += dx;
    moved.top -= dy;
    return moved;
}

Rgba lerp(Rgba from, Rgba to, float t) {
    auto channel = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    return Rgba{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

// "U+0041 'A'", or just the code point beyond ASCII.
std::string describe(uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", code);
    std::string described = text;
    if (code >= 0x20 && code < 0x7f)
        described += " '" + std::string(1, static_cast<char>(code)) + "'";
    return described;
}

// FreeType measures in 1/64 pixel. Adding half a pixel before the shift rounds to the nearest: 100
// becomes 132 >> 6 = 2.
int pixels(FT_Pos value) {
    return static_cast<int>((value + 32) >> 6);
}

} // namespace

struct GlyphRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Stays null when the recipe has no outline, and render() tests it for that.
    FT_Stroker stroker = nullptr;
    FontRecipe recipe;
    int ascent = 0;
    int descent = 0;
};

GlyphRenderer::GlyphRenderer() : m_impl(new Impl) {}

// The stroker and the face belong to the library, so they are released before it. Each test allows
// for an open() that failed early or never ran.
GlyphRenderer::~GlyphRenderer() {
    if (m_impl->stroker)
        FT_Stroker_Done(m_impl->stroker);
    if (m_impl->face)
        FT_Done_Face(m_impl->face);
    if (m_impl->library)
        FT_Done_FreeType(m_impl->library);
    delete m_impl;
}

// Must succeed before render() or kerning(), which use the face set up here. On failure the
// handles made so far stay in m_impl for the destructor.
bool GlyphRenderer::open(const std::string& fontPath, const FontRecipe& recipe, std::string& error) {
    m_impl->recipe = recipe;
    if (FT_Init_FreeType(&m_impl->library) != 0) {
        error = "cannot start FreeType";
        return false;
    }
    if (FT_New_Face(m_impl->library, fontPath.c_str(), 0, &m_impl->face) != 0) {
        error = "'" + fontPath + "': not a font FreeType can read";
        return false;
    }
    FT_Face face = m_impl->face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(recipe.size)) != 0) {
        error = "'" + fontPath + "': cannot be set to " + std::to_string(recipe.size) + " pixels";
        return false;
    }
    if (recipe.outline > 0) {
        FT_Stroker_New(m_impl->library, &m_impl->stroker);
        // The radius is in 1/64 pixel too, and the stroke reaches that far from the glyph's edge.
        FT_Stroker_Set(m_impl->stroker, recipe.outline * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    m_impl->ascent = pixels(face->size->metrics.ascender);
    // FreeType gives the descender as negative below the baseline; it is kept here as a positive
    // depth.
    m_impl->descent = -pixels(face->size->metrics.descender);
    m_metrics.face =
        std::string(face->family_name ? face->family_name : "") +
        (face->style_name && std::string(face->style_name) != "Regular" ? " " + std::string(face->style_name)
                                                                        : "");
    int shadowBelow = std::max(0, recipe.shadowY);
    // The outline adds room above and below, but only a downward shadow adds more. A font height
    // of 30 with outline 2 and shadow y 3 gives 37.
    m_metrics.lineHeight = pixels(face->size->metrics.height) + 2 * recipe.outline + shadowBelow;
    m_metrics.base = m_impl->ascent + recipe.outline;
    return true;
}

bool GlyphRenderer::render(uint32_t code, Glyph& glyph, std::string& error) const {
    FT_Face face = m_impl->face;
    const FontRecipe& recipe = m_impl->recipe;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 && code != ' ') {
        error = "the font has no glyph for " + describe(code);
        return false;
    }
    FT_Glyph outlineGlyph = nullptr;
    // Embedded bitmaps are refused because the stroker needs an outline to work on.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0 || FT_Get_Glyph(face->glyph, &outlineGlyph) != 0) {
        error = "cannot load the glyph for " + describe(code);
        return false;
    }
    glyph = Glyph{};
    glyph.code = code;
    glyph.xadvance = pixels(face->glyph->advance.x) + recipe.outline;
    Coverage fill;
    Coverage border;
    FT_Glyph fillGlyph = nullptr;
    // toCoverage consumes its glyph, so the fill uses a copy and the original is left for the
    // stroker.
    FT_Glyph_Copy(outlineGlyph, &fillGlyph);
    bool rendered = toCoverage(fillGlyph, fill);
    if (rendered && m_impl->stroker) {
        // Asks for the outer border and replaces outlineGlyph with it, freeing the original.
        FT_Glyph_StrokeBorder(&outlineGlyph, m_impl->stroker, 0, 1);
        rendered = toCoverage(outlineGlyph, border);
        // toCoverage has already freed it; clearing the pointer prevents a second release below.
        outlineGlyph = nullptr;
    }
    if (outlineGlyph)
        FT_Done_Glyph(outlineGlyph);
    if (!rendered) {
        error = "cannot render the glyph for " + describe(code);
        return false;
    }
    // A blank glyph such as the space succeeds with its advance and no picture.
    if (fill.width == 0 || fill.height == 0)
        return true;
    // The outline is centred on the glyph's edge; the pen moves right by the outline
    // width so the stroked glyph starts where the plain one would.
    fill = shifted(fill, recipe.outline, 0);
    // With outline 2 and a plain glyph starting at 1, the border starts at about -1 and moves to
    // 1, while the fill moves to 3.
    border = shifted(border, recipe.outline, 0);
    // The shadow is cast by the outermost shape, so it includes the outline when there is one.
    const Coverage& body = recipe.outline > 0 ? border : fill;
    Coverage shadow = shifted(body, recipe.shadowX, recipe.shadowY);
    bool hasShadow = recipe.shadowColour.a > 0 && (recipe.shadowX != 0 || recipe.shadowY != 0);

    std::vector<const Coverage*> layers{&fill};
    if (recipe.outline > 0)
        layers.push_back(&border);
    if (hasShadow)
        layers.push_back(&shadow);
    // Grows the box to hold every layer. Since y points up, the top is the larger value and the
    // picture's height is top - bottom.
    int left = fill.left;
    int right = fill.left + fill.width;
    int top = fill.top;
    int bottom = fill.top - fill.height;
    for (const Coverage* layer : layers) {
        left = std::min(left, layer->left);
        right = std::max(right, layer->left + layer->width);
        top = std::max(top, layer->top);
        bottom = std::min(bottom, layer->top - layer->height);
    }
    glyph.picture = Picture(right - left, top - bottom);
    glyph.xoffset = left;
    // Measured down from the top of the line: with base 26 and top 20 the picture starts 6 pixels
    // down.
    glyph.yoffset = m_metrics.base - top;
    float lineSpan = static_cast<float>(m_impl->ascent + m_impl->descent);
    // Row y spans y - 1 to y, so its centre is y - 0.5. With ascent 24 and descent 6, row 24 gets
    // t = 0.5 / 30; rows beyond the ascent or descent are clamped to the end colours.
    for (int y = top; y > bottom; --y) {
        // The gradient runs over the whole line, so every glyph shades alike.
        float t = std::clamp((m_impl->ascent - (y - 0.5f)) / lineSpan, 0.0f, 1.0f);
        Rgba fillColour = lerp(recipe.fillTop, recipe.fillBottom, t);
        for (int x = left; x < right; ++x) {
            Rgba pixel;
            if (hasShadow)
                pixel = compositeOver(pixel, recipe.shadowColour, shadow.at(x, y));
            if (recipe.outline > 0)
                pixel = compositeOver(pixel, recipe.outlineColour, border.at(x, y));
            pixel = compositeOver(pixel, fillColour, fill.at(x, y));
            glyph.picture.set(x - left, top - y, pixel);
        }
    }
    return true;
}

// Whole pixels to add between the pair, negative to pull them together; 0 when the font has no
// kerning or the lookup fails.
int GlyphRenderer::kerning(uint32_t left, uint32_t right) const {
    FT_Face face = m_impl->face;
    if (!FT_HAS_KERNING(face))
        return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return pixels(delta.x);
}

} // namespace pipeline
