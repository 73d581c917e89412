// A 2D affine transform [a c tx; b d ty; 0 0 1] mapping node space to a parent's space.
#pragma once

#include "kite/Rect.h"
#include "kite/Vec2.h"

namespace kite {

struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // `*this` after `t`: apply(t.apply(p)).
    AffineTransform concat(const AffineTransform& t) const {
        return {a * t.a + c * t.b, b * t.a + d * t.b,        a * t.c + c * t.d,
                b * t.c + d * t.d, a * t.tx + c * t.ty + tx, b * t.tx + d * t.ty + ty};
    }
    AffineTransform inverse() const;

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

} // namespace kite
