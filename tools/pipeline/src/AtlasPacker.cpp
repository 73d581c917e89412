// Pictures are sorted by name first, so the page does not depend on the list's order.
#include "AtlasPacker.h"

#include "RectPacker.h"

#include <algorithm>

namespace pipeline {

namespace {

// Sorts the pictures by name, rejects bad input, asks RectPacker for the smallest page that holds
// one cell per picture, then draws each picture into its cell. Cells, places and pictures share
// one index, so the pictures must be sorted before the cells are made and not reordered
// afterwards. The duplicate check relies on the same sort, since it compares direct neighbours
// only.
bool checkPictures(const std::vector<NamedPicture>& pictures, std::string& error) {
    if (pictures.empty()) {
        error = "no pictures to pack";
        return false;
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].picture.empty()) {
            error = "frame '" + pictures[i].name + "' has no pixels";
            return false;
        }
        if (i > 0 && pictures[i].name == pictures[i - 1].name) {
            error = "frame '" + pictures[i].name + "' is listed twice";
            return false;
        }
    }
    return true;
}

} // namespace

bool AtlasPacker::pack(std::vector<NamedPicture> pictures, const AtlasOptions& options, PackedAtlas& atlas,
                       std::string& error) {
    std::sort(pictures.begin(), pictures.end(),
              [](const NamedPicture& a, const NamedPicture& b) { return a.name < b.name; });
    if (!checkPictures(pictures, error))
        return false;
    // Each cell holds its leading padding, the extrusion on both sides and the picture.
    int margin = options.padding + options.extrude;
    // With padding 2 and extrude 1 the margin is 3, so a picture 32 wide takes a cell of 32 + 3 +
    // 1 = 36.
    std::vector<PackSize> cells;
    for (const NamedPicture& named : pictures)
        cells.push_back(PackSize{named.picture.width() + margin + options.extrude,
                                 named.picture.height() + margin + options.extrude});
    PackedPage layout;
    if (!RectPacker::packSmallest(cells, options.maxSide, layout)) {
        error = std::to_string(pictures.size()) + " pictures do not fit on a page of " +
                std::to_string(options.maxSide) + "x" + std::to_string(options.maxSide);
        return false;
    }
    atlas.page = Picture(layout.width, layout.height);
    atlas.frames.clear();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i].picture;
        // The place is the cell's corner; adding the margin steps over the padding and the leading
        // extrusion, so a cell at x = 36 has its picture at 39.
        PackedFrame frame{pictures[i].name, layout.places[i].x + margin, layout.places[i].y + margin,
                          picture.width(), picture.height()};
        atlas.page.blit(picture, frame.x, frame.y);
        // Must follow the blit, because it repeats edge pixels that are already on the page.
        atlas.page.extrude(frame.x, frame.y, frame.width, frame.height, options.extrude);
        atlas.frames.push_back(frame);
    }
    return true;
}

} // namespace pipeline
