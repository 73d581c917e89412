// The reward dialog of a sign-in day: closes by itself after 5 s, or 0.2 s after its button.
#pragma once

#include "ui/DialogLayer.h"

class SignPopUp : public DialogLayer {
public:
    static constexpr float kShowSeconds = 5.0f;

    // `day` 1-8: the series' length after signing.
    static SignPopUp* create(const kite::Color4B& dim, int day);
    bool initWithColor(const kite::Color4B& dim, int day);
    void onBack(kite::Ref* sender);
    void removeShort(float dt);

private:
    bool m_closeArmed = false;
};
