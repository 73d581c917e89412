// File names inside asset descriptors (atlases, fonts, particles) are relative to the
// descriptor's own folder; this resolves them.
#pragma once

#include <string>

namespace kite {

class AssetPath {
public:
    // The folder part of `path` with its trailing slash, or empty.
    static std::string directoryOf(const std::string& path);
    // `name` beside the descriptor `owner` (a name FileUtils can find) when such a file
    // exists, else `name` as it is, for the search paths.
    static std::string besideFile(const std::string& owner, const std::string& name);
};

} // namespace kite
