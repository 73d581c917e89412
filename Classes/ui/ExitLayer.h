// The menu's exit dialog: keep playing, or save the profile and quit.
#pragma once

#include "ui/DialogLayer.h"

class ExitLayer : public DialogLayer {
public:
    static ExitLayer* create(const kite::Color4B& dim);
    bool init(const kite::Color4B& dim);

    void onBack(kite::Ref* sender);
    void onSure(kite::Ref* sender);
};
