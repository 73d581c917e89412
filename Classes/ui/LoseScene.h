// The lose screen, pushed over the battle on a still of it when the hero's last life is
// gone: revive (the battle goes on where it stood) or give up.
#pragma once

#include "kite/Scene.h"

namespace kite {
class Ref;
class Texture2D;
} // namespace kite

class LoseScene : public kite::Scene {
public:
    static LoseScene* create(kite::Texture2D* still);
    bool init(kite::Texture2D* still);

    void next(kite::Ref* sender);
    void back(kite::Ref* sender);

    static constexpr int kLayerTag = 10;

private:
    bool m_left = false;            // One of the two buttons has acted.
    kite::Node* m_banner = nullptr; // A child; owned by the scene graph.
};
