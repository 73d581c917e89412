// The automatic pilot's judgement: from what is on the screen, the finger's movement for one
// frame. It tries a fan of short moves, scores where each leads over the next half second
// against the bullets and planes coming (extrapolated in straight lines) and against where it
// would like to be (under an enemy's column, on an item), and takes the cheapest. Pure and
// deterministic: the same views give the same moves.
#pragma once

#include "battle/PilotView.h"

#include "kite/Vec2.h"

class PilotBrain {
public:
    // Design units a finger moves in one frame at most.
    static constexpr float kMaxStep = 9;
    // A tried move lasts this many frames, then the plane holds still.
    static constexpr int kMoveFrames = 8;
    // Frames looked ahead.
    static constexpr int kHorizon = 30;
    // An enemy bullet hits within this distance of the hero; the pilot keeps a margin beyond it.
    static constexpr float kHitRadius = 20;
    static constexpr float kHitMargin = 10;
    // Half the hero's ram box.
    static constexpr float kHeroHalfBox = 25;

    // The finger's movement for this frame (length at most `kMaxStep`).
    kite::Vec2 decide(const PilotView& view);
    // Where the pilot would go with nothing in the way: the nearest item, else below the
    // enemy whose column is nearest, else the middle of the lower screen.
    kite::Vec2 chooseGoal(const PilotView& view) const;
    // How dangerous it is to move by `step` per frame for `kMoveFrames` frames and then hold;
    // 0 when nothing comes near.
    float danger(const PilotView& view, const kite::Vec2& step) const;

private:
    // The hero's place `frame` frames after starting the move `step`, kept on the screen.
    kite::Vec2 pathPoint(const PilotView& view, const kite::Vec2& step, int frame) const;
    float cost(const PilotView& view, const kite::Vec2& step, const kite::Vec2& goal) const;

    kite::Vec2 m_lastStep;
};
