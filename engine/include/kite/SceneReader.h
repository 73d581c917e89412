// Scene files (named "*.csb"; UTF-8 JSON, see docs/scene-files.md): a tree of typed
// nodes with layout rules, and an optional timeline. Files are parsed once and kept;
// every `createNode` builds a fresh tree. A missing file, a syntax error, an unknown
// kind or property, a bad value or a missing picture is logged with the file and the
// node's path, and the call returns nullptr.
#pragma once

#include "kite/Size.h"

#include <string>
#include <vector>

namespace kite {

class ActionTimeline;
class Node;

class SceneReader {
public:
    // The root of the file's tree (autoreleased), or nullptr after logging the errors.
    static Node* createNode(const std::string& file);
    // The same, then sized to `rootSize` and laid out (as `setContentSize` followed by
    // `ui::Helper::doLayout`).
    static Node* createNode(const std::string& file, const Size& rootSize);
    // The file's timeline (an empty one when it has none), not running; nullptr after
    // logging when the file cannot be read.
    static ActionTimeline* createTimeline(const std::string& file);

    struct CheckOptions {
        // Also check that pictures, atlases, fonts and particle files exist.
        bool assetFiles = false;
    };
    // Every problem of the file and of the files it nests, one message each (empty
    // when it is sound). Nothing is built and nothing is logged.
    static std::vector<std::string> check(const std::string& file, const CheckOptions& options);
    static std::vector<std::string> check(const std::string& file) { return check(file, CheckOptions()); }

    // Forgets the parsed files (after they change on disk, and between tests).
    static void purgeCache();
    // Reads `file` and the files it nests into the cache, with the particle descriptions and
    // fonts they name, building nothing: what a loading screen does so that the first
    // `createNode` in play parses nothing. False when the file cannot be read (not logged).
    static bool preload(const std::string& file);
};

} // namespace kite
