// Progress timer geometry: points of the unit square mapped through the sprite's quad.
#include "scene/ProgressTimerShape.h"

#include "kite/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kite {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A point of the unit square (0..1 across the picture, y up) on the full quad.
QuadVertex pointOn(const Quad& full, const Vec2& p) {
    const QuadVertex& bl = full.corners[0];
    const QuadVertex& br = full.corners[1];
    const QuadVertex& tl = full.corners[2];
    // Copying a whole corner brings its colour along; `build` has given all four corners the same
    // one.
    QuadVertex v = bl;
    // Three corners suffice because an affine transform keeps the quad a parallelogram. Using both
    // axes for u and v as well lets the same sum serve rotated frames, where moving across the
    // picture changes v.
    v.position = bl.position + (br.position - bl.position) * p.x + (tl.position - bl.position) * p.y;
    v.u = bl.u + (br.u - bl.u) * p.x + (tl.u - bl.u) * p.y;
    v.v = bl.v + (br.v - bl.v) * p.x + (tl.v - bl.v) * p.y;
    return v;
}

Quad triangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
    // The last point is repeated, so half of the quad has no area and one triangle remains.
    return Quad{{a, b, c, c}};
}

// Where the ray from `m` in direction `d` leaves the unit square.
Vec2 exitPoint(const Vec2& m, const Vec2& d) {
    // Takes the nearer of the edges ahead on x and y. From (0.5, 0.5) in direction (1, 0), t is
    // 0.5 and the exit is (1, 0.5). A component close to zero is skipped, since dividing by it
    // would give a meaningless distance.
    float t = 1e30f;
    if (d.x > 1e-6f)
        t = std::min(t, (1 - m.x) / d.x);
    else if (d.x < -1e-6f)
        t = std::min(t, -m.x / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (1 - m.y) / d.y);
    else if (d.y < -1e-6f)
        t = std::min(t, -m.y / d.y);
    return m + d * t;
}

// Sweep angle of `p` seen from `m`, from 12 o'clock in the sweep's direction, [0, 2pi).
float sweepAngle(const Vec2& m, const Vec2& p, float side) {
    // The arguments are x then y, so 0 points up and angles grow clockwise; a side of -1 mirrors
    // x. From the centre, corner (1, 1) is at pi/4, and (0, 1) comes out as -pi/4, which wraps to
    // 7pi/4.
    float angle = std::atan2(side * (p.x - m.x), p.y - m.y);
    return angle < 0 ? angle + kTwoPi : angle;
}

size_t buildRadial(const ProgressTimer& timer, const Quad& full, Quad* out) {
    float sweep = timer.getPercentage() / 100 * kTwoPi;
    const Vec2 m = timer.getMidpoint();
    const float side = timer.isReverseDirection() ? -1.f : 1.f;
    // The fan's rim: 12 o'clock, the corners passed, the end of the sweep.
    std::pair<float, Vec2> corners[4] = {{0, {0, 0}}, {0, {1, 0}}, {0, {0, 1}}, {0, {1, 1}}};
    for (auto& corner : corners)
        corner.first = sweepAngle(m, corner.second, side);
    // The corner angles depend on the midpoint and direction, so the order in which the sweep
    // meets them has to be worked out here.
    std::sort(corners, corners + 4, [](const auto& a, const auto& b) { return a.first < b.first; });
    // Room for the start, four corners and the end, which makes at most the five triangles of
    // kMaxQuads.
    Vec2 rim[6];
    size_t count = 0;
    rim[count++] = exitPoint(m, {0, 1});
    // The strict bounds leave out a corner that coincides with the start or end of the sweep. At
    // 50 % from the centre the sweep is pi, the corners at pi/4 and 3pi/4 pass, and four rim
    // points give three triangles.
    for (const auto& corner : corners)
        if (corner.first > 0 && corner.first < sweep)
            rim[count++] = corner.second;
    rim[count++] = exitPoint(m, {side * std::sin(sweep), std::cos(sweep)});
    QuadVertex centre = pointOn(full, m);
    for (size_t i = 0; i + 1 < count; ++i)
        out[i] = triangle(centre, pointOn(full, rim[i]), pointOn(full, rim[i + 1]));
    return count - 1;
}

// The bar's extent on one axis: all of it where the rate is 0, else a share that
// grows with the percentage around the midpoint, pushed back inside [0, 1].
std::pair<float, float> barRange(float midpoint, float rate, float alpha) {
    // With rate 1 and alpha 0.25, half is 0.125: midpoint 0.5 gives 0.375 to 0.625, while midpoint
    // 0 gives -0.125 to 0.125, which the shift below turns into 0 to 0.25 at the same width.
    float half = ((1 - rate) + alpha * rate) / 2;
    float low = midpoint - half, high = midpoint + half;
    if (low < 0) {
        high -= low;
        low = 0;
    }
    if (high > 1) {
        low -= high - 1;
        high = 1;
    }
    // Shifting down a range about as wide as the square can leave low a rounding error below 0.
    return {std::max(low, 0.f), high};
}

size_t buildBar(const ProgressTimer& timer, const Quad& full, Quad* out) {
    float alpha = timer.getPercentage() / 100;
    auto [left, right] = barRange(timer.getMidpoint().x, timer.getBarChangeRate().x, alpha);
    auto [bottom, top] = barRange(timer.getMidpoint().y, timer.getBarChangeRate().y, alpha);
    if (right <= left || top <= bottom)
        return 0;
    out[0] = Quad{{pointOn(full, {left, bottom}), pointOn(full, {right, bottom}), pointOn(full, {left, top}),
                   pointOn(full, {right, top})}};
    return 1;
}

} // namespace

Quad ProgressTimerShape::spriteQuad(const Sprite& sprite, const Size& contentSize) {
    const Rect& rect = sprite.getTextureRect();
    // Centres the trimmed picture and then applies its offset: a 60x40 rect in a 100x100 content
    // size with offset (5, 0) starts at (25, 30).
    Vec2 origin((contentSize.width - rect.size.width) / 2 + sprite.getOffsetPosition().x,
                (contentSize.height - rect.size.height) / 2 + sprite.getOffsetPosition().y);
    Quad quad = makeQuad(AffineTransform::IDENTITY, Rect(origin, rect.size), Color4B::WHITE);
    const Texture2D* texture = sprite.getTexture();
    float tw = texture ? static_cast<float>(texture->getPixelsWide()) : 0;
    float th = texture ? static_cast<float>(texture->getPixelsHigh()) : 0;
    // Without a usable texture size the divisions below are impossible, so the positions are
    // returned without computed texture coordinates.
    if (tw <= 0 || th <= 0)
        return quad;
    // A rotated frame is stored 90 degrees clockwise in the atlas.
    bool rotated = sprite.isTextureRectRotated();
    // The rect's size is that of the upright picture, so a rotated 60x40 frame covers 40 pixels
    // across and 60 down in the atlas.
    float w = rotated ? rect.size.height : rect.size.width;
    float h = rotated ? rect.size.width : rect.size.height;
    float left = rect.origin.x / tw, right = (rect.origin.x + w) / tw;
    float top = rect.origin.y / th, bottom = (rect.origin.y + h) / th;
    // Corners: bottom-left, bottom-right, top-left, top-right.
    float us[4] = {left, right, left, right}, vs[4] = {bottom, bottom, top, top};
    if (rotated) {
        // Going right in the picture goes down in the atlas, and going up in the picture goes
        // right.
        float ru[4] = {left, left, right, right}, rv[4] = {top, bottom, top, bottom};
        std::copy(ru, ru + 4, us);
        std::copy(rv, rv + 4, vs);
    }
    // Pairs are corners of the picture, not of the atlas, so flips are applied after the rotation.
    // Both u and v are swapped because either can vary along a picture axis.
    const int swapX[2][2] = {{0, 1}, {2, 3}}, swapY[2][2] = {{0, 2}, {1, 3}};
    for (const auto& pair : swapX)
        if (sprite.isFlippedX()) {
            std::swap(us[pair[0]], us[pair[1]]);
            std::swap(vs[pair[0]], vs[pair[1]]);
        }
    for (const auto& pair : swapY)
        if (sprite.isFlippedY()) {
            std::swap(us[pair[0]], us[pair[1]]);
            std::swap(vs[pair[0]], vs[pair[1]]);
        }
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].u = us[i];
        quad.corners[i].v = vs[i];
    }
    return quad;
}

size_t ProgressTimerShape::build(const ProgressTimer& timer, const AffineTransform& transform, Quad* out) {
    const Sprite* sprite = timer.getSprite();
    if (!sprite || timer.getPercentage() <= 0)
        return 0;
    Quad full = spriteQuad(*sprite, timer.getContentSize());
    Color4B color(timer.getDisplayedColor(), timer.getDisplayedOpacity());
    // Transforming and colouring the full quad first means the points cut from it later need no
    // further work.
    for (QuadVertex& corner : full.corners) {
        corner.position = transform.apply(corner.position);
        corner.color = color;
    }
    return timer.getType() == ProgressTimer::Type::RADIAL ? buildRadial(timer, full, out)
                                                          : buildBar(timer, full, out);
}

} // namespace kite
