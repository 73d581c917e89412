// The daily sign-in calendar over the menu: the series' days with a stamp on each day
// signed, and the sign button while today's sign-in is due. Signing pays the day's gift
// and shows its dialog.
#pragma once

#include "ui/DialogLayer.h"

namespace kite {
namespace ui {
class Button;
}
} // namespace kite

class SignLayer : public DialogLayer {
public:
    static constexpr int kDays = 8;

    static SignLayer* create(const kite::Color4B& dim);
    bool initWithColor(const kite::Color4B& dim);
    void initSignInfo();
    void showGuide(float dt);
    void onSign(kite::Ref* sender);
    void onBack(kite::Ref* sender);
    void removeSelf(float dt) override;

    kite::ui::Button* getSignButton() const { return m_signButton; }

private:
    kite::Node* m_panel = nullptr; // "dakuang"; owned by the scene graph.
    kite::ui::Button* m_signButton = nullptr;
};
