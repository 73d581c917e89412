// Places rectangles on a page without overlap (skyline, bottom-left first), and finds the
// smallest power-of-two page they fit on. Deterministic: the same sizes in the same order
// always give the same places.
#pragma once

#include <vector>

namespace pipeline {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPlace {
    int x = 0;
    int y = 0;
};

struct PackedPage {
    int width = 0;
    int height = 0;
    // One per size, in the order the sizes were given.
    std::vector<PackPlace> places;
};

class RectPacker {
public:
    // False when the sizes do not all fit on a `width` x `height` page.
    static bool pack(const std::vector<PackSize>& sizes, int width, int height,
                     std::vector<PackPlace>& places);
    // The smallest power-of-two page (by area, then the squarer one, then the wider one)
    // no side of which exceeds `maxSide`. False when even the largest does not hold them.
    static bool packSmallest(const std::vector<PackSize>& sizes, int maxSide, PackedPage& page);
};

} // namespace pipeline
