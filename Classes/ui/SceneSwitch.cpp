/*
 * Sends each kind of scene change through `switchTo`, which refuses a null scene with a log line,
 * so callers can pass a creation result unchecked.
 */
#include "ui/SceneSwitch.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"

namespace {
// The director's method is a parameter, so the null check and the message exist once for replace,
// push and replace-all.
bool switchTo(kite::Scene* scene, const char* what, void (kite::Director::*method)(kite::Scene*)) {
    if (!scene) {
        kite::log("SceneSwitch: no %s to show; staying on this screen", what);
        return false;
    }
    (kite::Director::getInstance()->*method)(scene);
    return true;
}
} // namespace

bool replaceScene(kite::Scene* scene, const char* what) {
    return switchTo(scene, what, &kite::Director::replaceScene);
}

bool pushScene(kite::Scene* scene, const char* what) {
    return switchTo(scene, what, &kite::Director::pushScene);
}

bool leaveBattle(kite::Scene* scene, const char* what) {
    return switchTo(scene, what, &kite::Director::replaceAllScenes);
}

kite::Scene* wrapInScene(kite::Node* layer) {
    if (!layer)
        return nullptr;
    kite::Scene* scene = kite::Scene::create();
    scene->addChild(layer);
    return scene;
}
