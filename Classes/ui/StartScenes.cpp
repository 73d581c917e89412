// Start scenes by name, one row each.
#include "ui/StartScenes.h"

#include "battle/BattleLauncher.h"

#include "kite/Scene.h"
#include "kite/examples/KitchenSink.h"

#include <functional>
#include <vector>

namespace {

struct StartScene {
    const char* name;
    std::function<kite::Scene*()> create;
};

const std::vector<StartScene>& startScenes() {
    static const std::vector<StartScene> table = {
        // Until the front end exists the normal start is the first campaign level.
        {"", [] { return createBattleScene("battle:1"); }},
        {"kitchen-sink", [] { return kite::KitchenSink::createScene(); }},
    };
    return table;
}

} // namespace

kite::Scene* createStartScene(const std::string& name, std::string& error) {
    // Battles answer to a family of names ("battle:N", "endless", "bossrush").
    if (kite::Scene* battle = createBattleScene(name))
        return battle;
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
