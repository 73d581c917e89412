// The result of an endless run or a boss rush: the battle's figures, play again or back to
// the menu. A colour layer over the battle (or the screen pushed over it) that swallows
// every touch. `FinishLayer` and `FinishLayerInfi` differ in their file and figures.
#pragma once

#include "ui/DialogLayer.h"

#include <string>
#include <utility>
#include <vector>

namespace kite {
class Scene;
}

class ResultLayer : public DialogLayer {
public:
    void restart(kite::Ref* sender);
    void back(kite::Ref* sender);

protected:
    // Shows `file` with its labels (under "bg") set to the figures, binds the buttons and
    // saves the profile.
    bool initResult(const kite::Color4B& dim, const char* file,
                    const std::vector<std::pair<const char*, int>>& figures);
    // A new battle of this result's mode.
    virtual kite::Scene* createBattle() const = 0;

private:
    bool m_leaving = false;
};
