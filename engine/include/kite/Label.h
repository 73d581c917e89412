// A text label drawn with a bitmap font: one textured quad per glyph, so a label on one
// font page draws as one batch. Colour and opacity are the node's, tinting the glyphs.
#pragma once

#include "kite/BMFont.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace kite {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

struct TextLayoutResult;

// A glyph as laid out: `rect` in the label's space (design units, origin bottom-left),
// `source` in its page's pixels (origin top-left).
struct LabelGlyph {
    uint32_t codePoint = 0;
    Rect rect;
    Rect source;
    int page = 0;
    int line = 0;
};

class Label : public Node {
public:
    // Lines break at '\n' and, with `maxLineWidth` > 0, before a word (or a CJK
    // character) that would end past that width; a word wider than the line breaks
    // between its characters. nullptr, logged, when the font cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    Label();
    ~Label() override;
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                        int maxLineWidth);

    // False (logged) when the font cannot be loaded; the label keeps its old one.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return m_fontFile; }
    BMFont* getFont() const { return m_font.get(); }

    // UTF-8. The content size follows at once: the widest line by the line count times
    // the font's line height. Glyphs the font lacks are skipped (logged once per font).
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Lines are aligned within the widest line.
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return m_alignment; }
    // 0 turns wrapping off.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_maxLineWidth; }
    int getStringNumLines() const { return m_lineCount; }
    float getLineHeight() const { return m_font ? m_font->getLineHeight() : 0; }
    const std::vector<LabelGlyph>& getGlyphs() const { return m_glyphs; }

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    void updateLayout();

    RefPtr<BMFont> m_font;
    std::string m_fontFile;
    std::string m_text;
    TextHAlignment m_alignment = TextHAlignment::LEFT;
    float m_maxLineWidth = 0;
    std::vector<LabelGlyph> m_glyphs;
    // The last layout's work lists, kept so that a new text (a score) allocates nothing.
    std::unique_ptr<TextLayoutResult> m_layout;
    int m_lineCount = 0;
    BlendFunc m_blendFunc;
};

} // namespace kite
