// One `key=value` record per line; quoted strings for the face and the page file.
#include "BMFontWriter.h"

namespace pipeline {

namespace {

// Formats a finished font page as text in one pass: the info, common and page lines, then the
// characters and the kerning pairs. It computes no layout, so positions, page size and metrics
// must be filled in before write is called. The two count fields come from the sizes of the lists
// written below them, which keeps them in step.
std::string field(const char* key, long value) {
    return std::string(key) + "=" + std::to_string(value);
}

std::string charLine(const PlacedGlyph& placed) {
    const Glyph& glyph = placed.glyph;
    // A glyph without pixels, such as a space, has no place on the page. Its x and y are written
    // as 0, while its xadvance is kept so that it still moves the pen.
    bool blank = glyph.picture.empty();
    return "char " + field("id", glyph.code) + " " + field("x", blank ? 0 : placed.x) + " " +
           field("y", blank ? 0 : placed.y) + " " + field("width", glyph.picture.width()) + " " +
           field("height", glyph.picture.height()) + " " + field("xoffset", glyph.xoffset) + " " +
           field("yoffset", glyph.yoffset) + " " + field("xadvance", glyph.xadvance) + " page=0 chnl=15\n";
}

} // namespace

std::string BMFontWriter::write(const BMFontPage& font) {
    std::string out;
    out += "info face=\"" + font.metrics.face + "\" " + field("size", font.size) +
           " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" +
           std::to_string(font.spacing) + "," + std::to_string(font.spacing) + " " +
           field("outline", font.outline) + "\n";
    out += "common " + field("lineHeight", font.metrics.lineHeight) + " " + field("base", font.metrics.base) +
           " " + field("scaleW", font.pageWidth) + " " + field("scaleH", font.pageHeight) +
           " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    out += "page id=0 file=\"" + font.pageFile + "\"\n";
    out += "chars " + field("count", static_cast<long>(font.glyphs.size())) + "\n";
    for (const PlacedGlyph& placed : font.glyphs)
        out += charLine(placed);
    // A font without kerning pairs gets no kernings section at all, not even a count of 0.
    if (!font.kernings.empty()) {
        out += "kernings " + field("count", static_cast<long>(font.kernings.size())) + "\n";
        for (const KerningPair& pair : font.kernings)
            out += "kerning " + field("first", pair.first) + " " + field("second", pair.second) + " " +
                   field("amount", pair.amount) + "\n";
    }
    return out;
}

} // namespace pipeline
