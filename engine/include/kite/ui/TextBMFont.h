// A text widget drawn with a bitmap font (an AngelCode `.fnt` file). It takes the
// size of its text.
#pragma once

#include "kite/ui/Widget.h"

#include <string>

namespace kite::ui {

class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    // A font that cannot be loaded is logged; the widget then shows nothing.
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;
    bool init(const std::string& text, const std::string& fntFile);

    // False (logged) when the font cannot be loaded; the old one stays.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    // nullptr until a font is loaded.
    Node* getVirtualRenderer() override { return m_label.get(); }

protected:
    Size getContentAdaptSize() const override;
    void onSizeChanged() override;

private:
    RefPtr<Node> m_label;
    std::string m_text;
    std::string m_fntFile;
};

} // namespace kite::ui
