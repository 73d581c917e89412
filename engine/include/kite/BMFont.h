// A bitmap font in the AngelCode BMFont text format (`.fnt`): line metrics, glyphs by
// code point, kerning pairs, and the page pictures (through the TextureCache). The
// accepted subset is in docs/assets.md.
#pragma once

#include "kite/FileUtils.h"
#include "kite/Ref.h"
#include "kite/RefPtr.h"
#include "kite/Texture2D.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kite {

// In the page's pixels: `x`, `y` from the page's top-left; offsets from the pen
// position on the line's top edge, y down.
struct BMFontGlyph {
    float x = 0, y = 0, width = 0, height = 0;
    float xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

class BMFont : public Ref {
public:
    // Reads the file and loads its pages. nullptr after logging the error (file, line,
    // key) when either fails. A file is read once: later calls share the font (a label
    // made in play parses nothing), until the search paths change or `purgeCache`.
    static BMFont* create(const std::string& fntFile);
    // As `create`, but the error is returned unlogged.
    static FileResult<BMFont*> load(const std::string& fntFile);
    static void purgeCache();
    // Parses `text` (the content of `fntFile`, which errors name). Pages are named but
    // not loaded.
    bool initWithText(const std::string& text, const std::string& fntFile, std::string& error);
    // Loads the page pictures, each relative to the `.fnt` file's folder.
    bool loadPages(std::string& error);

    const std::string& getFile() const { return m_file; }
    float getLineHeight() const { return m_lineHeight; }
    // From the line's top edge down to the baseline.
    float getBase() const { return m_base; }
    // nullptr when the font has no glyph for it.
    const BMFontGlyph* getGlyph(uint32_t codePoint) const;
    // The pen adjustment between two neighbouring code points; 0 for most pairs.
    float getKerning(uint32_t first, uint32_t second) const;
    size_t getPageCount() const { return m_pageFiles.size(); }
    const std::string& getPageFile(size_t page) const { return m_pageFiles.at(page); }
    // nullptr until `loadPages`.
    Texture2D* getPageTexture(size_t page) const;
    size_t getGlyphCount() const { return m_glyphs.size(); }

    // Logs the first time a text asks for a glyph the font lacks.
    void reportMissingGlyph(uint32_t codePoint) const;

private:
    bool parseLine(const std::string& line, int lineNumber, std::string& error);

    std::string m_file;
    float m_lineHeight = 0;
    float m_base = 0;
    bool m_hasCommon = false;
    std::vector<std::string> m_pageFiles;
    std::vector<RefPtr<Texture2D>> m_pages;
    std::unordered_map<uint32_t, BMFontGlyph> m_glyphs;
    std::unordered_map<uint64_t, float> m_kernings;
    mutable std::set<uint32_t> m_reportedMissing;
};

} // namespace kite
