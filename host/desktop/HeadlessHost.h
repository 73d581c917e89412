// Runs the game with no window: fixed frames as fast as they compute.
#pragma once

#include "HostOptions.h"

namespace kite {
class Application;
}

// A replay that desynced (or a record or trace that could not be written): the exit status.
constexpr int kReplayFailedStatus = 3;

// Returns the process exit code.
int runHeadless(const HostOptions& options, kite::Application& app);
