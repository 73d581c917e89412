// Start scenes by name, one row each.
#include "ui/StartScenes.h"

#include "kite/Scene.h"

#include <functional>
#include <vector>

namespace {

struct StartScene {
    const char* name;
    std::function<kite::Scene*()> create;
};

const std::vector<StartScene>& startScenes() {
    static const std::vector<StartScene> table = {
        // The front end comes later; the normal start shows an empty scene until then.
        {"", [] { return kite::Scene::create(); }},
    };
    return table;
}

} // namespace

kite::Scene* createStartScene(const std::string& name, std::string& error) {
    for (const StartScene& scene : startScenes()) {
        if (name == scene.name) {
            kite::Scene* created = scene.create();
            if (!created)
                error = "the scene '" + name + "' could not be created";
            return created;
        }
    }
    error = "no scene is called '" + name + "'";
    return nullptr;
}
