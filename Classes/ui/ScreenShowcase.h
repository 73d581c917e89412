// Screens opened by name in a fixed state, for tests, screenshots and the docs: the menu
// with its fold-out, dialogs and hints, the map at a clear count, and the battle's end
// screens over a fixed still of the sky.
#pragma once

#include <string>
#include <vector>

namespace kite {
class Scene;
}

// nullptr for a name no showcase answers to.
kite::Scene* createScreenShowcase(const std::string& name);
// Every name `createScreenShowcase` answers to ("map:N" as "map:10").
const std::vector<std::string>& screenShowcaseNames();
