// The automatic pilot's judgement: from what is on the screen, the finger's movement for one
// frame. It tries a fan of short and long moves, scores where each leads over the next half
// second (a second for planes) against the bullets and planes coming and against where it
// would like to be (under an enemy's column, on an item), and takes the cheapest. Pure and
// deterministic: the same views give the same moves.
#pragma once

#include "battle/pilot/PilotView.h"

#include "kite/Vec2.h"

#include <vector>

class PilotBrain {
public:
    // Design units a finger moves in one frame at most.
    static constexpr float kMaxStep = 9;
    // A tried move lasts this many frames, or the long one (to get out from under a formation),
    // then the plane holds still.
    static constexpr int kMoveFrames = 8;
    static constexpr int kLongMoveFrames = 24;
    // Frames looked ahead for bullets, and for planes (larger and seen coming from further).
    static constexpr int kBulletHorizon = 30;
    static constexpr int kPlaneHorizon = 60;
    // An enemy bullet hits within this distance of the hero; the pilot keeps a margin beyond it.
    static constexpr float kHitRadius = 20;
    static constexpr float kHitMargin = 10;
    // Half the hero's ram box.
    static constexpr float kHeroHalfBox = 25;

    // Moving by `step` per frame for `frames` frames, then holding still.
    struct Move {
        kite::Vec2 step;
        int frames = kMoveFrames;
    };

    // The finger's movement for this frame (length at most `kMaxStep`).
    kite::Vec2 decide(const PilotView& view);
    // Where the pilot would go with nothing in the way: the nearest item, else below the
    // enemy whose column is nearest, else the middle of the lower screen.
    kite::Vec2 chooseGoal(const PilotView& view) const;
    // How dangerous `move` is against the bullets and planes in view, each extrapolated in a
    // straight line; 0 when nothing comes near.
    float danger(const PilotView& view, const Move& move);

private:
    // Keeps the bullets and planes that can come near within the horizon.
    void selectThreats(const PilotView& view);
    // The danger of `move` against the selected threats; counting stops once it reaches `limit`.
    float dangerOf(const PilotView& view, const Move& move, float limit) const;
    // The hero's place `frame` frames into `move`, kept on the screen.
    kite::Vec2 pathPoint(const PilotView& view, const Move& move, int frame) const;
    // Goal, turn, edges and danger; stops counting once it reaches `limit`.
    float cost(const PilotView& view, const Move& move, const kite::Vec2& goal, float limit) const;

    kite::Vec2 m_lastStep;
    // Scratch, reused every frame: the threats of the view being decided on.
    std::vector<const PilotView::Mover*> m_bullets;
    std::vector<const PilotView::Body*> m_planes;
};
