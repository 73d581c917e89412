// Runs the game with no window: fixed frames as fast as they compute.
#pragma once

#include "HostOptions.h"

namespace kite {
class Application;
}

// Returns the process exit code.
int runHeadless(const HostOptions& options, kite::Application& app);
