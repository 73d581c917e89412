// Packs named pictures onto one page: each keeps its pixels unrotated and untrimmed,
// with its edge pixels repeated outwards (extrusion) and transparent padding around that,
// so that filtered drawing of one frame never picks up its neighbours.
#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace pipeline {

struct NamedPicture {
    std::string name;
    Picture picture;
};

struct AtlasOptions {
    // Transparent pixels between one picture's extrusion and the next (and the page's
    // top and left edge).
    int padding = 2;
    int extrude = 1;
    int maxSide = 2048;
};

struct PackedFrame {
    std::string name;
    // Where the picture's own pixels lie on the page (top-left origin).
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct PackedAtlas {
    Picture page;
    // Sorted by name.
    std::vector<PackedFrame> frames;
};

class AtlasPacker {
public:
    // False, with `error` naming the frame, for a repeated name, an empty picture, or
    // pictures that do not fit on a page of `maxSide`. The result does not depend on the
    // order of `pictures`.
    static bool pack(std::vector<NamedPicture> pictures, const AtlasOptions& options, PackedAtlas& atlas,
                     std::string& error);
};

} // namespace pipeline
