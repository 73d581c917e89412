// The class name of a scene, without namespaces ("GameScene"), for reports and traces.
#pragma once

#include <string>

namespace kite {
class Scene;
}

// Empty for no scene.
std::string sceneClassName(const kite::Scene* scene);
