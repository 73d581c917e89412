// The pause screen, pushed over a battle on a still of it: continue (after a countdown)
// or leave. Leaving ends the battle: the campaign goes to the hero selection, the endless
// mode shows its result, the boss rush returns to the menu.
#pragma once

#include "kite/Scene.h"

namespace kite {
class Ref;
class Texture2D;
} // namespace kite

class PauseScene : public kite::Scene {
public:
    static PauseScene* create(kite::Texture2D* still);
    bool init(kite::Texture2D* still);

    void resume(kite::Ref* sender);
    void back(kite::Ref* sender);
    // The countdown's end: back to the battle.
    void changeStage();

    static constexpr int kLayerTag = 5;

private:
    bool m_resuming = false;
};
