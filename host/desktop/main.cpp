// skyraid: the desktop host. Parses the flags, then runs the game in a window, or
// headless when asked to or when no window can be opened.
#include "HeadlessHost.h"
#include "HostOptions.h"
#include "HostScenes.h"
#include "ReplayStart.h"
#include "WindowHost.h"

#include "kite/AudioEngine.h"
#include "kite/Log.h"

#include "ui/GameApp.h"
#include "ui/StartScenes.h"

#include <cstdio>

namespace {

// Turns the command line into one run and an exit code. Flags that cannot be parsed, or a replay
// that cannot be started from, end with 2; the version and the help text end with 0 without a run.
// Otherwise the code comes from whichever host ran the game. When no window opens, the fallback
// marks the caller's options as headless before it hands them on.
int runGame(HostOptions& options, kite::Application& app) {
    if (!options.headless) {
        std::string error;
        if (std::unique_ptr<WindowHost> window = WindowHost::open(app, error))
            return window->run(options);
        kite::log("skyraid: no window (%s); running headless", error.c_str());
        options.headless = true;
    }
    // Headless runs never make sound.
    kite::AudioEngine::useSilentBackend();
    return runHeadless(options, app);
}

} // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "skyraid: %s\n%s", error.c_str(), hostUsage().c_str());
        return 2;
    }
    if (options.version) {
        std::printf("skyraid %s\n", gameVersion());
        return 0;
    }
    if (!options.replayPath.empty() && !startFromReplay(options, error)) {
        std::fprintf(stderr, "skyraid: %s\n", error.c_str());
        return 2;
    }
    // Declared outside the block because the braces end the app's life first: whatever its
    // destructor still does with sound happens before the audio engine is destroyed.
    int status;
    {
        GameApp app;
        if (options.help) {
            addHostScenes(app);
            std::printf("%s\nscenes: %s, %s\n", hostUsage().c_str(), describeStartScenes().c_str(),
                        app.describeHostScenes().c_str());
            return 0;
        }
        status = runGame(options, app);
    }
    kite::AudioEngine::destroyInstance();
    removeReplayProfile(options);
    return status;
}
