// The locked-mode hint: a framed message saying what opens the endless mode or the boss
// rush. The first touch anywhere closes it.
#pragma once

#include "ui/DialogLayer.h"

class HintLayer : public DialogLayer {
public:
    enum Kind { kEndless = 1, kBossRush = 2 };

    // `kind` 1 is the endless mode's hint; any other value the boss rush's.
    static HintLayer* create(const kite::Color4B& dim, int kind);
    bool init(const kite::Color4B& dim, int kind);

private:
    bool m_closeArmed = false; // Set once built; the first touch clears it and closes.
};
