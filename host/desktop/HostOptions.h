// The host's command-line flags. They belong to the host, not to the game.
#pragma once

#include <memory>
#include <string>

struct Replay;

struct HostOptions {
    bool headless = false;
    long long frames = -1; // -1: until the game ends (or the demo length when headless).
    bool hasSeed = false;
    long long seed = 0;
    std::string dataDir;
    std::string reportPath;
    std::string screenshotPath;
    std::string sceneName;
    std::string assetsDir;
    bool autoplay = false;
    bool mute = false;
    bool help = false;
    bool version = false;
    // `--record`, `--replay`, `--trace`: the files (empty: none). Both of the first two re-record:
    // the replay's inputs are played under this game and recorded anew, with no hash checked.
    std::string recordPath;
    std::string replayPath;
    std::string tracePath;
    // `--stop-after-play N`: end the run N frames after the game's play ends; -1: never.
    long long stopAfterPlay = -1;
    // Set by `startFromReplay`: the replay read, and the fresh folder its profile lives in.
    std::shared_ptr<const Replay> replay;
    std::string replayProfileDir;
    bool verbose = false;
    // The headless frame in pixels (`--size WxH`); the design stays 480 units wide.
    // Frames between two log lines of the live object counts (`--live-every`); 0: none.
    long long liveEvery = 0;
    int frameWidth = 480;
    int frameHeight = 800;
};

// Parses `argv`; on a bad flag returns false and says why in `error`.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);
// Every flag with its meaning, one a line.
std::string hostUsage();
