// The loading scene before every campaign battle: 4.5 s of loading art, a random hint
// and the intro figure, then the battle of the level the game data keeps.
#pragma once

#include "kite/Layer.h"

namespace kite {
class Scene;
class Sprite;
} // namespace kite

class LoadScene : public kite::Layer {
public:
    static kite::Scene* createScene();
    static LoadScene* create() { return kite::createAutoreleased<LoadScene>(); }
    bool init() override;
    void update(float dt) override;
    void storyStart();

    // 1-8, from a uniform draw `x` in [0, 1).
    static int hintNumberFor(float x);
    int getHintNumber() const { return m_hintNumber; }
    float getElapsed() const { return m_elapsed; }

private:
    float m_elapsed = 0;
    int m_hintNumber = 1;
    // Owned by the scene graph for the layer's life.
    kite::Node* m_bar = nullptr;
    kite::Sprite* m_hint = nullptr;
    bool m_leaving = false;
};
