// The state hash a replay checks: the screen in front, the random stream, the number of nodes
// on the screen and everything the game lists of itself (`Application::describeState`).
#pragma once

#include <cstdint>

namespace kite {
class Application;
}

uint64_t hashRunState(const kite::Application& app);
