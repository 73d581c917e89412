// The art gallery (`--scene gallery`, `gallery:N`): every battle picture laid out with
// its name, and every battle scene file playing its timeline, a page at a time. A
// review tool: tools/gallery/make_contact_sheet shoots every page into one sheet.
#pragma once

#include <string>
#include <vector>

namespace kite {
class Scene;
}

class GalleryScene {
public:
    // Page `page` (1-based) of the gallery; nullptr for a page past the last.
    static kite::Scene* createScene(int page);
    // The pictures and scene files shown, in order, as asset names.
    static std::vector<std::string> listEntries();
    static int getPageCount();
};
