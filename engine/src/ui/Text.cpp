// Text widgets: one plain label centred in the widget.
#include "kite/ui/Text.h"

#include "UiAssets.h"

namespace kite::ui {

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Text>(text, fontName, fontSize);
}

bool Text::init() {
    return init("", "", m_fontSize);
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init())
        return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_label = assets::createTextLabel(text, fontName, fontSize);
    // As a protected child the label is visited by Widget::draw and takes on the widget's
    // displayed colour and opacity.
    addProtectedChild(m_label.get());
    textChanged();
    return true;
}

void Text::setString(const std::string& text) {
    // Equal text returns early, so neither the label nor the widget's size is worked out again.
    if (text == m_text)
        return;
    m_text = text;
    assets::setTextLabelString(m_label.get(), text);
    textChanged();
}

void Text::setFontSize(float size) {
    m_fontSize = size;
    assets::setTextLabelFont(m_label.get(), m_fontName, size);
    textChanged();
}

void Text::setFontName(const std::string& name) {
    m_fontName = name;
    assets::setTextLabelFont(m_label.get(), name, m_fontSize);
    textChanged();
}

void Text::setTextColor(const Color3B& color) {
    m_textColor = color;
    m_label->setColor(color);
}

Size Text::getContentAdaptSize() const {
    return getDrawnSize(m_label.get());
}

// Text and font changes end here: a widget that adapts to its content takes the label's drawn
// size, one with a fixed size only has the label centred again.
void Text::textChanged() {
    adaptToContentSize();
}

// Reached through Widget::setContentSize and adaptToContentSize, so the label returns to the
// middle after a resize as well as after new text.
void Text::onSizeChanged() {
    centreLabel(m_label.get());
}

} // namespace kite::ui
