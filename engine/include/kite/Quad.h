// The renderer's unit of drawing: four textured, coloured corners.
#pragma once

#include "kite/AffineTransform.h"
#include "kite/Color.h"
#include "kite/Vec2.h"

namespace kite {

// One vertex of a quad, already in world space (design units).
struct QuadVertex {
    Vec2 position;
    float u = 0, v = 0; // Texture coordinates, (0, 0) at the texture's top-left.
    Color4B color;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right. A quad is drawn
// as the triangles (BL, BR, TL) and (TL, BR, TR), so a triangle is a quad whose last
// two corners are equal.
struct Quad {
    QuadVertex corners[4];
};

// `local` (node space) placed under `transform` and tinted `color`, into `quad`.
inline void placeQuad(const Quad& local, const AffineTransform& transform, const Color4B& color, Quad& quad) {
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& from = local.corners[i];
        QuadVertex& to = quad.corners[i];
        to.position = transform.apply(from.position);
        to.u = from.u;
        to.v = from.v;
        to.color = color;
    }
}

} // namespace kite
