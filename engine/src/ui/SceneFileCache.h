// Parsed scene files by full path, so that a file used many times (a bullet's look,
// a nested file) is read and checked once.
#pragma once

#include "SceneData.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kite::ui {

class SceneFileCache {
public:
    static SceneFileCache& getInstance();

    // The parsed file, or nullptr with the reasons appended to `errors`. Failures are
    // not kept, so a fixed file loads on the next call.
    std::shared_ptr<const SceneData> load(const std::string& file, std::vector<std::string>& errors);
    void clear() { m_scenes.clear(); }

    // Reads and parses the file without the cache. The result is nullptr only when the
    // file cannot be read; with errors it holds what could be parsed (for the checker,
    // which goes on into nested files).
    static std::shared_ptr<SceneData> readFile(const std::string& file, std::vector<std::string>& errors);

private:
    SceneFileCache() = default;
    std::map<std::string, std::shared_ptr<const SceneData>> m_scenes;
};

} // namespace kite::ui
