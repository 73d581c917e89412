// The scenes a host may start at by name (`--scene`), besides the game's own start.
#pragma once

#include <string>

namespace kite {
class Scene;
}

// The first scene for `name` ("" is the game's normal start); nullptr with the reason
// in `error` for a name no scene answers to.
kite::Scene* createStartScene(const std::string& name, std::string& error);

// Every name `createStartScene` answers to, comma-separated ("battle:N (1-12), endless, ...").
std::string describeStartScenes();
