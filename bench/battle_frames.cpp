// Frame times of piloted battles, started as the host starts them (`--scene NAME --autoplay`,
// headless, null backend, a temporary data dir): the CPU time of each director frame of the
// main thread, then the median, the 99th percentile and the longest frame per battle. The
// first frames (the launch and the battle's loading) are left out, as a loading screen
// covers them. A battle with a fixed seed runs the same frames every time, so it is flown
// `--runs` times and each frame keeps its least time: what the other programs of a shared
// machine add to a frame (a preemption, a cold cache) drops out.
//
//   battle_frames [--frames N] [--skip N] [--seed N] [--runs N] [SCENE...]
//   (default 5 runs of battle:1 battle:3 battle:5)
#include "HostOptions.h"
#include "HostSession.h"

#include "kite/AudioEngine.h"

#include "ui/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Settings {
    long long frames = 3000;
    long long skip = 60;
    long long seed = 3;
    long long runs = 5;
    std::vector<std::string> scenes;
};

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Milliseconds of CPU per frame after the skipped ones.
std::vector<double> flyBattle(const Settings& settings, const std::string& scene, size_t run) {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() /
        ("skyraid-frames-" + std::to_string(::getpid()) + "-" + std::to_string(run));
    HostOptions options;
    options.headless = true;
    options.sceneName = scene;
    options.autoplay = true;
    options.hasSeed = true;
    options.seed = settings.seed;
    options.frames = settings.frames;
    options.dataDir = dataDir.string();
    kite::AudioEngine::useSilentBackend();

    std::vector<double> frames;
    {
        GameApp app;
        HostSession session(options, app);
        std::string error;
        if (!session.launch(480, 800, error)) {
            std::fprintf(stderr, "battle_frames: %s: %s\n", scene.c_str(), error.c_str());
            return frames;
        }
        for (bool running = true; running;) {
            long long before = session.framesRun();
            double start = threadSeconds();
            running = session.tick();
            double spent = threadSeconds() - start;
            if (session.framesRun() == before)
                break;
            if (before >= settings.skip)
                frames.push_back(spent * 1e3);
        }
    }
    kite::AudioEngine::destroyInstance();
    std::filesystem::remove_all(dataDir);
    return frames;
}

double quantile(std::vector<double> sorted, double q) {
    size_t index = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[index];
}

bool parseSettings(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        long long* number = arg == "--frames" ? &settings.frames
                            : arg == "--skip" ? &settings.skip
                            : arg == "--seed" ? &settings.seed
                            : arg == "--runs" ? &settings.runs
                                              : nullptr;
        if (number && i + 1 < argc)
            *number = std::atoll(argv[++i]);
        else if (!number && arg.compare(0, 2, "--") != 0)
            settings.scenes.push_back(arg);
        else
            return false;
    }
    if (settings.runs < 1)
        return false;
    if (settings.scenes.empty())
        settings.scenes = {"battle:1", "battle:3", "battle:5"};
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parseSettings(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: battle_frames [--frames N] [--skip N] [--seed N] [--runs N] [SCENE...]\n");
        return 2;
    }
    std::printf("%-10s %7s %10s %10s %10s %8s\n", "scene", "frames", "median ms", "p99 ms", "max ms",
                "p99/med");
    for (size_t run = 0; run < settings.scenes.size(); ++run) {
        const std::string& scene = settings.scenes[run];
        std::vector<double> frames = flyBattle(settings, scene, run);
        for (long long again = 1; again < settings.runs && !frames.empty(); ++again) {
            std::vector<double> next = flyBattle(settings, scene, run * 1000 + static_cast<size_t>(again));
            if (next.size() != frames.size()) {
                std::fprintf(stderr, "battle_frames: %s ran %zu frames, then %zu\n", scene.c_str(),
                             frames.size(), next.size());
                return 1;
            }
            for (size_t i = 0; i < frames.size(); ++i)
                frames[i] = std::min(frames[i], next[i]);
        }
        if (frames.empty())
            return 1;
        std::sort(frames.begin(), frames.end());
        double median = quantile(frames, 0.5), p99 = quantile(frames, 0.99);
        std::printf("%-10s %7zu %10.3f %10.3f %10.3f %8.2f\n", scene.c_str(), frames.size(), median, p99,
                    frames.back(), p99 / median);
    }
    return 0;
}
