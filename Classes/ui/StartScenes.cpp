// Start scenes by name, one row each.
#include "ui/StartScenes.h"

#include "battle/scene/BattleLauncher.h"
#include "ui/GalleryScene.h"
#include "ui/LoadScene.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/ScreenShowcase.h"

#include "kite/Scene.h"

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// "gallery:N" is page N of the gallery; nullptr for other names.
kite::Scene* createGalleryPage(const std::string& name) {
    const std::string prefix = "gallery:";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    char* end = nullptr;
    long page = std::strtol(name.c_str() + prefix.size(), &end, 10);
    // "gallery:" without a number parses as 0 and fails `page > 0`; "gallery:2x" stops at the x
    // and fails the end check.
    return *end == '\0' && page > 0 ? GalleryScene::createScene(static_cast<int>(page)) : nullptr;
}

struct StartScene {
    const char* name;
    std::function<kite::Scene*()> create;
};

const std::vector<StartScene>& startScenes() {
    // The empty name and "menu" both open the main menu.
    static const std::vector<StartScene> table = {
        {"", [] { return MenuScene::createScene(); }},
        {"menu", [] { return MenuScene::createScene(); }},
        {"map", [] { return MissionSceneNew::createScene(); }},
        {"load", [] { return LoadScene::createScene(); }},
        {"gallery", [] { return GalleryScene::createScene(1); }},
    };
    return table;
}

} // namespace

// Asks the battles, the gallery and the showcases in turn, and takes the first scene that comes
// back. Their nullptr can mean an unknown name or a failed build, so both go on to the next
// lookup. `error` is written only when nullptr is returned.
kite::Scene* createStartScene(const std::string& name, std::string& error) {
    // Battles answer to a family of names ("battle:N", "endless", "bossrush").
    if (kite::Scene* battle = createBattleScene(name))
        return battle;
    if (kite::Scene* page = createGalleryPage(name))
        return page;
    if (kite::Scene* showcase = createScreenShowcase(name))
        return showcase;
    for (const StartScene& scene : startScenes()) {
        if (name == scene.name) {
            // Here the name is known, so a failure gets its own message instead of the list of
            // names.
            kite::Scene* created = scene.create();
            if (!created)
                error = "the scene '" + name + "' could not be created";
            return created;
        }
    }
    error = "no scene is called '" + name + "'; the scenes are: " + describeStartScenes();
    return nullptr;
}

std::string describeStartScenes() {
    std::string text = "battle:N (campaign level N), endless, bossrush";
    // The empty name is skipped, as it would leave a bare comma in the list.
    for (const StartScene& scene : startScenes())
        if (*scene.name)
            text += std::string(", ") + scene.name;
    text += ", gallery:N";
    for (const std::string& name : screenShowcaseNames())
        text += ", " + name;
    return text;
}
