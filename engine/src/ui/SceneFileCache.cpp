// The cache of parsed scene files.
#include "SceneFileCache.h"

#include "kite/FileUtils.h"

namespace kite::ui {

SceneFileCache& SceneFileCache::getInstance() {
    static SceneFileCache cache;
    return cache;
}

std::shared_ptr<const SceneData> SceneFileCache::load(const std::string& file,
                                                      std::vector<std::string>& errors) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(file);
    // An empty path skips the lookup and counts as a miss, so the result and the error text both
    // come from readFile.
    auto found = fullPath.empty() ? m_scenes.end() : m_scenes.find(fullPath);
    if (found != m_scenes.end())
        return found->second;
    // The caller's list may already hold messages, so failure is judged by growth. A scene
    // returned with parse errors is refused here and never cached.
    size_t before = errors.size();
    std::shared_ptr<SceneData> scene = readFile(file, errors);
    if (!scene || errors.size() != before)
        return nullptr;
    m_scenes[scene->fullPath] = scene;
    return scene;
}

std::shared_ptr<SceneData> SceneFileCache::readFile(const std::string& file,
                                                    std::vector<std::string>& errors) {
    FileUtils* files = FileUtils::getInstance();
    FileResult<std::string> text = files->readString(file);
    if (!text.ok()) {
        errors.push_back(file + ": " + text.error);
        return nullptr;
    }
    json::ErrorList parseErrors(file);
    auto scene = std::make_shared<SceneData>(parseScene(text.value, parseErrors));
    // load uses this path as the cache key, so two names that resolve to the same path share one
    // entry.
    scene->fullPath = files->fullPathForFilename(file);
    errors.insert(errors.end(), parseErrors.messages().begin(), parseErrors.messages().end());
    return scene;
}

} // namespace kite::ui
