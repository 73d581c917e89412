// Moving between screens: every switch is the director's replace or push, without
// transitions. A screen that failed to build (nullptr) switches nothing and is logged.
#pragma once

namespace kite {
class Scene;
}

// Each returns whether the switch was asked for; `what` names the screen in the log.
bool replaceScene(kite::Scene* scene, const char* what);
bool pushScene(kite::Scene* scene, const char* what);
// Leaves a battle for `scene` from a screen over it (pushed or added): every scene below
// ends too, so the battle never comes back.
bool leaveBattle(kite::Scene* scene, const char* what);

namespace kite {
class Node;
}

// A fresh scene holding `layer`, or nullptr when the layer failed to build.
kite::Scene* wrapInScene(kite::Node* layer);
