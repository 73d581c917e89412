// The front end's scene files: read, sized to the visible area and laid out. Their
// frames are drawn for a design height of 800 and stretched to the visible height.
#pragma once

#include <string>

namespace kite {
class ActionTimeline;
class Node;
} // namespace kite

// Visible height / 800: the vertical stretch of the front end's frames.
float frontEndScale();
// The file's root sized to the visible area and laid out, or nullptr (the reader has
// logged why).
kite::Node* loadScreenFile(const std::string& file);
// Runs `file`'s timeline on `node` (built from that file) from `startFrame`; nullptr
// (and nothing runs) when the file has none or no node is given.
kite::ActionTimeline* playScreenTimeline(kite::Node* node, const std::string& file, int startFrame = 0,
                                         bool loop = false);
