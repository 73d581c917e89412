// The letters are drawn in three layers over the whole caption (every shadow, then every
// outline, then every fill) rather than glyph by glyph, so the outline of one letter
// never cuts into the fill of its neighbour. The picture keeps one transparent pixel
// around the ink: filtered drawing fades its edge, and nothing touches the border.
#include "CaptionMaker.h"

#include "CaptionRecipe.h"
#include "GlyphRenderer.h"
#include "OutputFile.h"
#include "Recipe.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace pipeline {

namespace {

// Turns a caption recipe into a picture of its words. The render method reads the recipe, opens
// the fonts through Pens, wraps each paragraph into LaidLines, aligns these around a common origin
// and hands them to draw. Sizes are measured on ink, not on advances, so a Box stands for pixels
// that a glyph's picture covers. Lines are first placed relative to their own start and baseline,
// and are shifted into picture pixels only when the whole block is known. The glyphs measured
// during wrapping are kept in each GlyphSet and used again for drawing.
constexpr int kEdge = 1;

// Encodes in one to four bytes by the size of the code: 0xe9 takes two, 0xc0 | 3 = 0xc3 and 0x80 |
// 0x29 = 0xa9.
std::string utf8(const std::vector<CaptionChar>& chars) {
    std::string text;
    for (const CaptionChar& c : chars) {
        uint32_t code = c.code;
        if (code < 0x80) {
            text += char(code);
        } else if (code < 0x800) {
            text += char(0xc0 | (code >> 6));
            text += char(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            text += char(0xe0 | (code >> 12));
            text += char(0x80 | ((code >> 6) & 0x3f));
            text += char(0x80 | (code & 0x3f));
        } else {
            text += char(0xf0 | (code >> 18));
            text += char(0x80 | ((code >> 12) & 0x3f));
            text += char(0x80 | ((code >> 6) & 0x3f));
            text += char(0x80 | (code & 0x3f));
        }
    }
    return text;
}

// y grows downwards, as in the picture.
struct Box {
    // The limits start inverted, so the first add sets all four sides and a box that was never
    // added to counts as empty.
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;

    bool empty() const { return left >= right || top >= bottom; }
    // The test for empty comes first because subtracting the untouched limits would overflow an
    // int.
    int width() const { return empty() ? 0 : right - left; }
    int height() const { return empty() ? 0 : bottom - top; }
    // The right and bottom sides are exclusive: a single pixel at (4, 7) is added as 4, 7, 5, 8.
    void add(int l, int t, int r, int b) {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
};

// A glyph renderer and the glyphs it has drawn so far.
class GlyphSet {
public:
    bool open(const std::string& fontPath, const FontRecipe& look, std::string& error) {
        return m_renderer.open(fontPath, look, error);
    }
    // Renders a glyph on its first use only. The pointer stays valid while the set lives, since a
    // std::map does not move its entries when others are added. Null means that rendering failed
    // and error says why.
    const Glyph* get(uint32_t code, std::string& error) {
        auto found = m_glyphs.find(code);
        if (found != m_glyphs.end())
            return &found->second;
        Glyph glyph;
        if (!m_renderer.render(code, glyph, error))
            return nullptr;
        return &m_glyphs.emplace(code, std::move(glyph)).first->second;
    }
    int kerning(uint32_t left, uint32_t right) const { return m_renderer.kerning(left, right); }
    const LineMetrics& metrics() const { return m_renderer.metrics(); }

private:
    GlyphRenderer m_renderer;
    std::map<uint32_t, Glyph> m_glyphs;
};

// The caption's look split into its layers. `body` is the outlined letter's coverage
// (the plain letter's without an outline): it places the glyphs and is the outline and
// the shadow. `fill` and
// `accent` are the letters' faces, without outline or shadow.
struct Pens {
    GlyphSet body;
    GlyphSet fill;
    GlyphSet accent;
    FontRecipe look;
    bool hasShadow = false;

    bool open(const std::string& fontPath, const CaptionRecipe& recipe, std::string& error) {
        look = recipe.look;
        // A shadow with no offset at all is treated as no shadow, whatever its colour.
        hasShadow = look.shadowColour.a > 0 && (look.shadowX != 0 || look.shadowY != 0);
        FontRecipe shape = look;
        // Everything is opaque white, so the alpha of the body's glyphs is pure coverage; draw
        // applies the real outline and shadow colours later.
        shape.fillTop = shape.fillBottom = shape.outlineColour = Rgba{255, 255, 255, 255};
        // The shadow is taken out of the glyphs because draw makes it from the body's coverage,
        // shifted as a whole.
        shape.shadowX = shape.shadowY = 0;
        shape.shadowColour = Rgba{};
        FontRecipe face = shape;
        face.outline = 0;
        face.fillTop = look.fillTop;
        face.fillBottom = look.fillBottom;
        FontRecipe accented = face;
        accented.fillTop = recipe.accentTop;
        accented.fillBottom = recipe.accentBottom;
        // The accent set is opened only if the recipe has an accent, so accented characters may
        // occur only in such recipes.
        return body.open(fontPath, shape, error) && fill.open(fontPath, face, error) &&
               (!recipe.hasAccent || accent.open(fontPath, accented, error));
    }
};

struct LaidLine {
    std::vector<CaptionChar> chars;
    // Each character's pen position from the line's start.
    std::vector<int> pens;
    // The ink, shadow included, from the line's start on its baseline.
    Box box;
};

// Walks the characters once, moving a pen from 0 and growing the line's box with each glyph's ink.
// It starts from a fresh LaidLine, so a line can be laid out again into the same variable.
bool layOutLine(Pens& pens, const std::vector<CaptionChar>& chars, LaidLine& line, std::string& error) {
    line = LaidLine{};
    line.chars = chars;
    int base = pens.body.metrics().base;
    int pen = 0;
    // Zero means there is no left neighbour yet, so the first character gets no kerning.
    uint32_t previous = 0;
    for (const CaptionChar& c : chars) {
        if (previous)
            pen += pens.body.kerning(previous, c.code);
        const Glyph* glyph = pens.body.get(c.code, error);
        if (!glyph)
            return false;
        // A pen is stored for blank characters too, which keeps pens and chars at the same index
        // for draw.
        line.pens.push_back(pen);
        if (!glyph->picture.empty()) {
            int left = pen + glyph->xoffset;
            // The baseline is 0 here, so ink above it is negative: a yoffset of 8 with a base of
            // 30 gives a top of -22.
            int top = glyph->yoffset - base;
            int right = left + glyph->picture.width();
            int bottom = top + glyph->picture.height();
            line.box.add(left, top, right, bottom);
            // The shifted copy is added to the letter's own box, so a shadow 3 to the right widens
            // the line by up to 3 pixels, and a negative offset extends it to the left.
            if (pens.hasShadow)
                line.box.add(left + pens.look.shadowX, top + pens.look.shadowY, right + pens.look.shadowX,
                             bottom + pens.look.shadowY);
        }
        // The font's own advance: a bitmap font adds an outline width so that drawn glyphs
        // do not overlap, but here neighbouring outlines merge in one layer.
        pen += glyph->xadvance - pens.look.outline;
        previous = c.code;
    }
    return true;
}

std::vector<std::vector<CaptionChar>> splitIntoWords(const std::vector<CaptionChar>& chars) {
    // Starts with one empty word to append to. Runs of blanks make no empty words, and one left at
    // the end is dropped: two blanks between ab and cd still give two words, and blanks alone give
    // none.
    std::vector<std::vector<CaptionChar>> words(1);
    for (const CaptionChar& c : chars) {
        if (c.code == ' ' || c.code == '\t') {
            if (!words.back().empty())
                words.emplace_back();
            continue;
        }
        words.back().push_back(c);
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Greedy: each line takes as many words as fit in `widest` pixels of ink.
bool wrap(Pens& pens, const CaptionParagraph& paragraph, int widest, const std::string& where,
          std::vector<LaidLine>& lines, std::string& error) {
    std::vector<std::vector<CaptionChar>> words = splitIntoWords(paragraph.chars);
    // A paragraph without words becomes a line with an empty box: it draws nothing but still takes
    // up one line's height.
    if (words.empty()) {
        lines.emplace_back();
        return true;
    }
    LaidLine current;
    for (const std::vector<CaptionChar>& word : words) {
        // Each trial lays out the whole line again with the next word added, since kerning with
        // the space and the ink of the last letter both change the width. Words are joined by one
        // space, however many the recipe had.
        std::vector<CaptionChar> longer = current.chars;
        if (!longer.empty())
            longer.push_back(CaptionChar{' ', false});
        longer.insert(longer.end(), word.begin(), word.end());
        LaidLine trial;
        if (!layOutLine(pens, longer, trial, error))
            return false;
        if (trial.box.width() <= widest) {
            current = trial;
            continue;
        }
        // The full line is stored and the word starts a new one. If the line was still empty, the
        // trial already holds just this word and is used as it is.
        if (!current.chars.empty()) {
            lines.push_back(current);
            if (!layOutLine(pens, word, current, error))
                return false;
        } else {
            current = trial;
        }
        // Here the line holds a single word, which cannot be broken further, so being too wide is
        // an error. A word of 210 pixels in a line of 198 fails.
        if (current.box.width() > widest) {
            error = where + "'" + utf8(word) + "' is " + std::to_string(current.box.width()) +
                    " pixels wide; a line may be " + std::to_string(widest) + " within the 'width'";
            return false;
        }
    }
    // The last line is still pending when the words run out; it cannot be empty, because there was
    // at least one word.
    lines.push_back(current);
    return true;
}

// The glyph's picture at (x, y) of `layer`, over what is there.
void drawOver(Picture& layer, const Picture& glyph, int x, int y) {
    for (int row = 0; row < glyph.height(); ++row)
        for (int column = 0; column < glyph.width(); ++column) {
            int px = x + column;
            int py = y + row;
            // Pixels outside the layer are skipped, so a glyph may hang over any side.
            if (px >= 0 && py >= 0 && px < layer.width() && py < layer.height())
                layer.set(px, py, compositeOver(layer.at(px, py), glyph.at(column, row), 255));
        }
}

// Coverages of one colour join by keeping the larger.
void drawCoverage(std::vector<uint8_t>& mask, int width, int height, const Picture& glyph, int x, int y) {
    for (int row = 0; row < glyph.height(); ++row)
        for (int column = 0; column < glyph.width(); ++column) {
            int px = x + column;
            int py = y + row;
            if (px >= 0 && py >= 0 && px < width && py < height) {
                uint8_t& value = mask[static_cast<size_t>(py) * width + px];
                // Where two soft edges overlap, 128 and 200 give 200. Adding or compositing them
                // would make a visible seam between neighbouring letters.
                value = std::max(value, glyph.at(column, row).a);
            }
        }
}

// Draws the lines with their starts at `starts` and baselines at `baselines` (picture
// pixels).
bool draw(Pens& pens, const std::vector<LaidLine>& lines, const std::vector<int>& starts,
          const std::vector<int>& baselines, Picture& picture, std::string& error) {
    const FontRecipe& look = pens.look;
    int width = picture.width();
    int height = picture.height();
    // One byte of coverage a pixel, starting at 0. The faces get a full picture instead, because
    // they carry colours.
    std::vector<uint8_t> body(static_cast<size_t>(width) * height);
    Picture faces(width, height);
    int bodyBase = pens.body.metrics().base;
    // The fill's base serves the accented letters as well, as the two looks differ only in their
    // colours.
    int faceBase = pens.fill.metrics().base;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = 0; j < lines[i].chars.size(); ++j) {
            const CaptionChar& c = lines[i].chars[j];
            const Glyph* shape = pens.body.get(c.code, error);
            const Glyph* face = (c.accent ? pens.accent : pens.fill).get(c.code, error);
            if (!shape || !face)
                return false;
            int pen = starts[i] + lines[i].pens[j];
            // A glyph's yoffset counts from the top of its line, so taking the base off the
            // baseline gives that top. The body and the faces each use their own base, which lets
            // their letters line up.
            drawCoverage(body, width, height, shape->picture, pen + shape->xoffset,
                         baselines[i] - bodyBase + shape->yoffset);
            // The outlined letter starts one outline width right of the pen.
            drawOver(faces, face->picture, pen + look.outline + face->xoffset,
                     baselines[i] - faceBase + face->yoffset);
        }
    }
    // Reads outside the picture count as no coverage, which the shadow needs since it looks up
    // shifted positions.
    auto coverage = [&](int x, int y) -> uint8_t {
        return x >= 0 && y >= 0 && x < width && y < height ? body[static_cast<size_t>(y) * width + x] : 0;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba pixel;
            // From the bottom up: shadow, outline, faces. The shadow at a pixel comes from the
            // body at the opposite shift: with a shadowX of 3, pixel 10 reads the coverage at 7.
            if (pens.hasShadow)
                pixel = compositeOver(pixel, look.shadowColour, coverage(x - look.shadowX, y - look.shadowY));
            // Without an outline the body is the plain letter itself, which the faces already
            // draw.
            if (look.outline > 0)
                pixel = compositeOver(pixel, look.outlineColour, coverage(x, y));
            pixel = compositeOver(pixel, faces.at(x, y), 255);
            picture.set(x, y, pixel);
        }
    return true;
}

// The ink's box with a transparent edge around it.
Picture cropped(const Picture& picture) {
    // The box is measured on the drawn pixels, where even the faintest alpha counts as ink. With
    // no ink the result is only the edge, a 2x2 picture.
    Box ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y).a > 0)
                ink.add(x, y, x + 1, y + 1);
    Picture result(ink.width() + 2 * kEdge, ink.height() + 2 * kEdge);
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            result.set(x + kEdge, y + kEdge, picture.at(ink.left + x, ink.top + y));
    return result;
}

std::string at(const std::string& name, int line) {
    return name + ":" + std::to_string(line) + ": ";
}

} // namespace

// The caption is reset first and filled step by step, so its contents count only when this returns
// true.
bool CaptionMaker::render(const std::string& recipeText, const std::string& name,
                          const std::vector<std::string>& fontDirs, Caption& caption, std::string& error) {
    caption = Caption{};
    Recipe recipe;
    CaptionRecipe style;
    if (!recipe.parse(recipeText, name) || !CaptionRecipe::read(recipe, style, error)) {
        // A syntax error is kept in the recipe, while an error from reading the caption is already
        // in the error string; asking ok tells which one applies.
        error = recipe.ok() ? error : recipe.error();
        return false;
    }
    caption.fontPath = findFontFile(style.look.fontFile, fontDirs);
    if (caption.fontPath.empty()) {
        error = name + ": font '" + style.look.fontFile + "' is not in " + describeFontDirs(fontDirs);
        return false;
    }
    Pens pens;
    if (!pens.open(caption.fontPath, style, error)) {
        error = name + ": " + error;
        return false;
    }

    // Leaves room for the transparent edge on both sides: a width of 200 allows 198 pixels of ink.
    int widest = style.width - 2 * kEdge;
    std::vector<LaidLine> lines;
    for (const CaptionParagraph& paragraph : style.paragraphs) {
        if (!wrap(pens, paragraph, widest, at(name, paragraph.line), lines, error)) {
            // A word that is too wide already carries the name and line; errors from the glyph
            // renderer may not, so the prefix is added only if it is missing.
            if (error.rfind(name, 0) != 0)
                error = at(name, paragraph.line) + error;
            return false;
        }
    }

    // Each line is aligned within the widest; the block is the ink of them all.
    int blockWidth = 0;
    for (const LaidLine& line : lines)
        blockWidth = std::max(blockWidth, line.box.width());
    // The distance between baselines, rounded to whole pixels: a spacing of 1.2 and a line height
    // of 41 give 49.2, so 49.
    int pitch = static_cast<int>(std::lround(style.lineSpacing * pens.fill.metrics().lineHeight));
    std::vector<int> starts;
    std::vector<int> baselines;
    Box block;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Box& box = lines[i].box;
        int space = blockWidth - box.width();
        // For a line of 60 in a block of 100 the space is 40, so its ink starts at 0, 20 or 40 for
        // left, centre or right.
        int left = style.align == CaptionAlign::Left    ? 0
                   : style.align == CaptionAlign::Right ? space
                                                        : space / 2;
        // Subtracting box.left aligns the ink and not the pen: ink that begins 2 right of the pen
        // gets a start of -2. An empty box has no usable left side, so it gets 0.
        starts.push_back(box.empty() ? 0 : left - box.left);
        baselines.push_back(static_cast<int>(i) * pitch);
        if (!box.empty())
            block.add(starts[i] + box.left, baselines[i] + box.top, starts[i] + box.right,
                      baselines[i] + box.bottom);
    }
    if (block.empty()) {
        error = name + ": the 'text' has nothing to draw";
        return false;
    }

    int pictureWidth = block.width() + 2 * kEdge;
    int pictureHeight = block.height() + 2 * kEdge;
    // Moves the block so that its ink starts just inside the edge: a left side of -3 gives 1 + 3 =
    // 4, and the ink lands at 1.
    int originX = kEdge - block.left;
    int originY = kEdge - block.top;
    if (!style.crop) {
        pictureWidth = style.width;
        pictureHeight = style.height;
        int space = style.width - block.width();
        // Right alignment keeps the edge free: with a width of 200 and a block of 150, the space
        // is 50, the ink starts at 49 and ends before pixel 199.
        originX = (style.align == CaptionAlign::Left    ? kEdge
                   : style.align == CaptionAlign::Right ? space - kEdge
                                                        : space / 2) -
                  block.left;
        originY = (style.height - block.height()) / 2 - block.top;
    }
    int needed = block.height() + 2 * kEdge;
    // A height of 0 sets no limit. The check counts the edge above and below, so a block 60 high
    // needs 62, and it comes before the picture is allocated.
    if (style.height > 0 && needed > style.height) {
        error = at(name, style.heightLine) + "the words take " + std::to_string(lines.size()) + " lines, " +
                std::to_string(needed) + " pixels, more than the 'height' of " + std::to_string(style.height);
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        starts[i] += originX;
        baselines[i] += originY;
    }
    caption.picture = Picture(pictureWidth, pictureHeight);
    if (!draw(pens, lines, starts, baselines, caption.picture, error)) {
        error = name + ": " + error;
        return false;
    }
    // The block was measured from the glyphs' whole pictures, which may have transparent borders;
    // cropping again trims to the pixels really drawn.
    if (style.crop)
        caption.picture = cropped(caption.picture);
    // Reports the lines as they were wrapped, including an empty string for each blank line.
    for (const LaidLine& line : lines)
        caption.lines.push_back(utf8(line.chars));
    return true;
}

bool CaptionMaker::make(const CaptionJob& job, std::string& error) {
    std::string text;
    if (!readFile(job.recipe, text, error))
        return false;
    Caption caption;
    // The recipe's path doubles as the name in render's messages. Nothing is saved unless
    // rendering succeeds.
    if (!render(text, job.recipe, job.fontDirs, caption, error) ||
        !caption.picture.savePNG(job.pngFile, error))
        return false;
    // Written last, as it names the font that render found and the picture that now exists.
    return job.depFile.empty() ||
           writeDepFile(job.depFile, job.pngFile, {job.recipe, caption.fontPath}, error);
}

} // namespace pipeline
