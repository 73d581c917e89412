// Bitmap-font labels: the layout is redone whenever the text, font, alignment or width
// changes, so the content size is always current.
#include "kite/Label.h"

#include "TextLayout.h"
#include "kite/Renderer.h"

namespace kite {

// Keeps a label's glyphs in step with its text. Each setter stores its value and calls
// updateLayout, which lays out the text, takes over the glyph list and sets the content size; draw
// then only maps those glyphs onto the font's page textures. Nothing is laid out or drawn without
// a font, so createWithBMFont deletes the label and returns null when the font fails to load.
Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth) {
    auto* label = new Label();
    if (label->initWithBMFont(fntFile, text, alignment, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

// Here, where the layout's type is complete.
Label::~Label() = default;

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                           int maxLineWidth) {
    // Stored directly, not through the setters: setBMFontFilePath then runs the one layout that
    // uses all three.
    m_text = text;
    m_alignment = alignment;
    m_maxLineWidth = static_cast<float>(maxLineWidth);
    return setBMFontFilePath(fntFile);
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    // The members change only once the load has succeeded, so a failed switch keeps the old font
    // and layout.
    BMFont* font = BMFont::create(fntFile);
    if (!font)
        return false;
    m_font = font;
    m_fontFile = fntFile;
    updateLayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateLayout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    updateLayout();
}

void Label::setMaxLineWidth(float width) {
    if (width == m_maxLineWidth)
        return;
    m_maxLineWidth = width;
    updateLayout();
}

void Label::updateLayout() {
    if (!m_font)
        return;
    if (!m_layout)
        m_layout = std::make_unique<TextLayoutResult>();
    TextLayout::layout(*m_font, m_text, m_alignment, m_maxLineWidth, *m_layout);
    // The old glyph list goes back to the layout, to be filled next time.
    m_glyphs.swap(m_layout->glyphs);
    m_lineCount = m_layout->lineCount;
    setContentSize(m_layout->size);
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!m_font)
        return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    for (const LabelGlyph& glyph : m_glyphs) {
        // Skipping a page without a size also keeps the divisions below from dividing by zero.
        Texture2D* page = m_font->getPageTexture(static_cast<size_t>(glyph.page));
        if (!page || page->getPixelsWide() <= 0 || page->getPixelsHigh() <= 0)
            continue;
        float tw = static_cast<float>(page->getPixelsWide());
        float th = static_cast<float>(page->getPixelsHigh());
        // From pixels to texture coordinates: a source at x 64, 32 wide, on a page 256 wide runs
        // from 0.25 to 0.375.
        float left = glyph.source.origin.x / tw, right = glyph.source.getMaxX() / tw;
        float top = glyph.source.origin.y / th, bottom = glyph.source.getMaxY() / th;
        Quad quad = makeQuad(transform, glyph.rect, color);
        // Corners: bottom-left, bottom-right, top-left, top-right.
        const float us[4] = {left, right, left, right};
        // Source rows count downward from the top, so the bottom corners get the larger v.
        const float vs[4] = {bottom, bottom, top, top};
        for (int i = 0; i < 4; ++i) {
            quad.corners[i].u = us[i];
            quad.corners[i].v = vs[i];
        }
        renderer->addQuad(quad, page, m_blendFunc, m_globalZOrder);
    }
}

} // namespace kite
