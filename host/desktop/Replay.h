// A recorded run: what it started from (game version, seed, frame size, start screen, pilot,
// clock, profile) and every input the host gave it, by frame, with state hashes to check a
// playback against. The text format is in docs/trace.md. A file without a version is a script:
// inputs to play with no hashes to check (tools/replays and tools/balance write them).
#pragma once

#include "kite/Clock.h"
#include "kite/InputRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Replay {
    // One thing the host did before tick `frame` (0-based: before the first tick is frame 0).
    struct Input {
        long long frame = 0;
        bool quit = false; // The window was closed: the director was asked to end.
        // Scripts only: a tap (touch 0 down and up) on the centre of the control of this name on
        // the screen in front, found when it is played; recorded as the touches it made.
        std::string tap;
        kite::InputRecord record;
    };

    std::string version; // Empty in a script.
    long long seed = 0;
    int frameWidth = 480;
    int frameHeight = 800;
    std::string scene; // `--scene`; empty for the game's own start.
    bool autoplay = false;
    bool mute = false;
    long long frames = 0; // Ticks the run lasted; 0 in a script: the caller's `--frames`.
    bool hasClock = false;
    kite::LocalTime clock;                      // The wall clock the run saw throughout.
    std::map<std::string, std::string> profile; // The store's keys and texts at launch.
    std::vector<Input> inputs;                  // In the order they were given.
    std::map<long long, uint64_t> hashes;       // After tick N (1-based), the state hash.
};

// Reads `path`; on failure false with `error` naming the file and the line.
bool readReplay(const std::string& path, Replay& replay, std::string& error);
bool writeReplay(const std::string& path, const Replay& replay, std::string& error);
// The text of a replay, as written.
std::string formatReplay(const Replay& replay);
// Parses `text` (read from `name`, for messages).
bool parseReplay(const std::string& text, const std::string& name, Replay& replay, std::string& error);
