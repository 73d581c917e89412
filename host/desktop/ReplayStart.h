// Before a `--replay` run: reads the replay, refuses one of another game version, and makes the
// run start as the recorded one did (seed, frame size, screen, pilot, sound, frames). The run's
// profile goes into a fresh folder that is removed afterwards, never over a player's own.
#pragma once

#include "HostOptions.h"

#include <string>

// This build's version, as replays record it.
const char* gameVersion();

// False with the reason when the replay cannot be read or is of another version.
bool startFromReplay(HostOptions& options, std::string& error);
// Removes the folder `startFromReplay` made for the profile, if it made one.
void removeReplayProfile(const HostOptions& options);
