// The tutorial overlay: the screen darkened but for a spotlight hole around one control,
// a hint in a frame and a pointing finger. A touch in the hole advances the tutorial and
// (for most steps) goes on to the control beneath; a touch elsewhere is swallowed. Inside
// a battle the overlay is a scene of its own over a still of the battle.
#pragma once

#include "kite/Layer.h"
#include "kite/Rect.h"
#include "kite/Sprite.h"
#include "kite/Vec2.h"

namespace kite {
class Node;
class Scene;
class Sprite;
class Texture2D;
class Touch;
class Event;
} // namespace kite

class GuideLayer : public kite::Layer {
public:
    static constexpr float kOpeningSeconds = 0.8f;

    // `background`: the battle's still (steps 5 to 8) or nullptr; `target` in world coordinates.
    static GuideLayer* create(kite::Texture2D* background, int step, const kite::Vec2& target);
    static kite::Scene* createScene(kite::Texture2D* background, int step, const kite::Vec2& target);
    bool init(kite::Texture2D* background, int step, const kite::Vec2& target);
    void initGuideInfo();
    void update(float dt) override;
    void showGuideInfo(float dt);
    bool onTouchBegan(kite::Touch* touch, kite::Event* event);

    int getStep() const { return m_step; }
    // The spotlight has closed on its target and the hint is showing.
    bool isOpen() const { return m_clock > kOpeningSeconds; }
    kite::Vec2 getHoleCentre() const { return m_holeCentre; }
    // The area a touch must hit, in world coordinates.
    kite::Rect getTouchArea() const;
    kite::Node* getHole() const { return m_hole; }
    kite::Node* getHintFrame() const { return m_frame; }
    kite::Node* getFinger() const { return m_finger; }
    kite::Node* getHintContainer() const { return m_container; }

private:
    // Steps played inside the battle, as a scene over its still.
    static bool isBattleStep(int step) { return step >= 5 && step <= 8; }
    void leaveBattleOverlay();

    int m_step = 0;
    kite::Vec2 m_target;
    kite::Vec2 m_holeCentre;
    kite::Size m_touchSize;
    kite::Vec2 m_finalScale; // The hole picture's scale at the end of the opening.
    kite::Vec2 m_startScale;
    kite::Vec2 m_shrinkRate; // Scale units per second.
    float m_clock = 0;
    bool m_acted = false; // A touch has advanced this step; the overlay does nothing more.
    // Children of the overlay; owned by the scene graph.
    kite::Node* m_hole = nullptr;
    kite::Node* m_mask = nullptr;
    kite::Sprite* m_container = nullptr;
    kite::Node* m_frame = nullptr;
    kite::Node* m_finger = nullptr;
};
