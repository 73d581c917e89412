// Letterbox: a centred column for wide windows, the whole drawable otherwise.
#include "kite/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace kite {

Rect letterboxFrame(const Size& drawable, const Size& design) {
    float width = drawable.width;
    if (design.width > 0 && design.height > 0)
        width = std::min(width, std::floor(drawable.height * design.width / design.height));
    width = std::max(width, std::min(drawable.width, 1.0f));
    return Rect(std::floor((drawable.width - width) / 2), 0, width, drawable.height);
}

} // namespace kite
