// The automatic pilot: flies the hero of whatever scene is in front through the same touches a
// finger makes (one touch begun, then moved every frame), dodging enemy bullets and rams,
// chasing items and gold and staying under the enemies to hit them. It sees only what is on the
// screen: the positions of the enemy bullets, planes and bosses the collision registries list,
// and of the items and crystals in the collision manager's effect holder. It draws no random
// numbers, so a piloted battle replays like any other. Used by the hosts' `--autoplay` and by tests.
#pragma once

#include "battle/pilot/PilotBrain.h"
#include "battle/pilot/PilotView.h"

#include "kite/AffineTransform.h"
#include "kite/Ref.h"
#include "kite/Vec2.h"

#include <utility>
#include <vector>

namespace kite {
class EventDispatcher;
class Node;
class Scene;
} // namespace kite

class HeroPlane;

class Pilot : public kite::Ref {
public:
    // Apart from the mouse (0), touch-screen fingers (1 and up) and the keyboard's drag (99).
    static constexpr int kTouchId = 98;
    // The finger stays this share of the screen away from its edges; where a move would leave
    // that area it lets go and grips again in the middle (the relative drag sees no jump).
    static constexpr float kFingerMargin = 0.1f;
    // The second hand, for the HUD's bomb and shield buttons.
    static constexpr int kButtonTouchId = 97;
    // A bomb goes off when this many enemy bullets are within `kCrowdRadius` of the hero; the
    // shield goes up when the HP bar reads below `kShieldHpPercent` with `kShieldCrowd` close.
    static constexpr int kBombCrowd = 14;
    static constexpr float kCrowdRadius = 110;
    static constexpr float kShieldHpPercent = 40;
    static constexpr int kShieldCrowd = 4;
    // Frames between two presses of one button (its cool-down as a player learns it).
    static constexpr int kBombPause = 330;
    static constexpr int kShieldPause = 90;

    static Pilot* create();
    bool init() { return true; }
    ~Pilot() override;

    // From the next frame on, flies every frame, before the battle's own updates. Nothing happens
    // while the scene in front holds no hero.
    void engage();
    // Stops flying and lets go of the touch.
    void disengage();
    bool isEngaged() const { return m_engaged; }

    // One frame: looks at the scene in front, decides and drags. Lets go while that scene holds no
    // hero or its hero takes no touches (flying in, flying out, dead, the selection preview).
    void fly();

    // The last view, and what the hands have done so far.
    const PilotView& getView() const { return m_view; }
    bool isTouching() const { return m_touching; }
    int getTouchesBegun() const { return m_touchesBegun; }
    int getTouchMoves() const { return m_touchMoves; }
    int getBombsPressed() const { return m_bombsPressed; }
    int getShieldsPressed() const { return m_shieldsPressed; }

private:
    // Fills the view; false when `scene` (the one in front) has no hero that takes touches.
    bool look(kite::Scene* scene, HeroPlane*& hero);
    void lookAtBullets();
    void lookAtPlanes();
    void lookAtPickups();
    // `position` (in `parent`'s space) on the screen; the transform of the last parent is kept.
    kite::Vec2 onScreen(kite::Node* parent, const kite::Vec2& position);
    kite::Rect onScreen(kite::Node* parent, const kite::Rect& box);
    // Where `node` was one frame before, as seen now (frame-to-frame velocity).
    kite::Vec2 velocityOf(const kite::Node* node, const kite::Vec2& position);

    // Presses the HUD's bomb or shield button when a player would: a crowd of bullets close, or
    // low HP with bullets close. Reads only the HUD: its HP bar, its counters and buttons.
    void useButtons(kite::Scene* scene, kite::EventDispatcher& dispatcher);
    void press(kite::EventDispatcher& dispatcher, kite::Node* button);
    int bulletsNearHero(float radius) const;

    void drag(kite::EventDispatcher& dispatcher, const kite::Vec2& step);
    void grip(kite::EventDispatcher& dispatcher);
    void letGo();

    PilotBrain m_brain;
    PilotView m_view;
    // Positions seen in the previous frame (sorted by object, for lookup) and in this one. Kept
    // between frames so that their storage is reused.
    using Sighting = std::pair<const kite::Node*, kite::Vec2>;
    std::vector<Sighting> m_seen;
    std::vector<Sighting> m_seenNow;
    const kite::Node* m_lastParent = nullptr;
    kite::AffineTransform m_lastParentTransform;

    bool m_engaged = false;
    bool m_touching = false;
    kite::Vec2 m_finger;
    int m_touchesBegun = 0;
    int m_touchMoves = 0;
    int m_framesSinceBomb = kBombPause;
    int m_framesSinceShield = kShieldPause;
    int m_bombsPressed = 0;
    int m_shieldsPressed = 0;
};
