// The questions the hit tests ask of one list of bullets: which of them lie in a box, a disc
// or a band. A bullet is a point at its position. Every answer is the list positions of the
// bullets that match, in ascending order, so that the caller applies the hits in list order.
// The collision pass asks a `CollisionGrid`; any other implementation must answer the same.
#pragma once

#include "kite/Rect.h"
#include "kite/Vec2.h"
#include "kite/Vector.h"

#include <vector>

class Bullet;

class BulletQuery {
public:
    // The line a band runs along: `Horizontal` bands hold the bullets near a y, `Vertical` ones
    // the bullets near an x.
    enum class Band { Horizontal, Vertical };

    virtual ~BulletQuery() = default;

    // Takes `bullets` as they are now. The answers refer to this list and these positions until
    // the next call; the caller calls again after changing the list or moving a bullet.
    virtual void assign(const kite::Vector<Bullet*>& bullets) = 0;
    // The bullets `box` contains, edges included (`kite::Rect::containsPoint`).
    virtual void inBox(const kite::Rect& box, std::vector<int>& out) = 0;
    // The bullets whose squared distance from `centre` is below `radiusSquared`.
    virtual void inDisc(const kite::Vec2& centre, float radiusSquared, std::vector<int>& out) = 0;
    // The bullets strictly nearer than `halfWidth` to the line at `line` (a y for a horizontal
    // band, an x for a vertical one).
    virtual void inBand(Band band, float line, float halfWidth, std::vector<int>& out) = 0;
};
