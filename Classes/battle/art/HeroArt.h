// The hero's scene files and pictures, tolerant of missing art: a file that cannot be read
// gives an empty stand-in (the reader or `BattleArt` logs it), so the hero's logic runs while
// its art is still being drawn. Depends on the engine's scene reader and `BattleArt`.
#pragma once

#include "kite/Node.h"
#include "kite/Sprite.h"
#include "kite/Timeline.h"

#include <string>

class HeroArt {
public:
    // The tree of scene file `file`, or an empty node. Autoreleased; never nullptr.
    static kite::Node* loadScene(const std::string& file);
    // Runs a fresh timeline of `file` on `node` (built from that file), playing from frame 0
    // once or in a loop. nullptr when the file is missing (not logged again) or unreadable.
    static kite::ActionTimeline* playTimeline(kite::Node* node, const std::string& file, bool loop);
    // The picture `file`, or an empty sprite. Autoreleased; never nullptr.
    static kite::Sprite* createSprite(const std::string& file);
};
