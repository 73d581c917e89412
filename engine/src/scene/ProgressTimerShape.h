// The visible part of a progress timer as quads: a fan of triangles from the midpoint
// (radial) or one rectangle (bar), cut from the sprite's picture. Pure geometry: the
// timer's `draw` hands the result to the renderer.
#pragma once

#include "kite/ProgressTimer.h"
#include "kite/Renderer.h"

#include <cstddef>

namespace kite {

class ProgressTimerShape {
public:
    // A radial sweep crosses at most four corners: five triangles.
    static constexpr size_t kMaxQuads = 5;

    // Fills `out` with the quads of `timer` under `transform` and returns how many.
    // Radial: clockwise from 12 o'clock (counter-clockwise when reversed), the angle
    // measured in units of the sprite's size, so 25 % ends at the middle of the right
    // edge whatever the sprite's aspect. Bar: grows from the midpoint along the axes
    // the change rate names; the reverse flag does not apply.
    static size_t build(const ProgressTimer& timer, const AffineTransform& transform, Quad* out);

    // The sprite's quad in the timer's space: positions and texture coordinates that
    // interpolate the picture over the unit square.
    static Quad spriteQuad(const Sprite& sprite, const Size& contentSize);
};

} // namespace kite
