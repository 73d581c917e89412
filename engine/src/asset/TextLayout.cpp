// Greedy line breaking: a line takes characters while its pen width stays within the
// limit, then breaks at the last space or CJK boundary, else inside the word.
#include "TextLayout.h"

#include <algorithm>

namespace kite {

namespace {

// Turns UTF-8 text into glyph rectangles ready to draw. The text is decoded to code points, cut
// into lines, measured, and then placed glyph by glyph against the widest line. Lines are index
// ranges into the decoded list, so that list must stay unchanged from line breaking until the last
// glyph is placed. Measuring and placing walk a line by the same rules for missing glyphs, kerning
// and advance; a change to one loop has to be made in the other, or alignment drifts.
constexpr uint32_t kReplacement = 0xfffd;

using Range = TextLayoutLine;

bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

// Scripts written without spaces may break between any two characters.
bool isCjk(uint32_t c) {
    // The ranges include full-width punctuation, so a line may also break directly before or after
    // such a mark.
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

// Holds references only, so the font and the code points must outlive it. Nothing is cached: each
// call walks its range again from the start.
class Measurer {
public:
    Measurer(const BMFont& font, const std::vector<uint32_t>& text) : m_font(font), m_text(text) {}

    // The pen position after the characters of [begin, end).
    float width(size_t begin, size_t end) const {
        float pen = 0;
        uint32_t previous = 0;
        bool hasPrevious = false;
        for (size_t i = begin; i < end; ++i) {
            const BMFontGlyph* glyph = m_font.getGlyph(m_text[i]);
            if (!glyph)
                continue;
            // A character without a glyph leaves `previous` alone, so kerning applies between the
            // two drawn characters on either side of it.
            if (hasPrevious)
                pen += m_font.getKerning(previous, m_text[i]);
            pen += glyph->xadvance;
            previous = m_text[i];
            hasPrevious = true;
        }
        return pen;
    }

private:
    const BMFont& m_font;
    const std::vector<uint32_t>& m_text;
};

// Where a line that cannot hold character `overflow` ends: before the last space or
// CJK boundary after `begin`, else before `overflow` itself.
size_t breakBefore(const std::vector<uint32_t>& text, size_t begin, size_t overflow) {
    // The search starts at `overflow` itself, so a CJK character that does not fit moves whole to
    // the next line. In "ab cd" with `overflow` at 4, positions 4 and 3 offer no break and the
    // space at 2 is returned. Stopping above `begin` keeps the result from being an empty step.
    for (size_t k = overflow; k > begin; --k)
        if (isSpace(text[k]) || isCjk(text[k]) || isCjk(text[k - 1]))
            return k;
    return overflow;
}

void wrapParagraph(const std::vector<uint32_t>& text, Range paragraph, float maxWidth,
                   const Measurer& measure, std::vector<Range>& lines) {
    size_t begin = paragraph.begin;
    while (true) {
        // A limit of zero or less turns wrapping off; the paragraph stays one line whatever its
        // width.
        if (maxWidth <= 0) {
            lines.push_back({begin, paragraph.end});
            return;
        }
        // The first character is accepted even when it is wider than the limit. Without that, `i`
        // could stay at `begin` and the outer loop would not advance.
        size_t i = begin;
        // A space may hang past the limit; the line breaks at it afterwards.
        while (i < paragraph.end &&
               (i == begin || isSpace(text[i]) || measure.width(begin, i + 1) <= maxWidth))
            ++i;
        // The rest fits. An empty paragraph also ends here and yields an empty range, which is how
        // blank lines keep their height. Trailing spaces stay in the range and count towards its
        // width.
        if (i == paragraph.end) {
            lines.push_back({begin, paragraph.end});
            return;
        }
        size_t end = breakBefore(text, begin, i);
        // Spaces before the break are left out of the line, so they do not shift centred or
        // right-aligned text.
        size_t trimmed = end;
        while (trimmed > begin && isSpace(text[trimmed - 1]))
            --trimmed;
        lines.push_back({begin, trimmed});
        begin = end;
        // Spaces at the break belong to neither line; the next one starts at a visible character.
        while (begin < paragraph.end && isSpace(text[begin]))
            ++begin;
        if (begin == paragraph.end)
            return;
    }
}

void breakLines(const std::vector<uint32_t>& text, float maxWidth, const Measurer& measure,
                std::vector<Range>& lines) {
    size_t start = 0;
    // The loop runs one step past the last character to close the final paragraph, which has no
    // newline after it. "a\n" therefore gives two lines, [0, 1) and the empty [2, 2), and even
    // empty input gives one.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            wrapParagraph(text, {start, i}, maxWidth, measure, lines);
            start = i + 1;
        }
    }
}

// The box is as wide as the widest line, not the wrapping limit. With a box of 100 and a line of
// 60, the line starts at 20 when centred and at 40 when right-aligned.
float alignmentOffset(TextHAlignment alignment, float boxWidth, float lineWidth) {
    switch (alignment) {
    case TextHAlignment::CENTER:
        return (boxWidth - lineWidth) / 2;
    case TextHAlignment::RIGHT:
        return boxWidth - lineWidth;
    case TextHAlignment::LEFT:
        break;
    }
    return 0;
}

} // namespace

std::vector<uint32_t> TextLayout::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    decodeUtf8(text, out);
    return out;
}

void TextLayout::decodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    // Each code point uses at least one byte, so the byte count is enough room for all of them.
    out.reserve(text.size());
    size_t i = 0, n = text.size();
    while (i < n) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes. A continuation byte in
        // lead position, or 0xf8 and above, gives -1.
        int extra = byte < 0x80           ? 0
                    : (byte >> 5) == 0x6  ? 1
                    : (byte >> 4) == 0xe  ? 2
                    : (byte >> 3) == 0x1e ? 3
                                          : -1;
        // The bound is tested before any continuation byte is read. A sequence cut off by the end
        // of the text gives one replacement per remaining byte, as only one byte is consumed here.
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= n)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three extra
        // bytes. For E2 82 AC the code goes from 0x2 to 0x82 to 0x20AC.
        uint32_t code = extra == 0 ? byte : byte & (0x3f >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xc0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3f);
        }
        // Only the lead byte is skipped, so a good character that follows a broken sequence is
        // still decoded.
        if (!valid || code > 0x10ffff) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
}

TextLayoutResult TextLayout::layout(const BMFont& font, const std::string& text, TextHAlignment alignment,
                                    float maxLineWidth) {
    TextLayoutResult result;
    layout(font, text, alignment, maxLineWidth, result);
    return result;
}

void TextLayout::layout(const BMFont& font, const std::string& text, TextHAlignment alignment,
                        float maxLineWidth, TextLayoutResult& result) {
    // Reset before the early return below, so that empty text reports no glyphs, no lines and a
    // zero size.
    result.glyphs.clear();
    result.size = Size();
    result.lineCount = 0;
    std::vector<uint32_t>& codes = result.codes;
    decodeUtf8(text, codes);
    // Line ends written as "\r\n" break like "\n".
    codes.erase(std::remove(codes.begin(), codes.end(), uint32_t('\r')), codes.end());
    if (codes.empty())
        return;
    // Missing glyphs are reported in this one pass; measuring and placing skip them silently.
    for (uint32_t code : codes)
        if (code != '\n' && !font.getGlyph(code))
            font.reportMissingGlyph(code);
    Measurer measure(font, codes);
    std::vector<Range>& lines = result.lines;
    lines.clear();
    breakLines(codes, maxLineWidth, measure, lines);
    std::vector<float>& widths = result.widths;
    widths.clear();
    for (const Range& line : lines)
        widths.push_back(measure.width(line.begin, line.end));
    float lineHeight = font.getLineHeight();
    result.lineCount = static_cast<int>(lines.size());
    // There is a width to take the maximum of, because non-empty text gives at least one line.
    result.size = Size(*std::max_element(widths.begin(), widths.end()), lineHeight * result.lineCount);
    for (size_t j = 0; j < lines.size(); ++j) {
        // Y grows upwards and the first line is at the top. Three lines of height 20 have their
        // tops at 60, 40 and 20.
        float top = result.size.height - lineHeight * static_cast<float>(j);
        float pen = alignmentOffset(alignment, result.size.width, widths[j]);
        uint32_t previous = 0;
        bool hasPrevious = false;
        for (size_t i = lines[j].begin; i < lines[j].end; ++i) {
            const BMFontGlyph* glyph = font.getGlyph(codes[i]);
            if (!glyph)
                continue;
            if (hasPrevious)
                pen += font.getKerning(previous, codes[i]);
            // A glyph without area, such as a typical space, adds no rectangle but still moves the
            // pen.
            if (glyph->width > 0 && glyph->height > 0) {
                LabelGlyph placed;
                placed.codePoint = codes[i];
                // `yoffset` runs down from the line's top while the rectangle starts at its lower
                // edge. With a top of 60, an offset of 4 and a height of 12, y is 44.
                placed.rect = Rect(pen + glyph->xoffset, top - glyph->yoffset - glyph->height, glyph->width,
                                   glyph->height);
                placed.source = Rect(glyph->x, glyph->y, glyph->width, glyph->height);
                placed.page = glyph->page;
                placed.line = static_cast<int>(j);
                result.glyphs.push_back(placed);
            }
            pen += glyph->xadvance;
            previous = codes[i];
            hasPrevious = true;
        }
    }
}

} // namespace kite
