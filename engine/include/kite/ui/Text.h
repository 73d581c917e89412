// A text widget drawn with a plain label (a system font at a size). It takes the
// size of its text.
#pragma once

#include "kite/ui/Widget.h"

#include <string>

namespace kite::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    // The colour of the glyphs (the node's own colour still tints them).
    void setTextColor(const Color3B& color);
    const Color3B& getTextColor() const { return m_textColor; }

    Node* getVirtualRenderer() override { return m_label.get(); }

protected:
    Size getContentAdaptSize() const override;
    void onSizeChanged() override;

private:
    void textChanged();

    RefPtr<Node> m_label;
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 20;
    Color3B m_textColor;
};

} // namespace kite::ui
