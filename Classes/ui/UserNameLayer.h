// The name dialog after a first endless run: a generated pilot name, re-drawn on demand,
// saved when accepted.
#pragma once

#include "ui/DialogLayer.h"

namespace kite {
namespace ui {
class TextBMFont;
}
} // namespace kite

class UserNameLayer : public DialogLayer {
public:
    static UserNameLayer* create(const kite::Color4B& dim);
    bool initWithColor(const kite::Color4B& dim);
    void onRandomName(kite::Ref* sender);
    void onOk(kite::Ref* sender);
    void showGuideMenu(float dt);

    kite::ui::TextBMFont* getNameText() const { return m_name; }

private:
    kite::ui::TextBMFont* m_name = nullptr; // Owned by the scene graph.
};
