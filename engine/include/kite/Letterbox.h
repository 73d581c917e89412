// Where a window shows the game. The game's width is fixed and its height follows the frame,
// which suits phones held upright; a desktop window can be any shape, and a wide one would
// leave the game a strip of its height. So a window wider than the design's shape shows the
// game in a centred column of that shape, bars on both sides, and the whole design height.
#pragma once

#include "kite/Rect.h"
#include "kite/Size.h"

namespace kite {

// The frame inside a drawable of `drawable` pixels, in whole pixels from its bottom-left
// corner: all of it where it is at most as wide, for its height, as `design`.
Rect letterboxFrame(const Size& drawable, const Size& design);

} // namespace kite
