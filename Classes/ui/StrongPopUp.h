// The upgrade pop-up of one kind: the next level's value and price, or "max" at the top;
// its button buys the next level.
#pragma once

#include "data/GameEnums.h"

#include "kite/Node.h"

namespace kite {
class Ref;
namespace ui {
class Button;
class TextBMFont;
} // namespace ui
} // namespace kite

class StrongScene;

class StrongPopUp : public kite::Node {
public:
    // `scene` owns the pop-up (it is its child) and outlives it.
    static StrongPopUp* create(StrongID id, int nextLevel, StrongScene* scene) {
        return kite::createAutoreleased<StrongPopUp>(id, nextLevel, scene);
    }
    bool init(StrongID id, int nextLevel, StrongScene* scene);
    void initUI(StrongID id, int nextLevel);
    void level(kite::Ref* sender);
    void updateText(float dt);

    StrongID getKind() const { return m_kind; }

private:
    StrongID m_kind = kStrongGold;
    int m_nextLevel = 1;
    StrongScene* m_scene = nullptr;
    // Children of the panel; owned by the scene graph.
    kite::ui::Button* m_levelButton = nullptr;
    kite::ui::TextBMFont* m_upText = nullptr;
    kite::ui::TextBMFont* m_goldText = nullptr;
    kite::Node* m_max = nullptr;
    kite::Node* m_next = nullptr;
    int m_ticks = 0;
};
