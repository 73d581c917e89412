// A 2D point or vector in design units (origin bottom-left, y up).
#pragma once

#include <cmath>

namespace kite {

// Plain value arithmetic for positions and offsets: the binary operators return new vectors, and
// compound assignment, distance and interpolation are built on them, so a change to a basic
// operator reaches those too.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { return *this = *this + o; }
    Vec2& operator-=(const Vec2& o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison, so results that differ only by rounding are unequal; use fuzzyEquals for
    // computed positions.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root; compare it with a squared limit: (3, 4) gives 25, not 5.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies counter-clockwise from this vector: (1, 0) with (0, 1) gives 1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 getNormalized() const {
        float len = length();
        // The zero test avoids 0 / 0, which would put NaN in both coordinates.
        return len == 0 ? Vec2() : Vec2(x / len, y / len);
    }
    // Angle to the x axis in radians, counter-clockwise, in (-pi, pi].
    float getAngle() const { return std::atan2(y, x); }
    // Rotated counter-clockwise by `radians` around the origin.
    Vec2 rotateByAngle(float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    static Vec2 forAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }
    // `alpha` is not clamped: 0 to 10 at 1.5 gives 15.
    Vec2 lerp(const Vec2& to, float alpha) const { return *this + (to - *this) * alpha; }
    // Tested per axis, so a diagonal gap may be longer than `epsilon`.
    bool fuzzyEquals(const Vec2& o, float epsilon) const {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }

    // Only declared here because Vec2 is still incomplete; the inline definitions below let many
    // sources include this header.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}
inline const Vec2 Vec2::ZERO{0, 0};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};

} // namespace kite
