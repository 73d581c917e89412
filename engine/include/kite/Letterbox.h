// Where a window shows the game. The game's width is fixed and its height follows the frame,
// which suits phones held upright; a desktop window can be any shape, and a wide one would
// leave the game a strip of its height. So a window wider than the design's shape shows the
// game in a centred column of that shape, bars on both sides, and the whole design height.
// Once the game has laid itself out for a frame, the window keeps that frame's shape as it
// changes size: a taller window adds bars above and below instead of height nothing is drawn in.
#pragma once

#include "kite/Rect.h"
#include "kite/Size.h"

namespace kite {

// The frame inside a drawable of `drawable` pixels, in whole pixels from its bottom-left
// corner: all of it where it is at most as wide, for its height, as `design`.
Rect letterboxFrame(const Size& drawable, const Size& design);

// The largest frame of the shape of `shape` inside `drawable`, centred, in whole pixels from
// its bottom-left corner: a column between side bars in a wider drawable, a band between bars
// above and below in a taller one. Rounding never cuts into the shape: the frame shows at
// least all of it, at most a pixel more. The whole drawable when `shape` has no area.
Rect keepShapeFrame(const Size& drawable, const Size& shape);

} // namespace kite
