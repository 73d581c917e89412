// The BMFont text format: one tag per line followed by key=value pairs, values quoted
// when they hold blanks.
#include "kite/BMFont.h"

#include "AssetPath.h"
#include "PlistFields.h"
#include "kite/Log.h"
#include "kite/TextureCache.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <unordered_map>

namespace kite {

namespace {

// Fonts by file name as given, each holding one reference; valid for one version of the
// file lookups.
struct FontCache {
    std::unordered_map<std::string, RefPtr<BMFont>> fonts;
    // The lookup version the entries were loaded under; a different one means a name may now
    // resolve to another file.
    unsigned long pathsVersion = 0;
};

// Empties the cache before handing it out when the lookup version has moved on, so load() never
// finds a font from older lookups. Clearing releases the cache's references, so code that keeps a
// font needs a reference of its own.
FontCache& fontCache() {
    static FontCache cache;
    if (cache.pathsVersion != FileUtils::getFullPathsVersion()) {
        cache.fonts.clear();
        cache.pathsVersion = FileUtils::getFullPathsVersion();
    }
    return cache;
}

// Whether the texture cache still holds the font's pages (a purged cache loads them anew).
bool pagesStillCached(const BMFont& font) {
    TextureCache* textures = TextureCache::getInstance();
    for (size_t page = 0; page < font.getPageCount(); ++page) {
        Texture2D* texture = font.getPageTexture(page);
        if (!texture || !textures->holdsTexture(texture))
            return false;
    }
    return true;
}

// The last Unicode code point, 1114111. It lies below 2^24, so the floats LineFields parses into
// hold each id up to it exactly.
constexpr uint32_t kMaxCodePoint = 0x10ffff;
// Bounds page ids to 0..255, so a damaged id cannot make parseLine grow the page list to a huge
// length.
constexpr int kMaxPages = 256;

// For example, the line: char id=65 x=2 becomes the tag "char" with "65" under id and "2" under x.
// Values stay text until LineFields parses them, and a key repeated on the line keeps its last
// value.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Counts '\r' as blank because std::getline cuts only at '\n'; with CRLF line ends it would
// otherwise stick to the line's last value.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into its tag and key=value pairs; false on an unterminated quote.
bool tokenize(const std::string& line, FntLine& out) {
    size_t i = 0, n = line.size();
    auto skipBlanks = [&]() {
        while (i < n && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    while (i < n && !isBlank(line[i]))
        out.tag += line[i++];
    // Each pass consumes at least one character, of a key or the '=', so the loop ends on any
    // input.
    while (true) {
        skipBlanks();
        if (i >= n)
            return true;
        std::string key, value;
        while (i < n && !isBlank(line[i]) && line[i] != '=')
            key += line[i++];
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                // The value runs to the next quote, blanks included; there is no escape for a
                // quote inside it.
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos)
                    return false;
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                while (i < n && !isBlank(line[i]))
                    value += line[i++];
            }
        }
        out.values[key] = value;
    }
}

// Required numeric fields of one line; the first problem is kept.
class LineFields {
public:
    // Keeps a reference to the line, so the FntLine has to outlive this object; parseLine declares
    // the line first.
    LineFields(const FntLine& line, std::string context) : m_line(line), m_context(std::move(context)) {}

    // On failure records the problem and returns 0, so a caller can read several fields in a row
    // and test ok() once before using them.
    float number(const char* key) {
        auto it = m_line.values.find(key);
        if (it == m_line.values.end()) {
            fail(std::string("missing key '") + key + "'");
            return 0;
        }
        return parse(key, it->second);
    }
    // The fallback covers an absent key only; one that is present but malformed still fails.
    float number(const char* key, float fallback) {
        return m_line.values.count(key) ? number(key) : fallback;
    }
    // A whole number in [low, high].
    long whole(const char* key, long low, long high) {
        // The value counts only while ok() holds, as a failed read gives a placeholder 0. With the
        // range 0..255, 3 passes, 2.5 fails the floor test and 256 the upper bound.
        float value = number(key);
        if (ok() && (value != std::floor(value) || value < low || value > high))
            fail(std::string("key '") + key + "' is not a whole number in " + std::to_string(low) + ".." +
                 std::to_string(high));
        return ok() ? static_cast<long>(value) : 0;
    }
    long whole(const char* key, long low, long high, long fallback) {
        return m_line.values.count(key) ? whole(key, low, high) : fallback;
    }
    std::string text(const char* key) {
        auto it = m_line.values.find(key);
        if (it == m_line.values.end()) {
            fail(std::string("missing key '") + key + "'");
            return std::string();
        }
        return it->second;
    }
    void fail(const std::string& message) {
        if (m_error.empty())
            m_error = m_context + ": " + message;
    }
    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

private:
    float parse(const char* key, const std::string& text) {
        double value = 0;
        if (!parseNumber(text, value) || std::fabs(value) > 1e9) {
            fail(std::string("key '") + key + "' is not a number ('" + text + "')");
            return 0;
        }
        return static_cast<float>(value);
    }

    const FntLine& m_line;
    std::string m_context;
    std::string m_error;
};

// Puts the first code point in the high 32 bits, so the order of a pair matters: 65 then 86 gives
// 0x4100000056, the reverse 0x5600000041. The cast comes before the shift because shifting a
// 32-bit value by 32 is undefined.
uint64_t kerningKey(uint32_t first, uint32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
}

} // namespace

BMFont* BMFont::create(const std::string& fntFile) {
    FileResult<BMFont*> result = load(fntFile);
    if (!result.ok())
        log("%s", result.error.c_str());
    return result.value;
}

void BMFont::purgeCache() {
    fontCache().fonts.clear();
}

// Returns the cached font while its pages are still held, otherwise parses the file and loads its
// textures. The result is borrowed: the cache owns the reference, so a caller keeping the font
// past a purge has to retain it. A failed load is not cached, so the next call tries again.
FileResult<BMFont*> BMFont::load(const std::string& fntFile) {
    FileResult<BMFont*> result;
    FontCache& cache = fontCache();
    auto found = cache.fonts.find(fntFile);
    if (found != cache.fonts.end() && pagesStillCached(*found->second)) {
        result.value = found->second.get();
        return result;
    }
    FileResult<std::string> text = FileUtils::getInstance()->readString(fntFile);
    if (!text.ok()) {
        result.error = "BMFont: " + text.error;
        return result;
    }
    auto* font = new BMFont();
    std::string error;
    // The order matters: loadPages works from the page names that initWithText collects. Nothing
    // else holds the font yet, so a failure can delete it directly.
    if (!font->initWithText(text.value, fntFile, error) || !font->loadPages(error)) {
        delete font;
        result.error = error;
        return result;
    }
    cache.fonts[fntFile] = font;
    font->release(); // The cache holds it now.
    result.value = font;
    return result;
}

bool BMFont::initWithText(const std::string& text, const std::string& fntFile, std::string& error) {
    // Set first, since parseLine names the file in its errors and loadPages resolves the pages
    // against it.
    m_file = fntFile;
    if (text.compare(0, 3, "BMF") == 0) {
        error = "BMFont: '" + fntFile + "' is a binary font; only the text format is read";
        return false;
    }
    if (text.compare(0, 1, "<") == 0) {
        error = "BMFont: '" + fntFile + "' is an XML font; only the text format is read";
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (!parseLine(line, number, error))
            return false;
    std::string context = "BMFont: '" + fntFile + "'";
    if (!m_hasCommon) {
        error = context + ": missing the 'common' line (lineHeight, base)";
        return false;
    }
    if (m_pageFiles.empty()) {
        error = context + ": names no page";
        return false;
    }
    // Page lines may come in any order, so a gap shows only after the last line: pages 0 and 2
    // alone leave an empty name at 1.
    for (size_t page = 0; page < m_pageFiles.size(); ++page) {
        if (m_pageFiles[page].empty()) {
            error = context + ": page " + std::to_string(page) + " is missing";
            return false;
        }
    }
    // Checked after all lines for the same reason: a char line may stand before the line of its
    // page.
    for (const auto& entry : m_glyphs) {
        if (static_cast<size_t>(entry.second.page) >= m_pageFiles.size()) {
            error = context + ": char " + std::to_string(entry.first) + " is on page " +
                    std::to_string(entry.second.page) + ", which the font does not name";
            return false;
        }
    }
    return true;
}

bool BMFont::parseLine(const std::string& line, int lineNumber, std::string& error) {
    FntLine parsed;
    std::string context = "BMFont: '" + m_file + "' line " + std::to_string(lineNumber);
    if (!tokenize(line, parsed)) {
        error = context + ": unterminated quote";
        return false;
    }
    LineFields fields(parsed, context + " (" + parsed.tag + ")");
    if (parsed.tag == "common") {
        m_lineHeight = fields.number("lineHeight");
        m_base = fields.number("base");
        m_hasCommon = true;
        if (fields.ok() && m_lineHeight <= 0)
            fields.fail("key 'lineHeight' is not positive");
    } else if (parsed.tag == "page") {
        long id = fields.whole("id", 0, kMaxPages - 1);
        std::string file = fields.text("file");
        if (fields.ok() && file.empty())
            fields.fail("key 'file' is empty");
        if (fields.ok()) {
            // Grows the list to reach the id, with empty names for pages not seen yet; id 2 on an
            // empty list makes three entries.
            if (m_pageFiles.size() <= static_cast<size_t>(id))
                m_pageFiles.resize(static_cast<size_t>(id) + 1);
            if (!m_pageFiles[static_cast<size_t>(id)].empty())
                fields.fail("page " + std::to_string(id) + " is named twice");
            m_pageFiles[static_cast<size_t>(id)] = file;
        }
    } else if (parsed.tag == "char") {
        BMFontGlyph glyph;
        long id = fields.whole("id", 0, kMaxCodePoint);
        glyph.x = fields.number("x");
        glyph.y = fields.number("y");
        glyph.width = fields.number("width");
        glyph.height = fields.number("height");
        glyph.xoffset = fields.number("xoffset");
        glyph.yoffset = fields.number("yoffset");
        glyph.xadvance = fields.number("xadvance");
        glyph.page = static_cast<int>(fields.whole("page", 0, kMaxPages - 1, 0));
        if (fields.ok() && (glyph.width < 0 || glyph.height < 0))
            fields.fail("a negative 'width' or 'height'");
        if (fields.ok())
            m_glyphs[static_cast<uint32_t>(id)] = glyph;
    } else if (parsed.tag == "kerning") {
        long first = fields.whole("first", 0, kMaxCodePoint);
        long second = fields.whole("second", 0, kMaxCodePoint);
        float amount = fields.number("amount");
        if (fields.ok())
            m_kernings[kerningKey(static_cast<uint32_t>(first), static_cast<uint32_t>(second))] = amount;
    }
    // Other tags (info, chars, kernings) carry nothing the layout needs.
    if (!fields.ok()) {
        error = fields.error();
        return false;
    }
    return true;
}

// Fills m_pages in id order, so a glyph's page number is its index there. A failure drops the
// pages loaded so far.
bool BMFont::loadPages(std::string& error) {
    m_pages.clear();
    for (size_t page = 0; page < m_pageFiles.size(); ++page) {
        std::string path = AssetPath::besideFile(m_file, m_pageFiles[page]);
        FileResult<Texture2D*> texture = TextureCache::getInstance()->loadImage(path);
        if (!texture.ok()) {
            error = "BMFont: '" + m_file + "' page " + std::to_string(page) + ": " + texture.error;
            m_pages.clear();
            return false;
        }
        m_pages.emplace_back(texture.value);
    }
    return true;
}

// The pointer leads into the font's own table, so it is good only while the font lives; null for
// an unknown code point.
const BMFontGlyph* BMFont::getGlyph(uint32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

float BMFont::getKerning(uint32_t first, uint32_t second) const {
    auto it = m_kernings.find(kerningKey(first, second));
    return it == m_kernings.end() ? 0 : it->second;
}

Texture2D* BMFont::getPageTexture(size_t page) const {
    return page < m_pages.size() ? m_pages[page].get() : nullptr;
}

void BMFont::reportMissingGlyph(uint32_t codePoint) const {
    // The insert doubles as the test: it reports false for a code point already in the set, so
    // each is logged once per font.
    if (!m_reportedMissing.insert(codePoint).second)
        return;
    char name[16];
    // Four digits are a minimum: 0x41 gives U+0041 and 0x1f600 gives U+1F600.
    std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(codePoint));
    log("BMFont: '%s' has no glyph for %s", m_file.c_str(), name);
}

} // namespace kite
