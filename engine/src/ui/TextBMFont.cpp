// Bitmap-font text widgets: one label centred in the widget, made when the font loads.
#include "kite/ui/TextBMFont.h"

#include "UiAssets.h"

#include "kite/Log.h"

namespace kite::ui {

TextBMFont* TextBMFont::create() {
    return createAutoreleased<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return createAutoreleased<TextBMFont>(text, fntFile);
}

bool TextBMFont::init() {
    return Widget::init();
}

bool TextBMFont::init(const std::string& text, const std::string& fntFile) {
    if (!init())
        return false;
    m_text = text;
    // The result is not passed on: a font that fails to load leaves init successful, with the text
    // already stored for a later setFntFile to use.
    setFntFile(fntFile);
    return true;
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    std::string error;
    Node* label = assets::createBMFontLabel(fntFile, m_text, error);
    if (!label) {
        kite::log("TextBMFont '%s': cannot load font '%s': %s", getName().c_str(), fntFile.c_str(),
                  error.c_str());
        return false;
    }
    // The old label goes only once the new one exists, so a failed load keeps the previous font on
    // show.
    if (m_label)
        removeProtectedChild(m_label.get());
    m_label = label;
    m_fntFile = fntFile;
    addProtectedChild(label);
    adaptToContentSize();
    return true;
}

void TextBMFont::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    // With no label yet the text is just remembered; setFntFile hands m_text to the label it
    // creates.
    if (!m_label)
        return;
    assets::setBMFontLabelString(m_label.get(), text);
    adaptToContentSize();
}

// getDrawnSize answers zero for a null label, so this may be called before a font has loaded.
Size TextBMFont::getContentAdaptSize() const {
    return getDrawnSize(m_label.get());
}

void TextBMFont::onSizeChanged() {
    centreLabel(m_label.get());
}

} // namespace kite::ui
