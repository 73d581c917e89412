// Heap allocations per frame of a piloted battle, counted by replacing `operator new`: the
// battle is started as the host starts it (`--scene battle:1 --autoplay`, headless, null
// backend, a temporary data dir), and each frame's count is kept. A frame is quiet when it
// made no node and the engine objects alive stayed the same: nothing was spawned, killed or
// loaded in it.
//
// `--sites N` instead lists the N call chains that allocate most after the skipped frames (its
// own bookkeeping then inflates the counts); `--quiet-sites N` those of the quiet frames alone.
//
//   alloc_per_frame [--scene NAME] [--seed N] [--frames N] [--skip N] [--worst N] [--sites N | --quiet-sites
//   N]
#include "HostOptions.h"
#include "HostSession.h"

#include "kite/AudioEngine.h"
#include "kite/Node.h"
#include "kite/Ref.h"
#include "kite/testing/AllocationCount.h"

#include "ui/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

struct Frame {
    long number = 0;
    long allocations = 0;
    bool quiet = false;
};

struct Settings {
    std::string scene = "battle:1";
    long long seed = 3;
    long long frames = 3000;
    long long skip = 60; // The launch and the battle's set-up, which load by design.
    size_t worst = 5;
    size_t sites = 0;
    bool quietSitesOnly = false; // `--quiet-sites N`: the chains of quiet frames alone.
};

// Call chains of the allocations seen by the hook, innermost first.
constexpr int kSiteDepth = 16;
constexpr int kHookFrames = 3; // The hook, the counting `allocate` and `operator new`.
using Chain = std::vector<void*>;
std::map<Chain, long>& siteCounts() {
    static std::map<Chain, long> counts;
    return counts;
}
// The chains of the frame under way, added to the counts once the frame is judged.
std::map<Chain, long>& frameSiteCounts() {
    static std::map<Chain, long> counts;
    return counts;
}

void recordSite(std::size_t) {
    void* addresses[kSiteDepth + kHookFrames];
    int depth = backtrace(addresses, kSiteDepth + kHookFrames);
    if (depth > kHookFrames)
        ++frameSiteCounts()[Chain(addresses + kHookFrames, addresses + depth)];
}

void keepFrameSites(bool keep) {
    if (keep)
        for (const auto& [chain, n] : frameSiteCounts())
            siteCounts()[chain] += n;
    frameSiteCounts().clear();
}

std::string describeAddress(void* address) {
    char** symbols = backtrace_symbols(&address, 1);
    std::string text = symbols ? symbols[0] : "?";
    std::free(symbols);
    size_t open = text.find('('), plus = text.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1)
        return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : mangled;
    std::free(name);
    return result.size() > 110 ? result.substr(0, 110) + "..." : result;
}

void printSites(size_t count, long frames) {
    std::vector<std::pair<long, Chain>> sorted;
    for (const auto& [chain, n] : siteCounts())
        sorted.emplace_back(n, chain);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < std::min(count, sorted.size()); ++i) {
        std::printf("%.2f per frame:\n", static_cast<double>(sorted[i].first) / static_cast<double>(frames));
        for (void* address : sorted[i].second)
            std::printf("    %s\n", describeAddress(address).c_str());
    }
}

bool parseSettings(int argc, char** argv, Settings& settings) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--scene")
            settings.scene = value;
        else if (flag == "--seed")
            settings.seed = std::atoll(value);
        else if (flag == "--frames")
            settings.frames = std::atoll(value);
        else if (flag == "--skip")
            settings.skip = std::atoll(value);
        else if (flag == "--sites" || flag == "--quiet-sites") {
            settings.sites = static_cast<size_t>(std::atoll(value));
            settings.quietSitesOnly = flag == "--quiet-sites";
        } else if (flag == "--worst")
            settings.worst = static_cast<size_t>(std::atoll(value));
        else
            return false;
    }
    return argc % 2 == 1;
}

std::vector<Frame> flyBattle(const Settings& settings, const std::string& dataDir) {
    HostOptions options;
    options.headless = true;
    options.sceneName = settings.scene;
    options.autoplay = true;
    options.hasSeed = true;
    options.seed = settings.seed;
    options.frames = settings.frames;
    options.dataDir = dataDir;
    kite::AudioEngine::useSilentBackend();

    std::vector<Frame> frames;
    frames.reserve(static_cast<size_t>(settings.frames));
    GameApp app;
    HostSession session(options, app);
    std::string error;
    if (!session.launch(480, 800, error)) {
        std::fprintf(stderr, "alloc_per_frame: %s\n", error.c_str());
        return frames;
    }
    for (long number = 0;; ++number) {
        if (settings.sites && number == settings.skip)
            kite::testing::setAllocationHook(recordSite);
        long allocationsBefore = kite::testing::allocationCount();
        long madeBefore = kite::Node::getConstructedCount();
        long liveBefore = kite::Ref::getLiveCount();
        long long ranBefore = session.framesRun();
        bool running = session.tick();
        if (session.framesRun() == ranBefore)
            break;
        Frame frame;
        frame.number = number;
        frame.allocations = kite::testing::allocationCount() - allocationsBefore;
        frame.quiet =
            kite::Node::getConstructedCount() == madeBefore && kite::Ref::getLiveCount() == liveBefore;
        frames.push_back(frame);
        keepFrameSites(!settings.quietSitesOnly || frame.quiet);
        if (!running)
            break;
    }
    return frames;
}

void printFigures(const Settings& settings, const std::vector<Frame>& all) {
    std::vector<Frame> frames(all.begin() + std::min<size_t>(all.size(), static_cast<size_t>(settings.skip)),
                              all.end());
    long total = 0, quietFrames = 0, quietAllocations = 0, quietWithAllocations = 0, zeroFrames = 0;
    for (const Frame& frame : frames) {
        total += frame.allocations;
        zeroFrames += frame.allocations == 0;
        if (frame.quiet) {
            ++quietFrames;
            quietAllocations += frame.allocations;
            quietWithAllocations += frame.allocations > 0;
        }
    }
    double mean = frames.empty() ? 0 : static_cast<double>(total) / static_cast<double>(frames.size());
    std::printf("scene %s seed %lld: frames %zu..%zu\n", settings.scene.c_str(), settings.seed,
                static_cast<size_t>(settings.skip), all.size());
    std::printf("allocations per frame: %.2f on average (%ld in %zu frames), %ld frames with none\n", mean,
                total, frames.size(), zeroFrames);
    std::printf("quiet frames (nothing made or ended): %ld, of which %ld allocated (%ld allocations)\n",
                quietFrames, quietWithAllocations, quietAllocations);
    std::sort(frames.begin(), frames.end(),
              [](const Frame& a, const Frame& b) { return a.allocations > b.allocations; });
    std::printf("busiest frames:");
    for (size_t i = 0; i < std::min(settings.worst, frames.size()); ++i)
        std::printf(" %ld (%ld%s)", frames[i].number, frames[i].allocations,
                    frames[i].quiet ? ", quiet" : "");
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parseSettings(argc, argv, settings)) {
        std::fprintf(stderr, "usage: alloc_per_frame [--scene NAME] [--seed N] [--frames N] [--skip N] "
                             "[--worst N] [--sites N | --quiet-sites N]\n");
        return 2;
    }
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("skyraid-alloc-" + std::to_string(::getpid()));
    std::vector<Frame> frames = flyBattle(settings, dataDir.string());
    kite::testing::setAllocationHook(nullptr);
    kite::AudioEngine::destroyInstance();
    std::filesystem::remove_all(dataDir);
    if (frames.empty())
        return 1;
    if (settings.sites)
        printSites(settings.sites, static_cast<long>(frames.size()) - static_cast<long>(settings.skip));
    else
        printFigures(settings, frames);
    return 0;
}
