// Letterbox: a centred column for wide windows, a centred band for tall ones that keep a shape.
#include "kite/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// A width (or height) of whole pixels, kept to at least one pixel where there is room for it.
float atLeastOnePixel(float length, float room) {
    return std::max(length, std::min(room, 1.0f));
}

// Leaves out a sliver of a pixel that float division adds to an exact quotient.
constexpr float kRoundingSlack = 1e-3f;

} // namespace

Rect letterboxFrame(const Size& drawable, const Size& design) {
    float width = drawable.width;
    if (design.width > 0 && design.height > 0)
        width = std::min(width, std::floor(drawable.height * design.width / design.height));
    width = atLeastOnePixel(width, drawable.width);
    return Rect(std::floor((drawable.width - width) / 2), 0, width, drawable.height);
}

Rect keepShapeFrame(const Size& drawable, const Size& shape) {
    if (shape.width <= 0 || shape.height <= 0)
        return Rect(0, 0, drawable.width, drawable.height);
    // As wide as the shape allows, or wider: a column, as for the design.
    if (drawable.width * shape.height >= drawable.height * shape.width)
        return letterboxFrame(drawable, shape);
    // Taller: the full width, and the height rounded up so the shape's top is never cut off
    // (a narrower frame shows more of the fixed-width game's height, not less).
    float height = std::ceil(drawable.width * shape.height / shape.width - kRoundingSlack);
    height = atLeastOnePixel(std::min(height, drawable.height), drawable.height);
    return Rect(0, std::floor((drawable.height - height) / 2), drawable.width, height);
}

} // namespace kite
