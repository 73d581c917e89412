// Engine set-up shared by the headless and windowed hosts.
#include "HostSession.h"

#include "HostScenes.h"
#include "ObjectStats.h"
#include "OutputFolders.h"
#include "PlayEndStop.h"
#include "Replay.h"
#include "ReplayPlayer.h"
#include "ReplayRecorder.h"
#include "ReplayStart.h"
#include "SceneName.h"
#include "TraceWriter.h"

#include "kite/Application.h"
#include "kite/Device.h"
#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/ParticleSystem.h"
#include "kite/Random.h"
#include "kite/RunReport.h"
#include "kite/Scene.h"
#include "kite/UserDefault.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// A headless run with no frame count is a short demo.
constexpr long long kHeadlessDemoFrames = 600;

// Follows Linux's link to the running program, so the result does not depend on the current
// folder. The error_code overload turns a failure into an empty string instead of an exception.
std::string executableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Built assets beside the executable win over the build tree's asset folder.
std::string findAssetsRoot(const HostOptions& options) {
    // A folder given with `--assets` wins without a check that it exists.
    if (!options.assetsDir.empty())
        return options.assetsDir;
    std::string besideExe = executableDir() + "/assets";
    if (std::filesystem::is_directory(besideExe))
        return besideExe;
    return SKYRAID_DEFAULT_ASSETS_DIR;
}

} // namespace

// Only references are kept: the options and the application must outlive the session.
HostSession::HostSession(const HostOptions& options, kite::Application& app)
    : m_options(options), m_app(app) {}

// The members, watchers included, are destroyed after this body, when both singletons are already
// gone, so a watcher's destructor must not count on the director or the user defaults.
HostSession::~HostSession() {
    kite::Director::destroyInstance();
    kite::UserDefault::destroyInstance();
}

// The order matters: output folders first, then the engine's settings, the seed and the frame
// size, then the watchers that read them, and the game last. The first failure returns false with
// its reason in `error`.
bool HostSession::launch(float pixelsWide, float pixelsHigh, std::string& error) {
    if (!makeOutputFolders(m_options, error))
        return false;
    kite::setVerboseLog(m_options.verbose);
    kite::FileUtils* files = kite::FileUtils::getInstance();
    // Absolute, so that names found inside assets (a font's page) resolve from anywhere.
    files->setAssetsRoot(std::filesystem::absolute(findAssetsRoot(m_options)).string());
    if (!m_options.dataDir.empty())
        files->setWritablePath(m_options.dataDir);

    // What the game's bridge reports as the platform's sound setting.
    kite::Device::setSoundEnabled(!m_options.mute);

    // Particles draw from streams of their own, numbered from the start of the run.
    kite::ParticleSystem::resetSeedCounter();
    // The chosen seed is kept in a member because the recording, the trace and the report all name
    // it, also when it came from the clock.
    m_seed = m_options.hasSeed ? m_options.seed : static_cast<long long>(std::time(nullptr));
    kite::Random::getInstance().setSeed(m_seed);

    // A negative budget means no limit, which is what a windowed run without `--frames` keeps.
    // `--frames 0` is a real budget: the first tick() already returns false.
    m_frameBudget = m_options.frames;
    if (m_frameBudget < 0 && m_options.headless)
        m_frameBudget = kHeadlessDemoFrames;

    kite::Director* director = kite::Director::getInstance();
    director->setFrameSize(pixelsWide, pixelsHigh);
    director->setLiveReportInterval(static_cast<unsigned long>(m_options.liveEvery));
    // A run that ends (a closed window, the game's exit) is described while it still stands.
    director->setBeforeEndCallback([this] {
        m_endReport = std::make_unique<kite::RunReport>();
        describe(*m_endReport, m_framesRun + 1); // This frame, which the end finishes, counts.
    });
    // Needs the seed and the director's frame size set above, since a recording's header copies
    // both.
    makeWatchers();
    for (const std::unique_ptr<FrameWatcher>& watcher : m_watchers)
        if (!watcher->beforeLaunch(error))
            return false;
    // The start scene, the host's scenes and the pilot are handed over before the launch call,
    // which is where the game starts.
    m_app.setStartSceneName(m_options.sceneName);
    addHostScenes(m_app);
    m_app.setAutoplay(m_options.autoplay);
    if (!m_app.applicationDidFinishLaunching()) {
        error = "the game failed to launch (see the log above)";
        return false;
    }
    return true;
}

// The order of the pushes is the order of the calls in every hook, so a player acts before the
// recorder on each tick. Moving a block changes which watcher sees the tick first.
void HostSession::makeWatchers() {
    const HostOptions& o = m_options;
    if (o.replay)
        m_watchers.push_back(std::make_unique<ReplayPlayer>(o.replayPath, *o.replay, m_app));
    if (!o.recordPath.empty()) {
        Replay start;
        start.version = gameVersion();
        start.seed = m_seed;
        // Read back from the director, not from `--size`, because the caller of launch() chooses
        // the frame's size.
        const kite::Size frame = kite::Director::getInstance()->getFrameSize();
        start.frameWidth = static_cast<int>(frame.width);
        start.frameHeight = static_cast<int>(frame.height);
        start.scene = o.sceneName;
        start.autoplay = o.autoplay;
        start.mute = o.mute;
        m_watchers.push_back(std::make_unique<ReplayRecorder>(o.recordPath, std::move(start), m_app));
    }
    if (!o.tracePath.empty())
        m_watchers.push_back(std::make_unique<TraceWriter>(
            o.tracePath, std::string("version ") + gameVersion() + " seed " + std::to_string(m_seed), m_app));
    if (o.stopAfterPlay >= 0)
        m_watchers.push_back(std::make_unique<PlayEndStop>(o.stopAfterPlay, m_app));
    if (!o.reportPath.empty()) {
        // m_watchers owns the object; the plain pointer stays good when the vector grows, as only
        // the unique_ptr moves. It stays null without `--report`.
        auto stats = std::make_unique<ObjectStats>(m_app);
        m_objectStats = stats.get();
        m_watchers.push_back(std::move(stats));
    }
}

bool HostSession::tick() {
    kite::Director* director = kite::Director::getInstance();
    // The budget is tested before the frame, not after it: with 600 frames the 600th call can
    // still return true, and the 601st returns false without running anything. A recorded failure
    // keeps the run stopped on later calls.
    if (director->isEnded() || !m_failure.empty() || (m_frameBudget >= 0 && m_framesRun >= m_frameBudget))
        return false;
    // The count goes up between the two loops, so the first tick is 0 for beforeTick and 1 for
    // afterTick.
    for (const std::unique_ptr<FrameWatcher>& watcher : m_watchers)
        watcher->beforeTick(m_framesRun);
    director->mainLoop();
    ++m_framesRun;
    // The first watcher to fail ends the loop, and those after it do not see this tick. Its reason
    // stays in m_failure for finish().
    for (const std::unique_ptr<FrameWatcher>& watcher : m_watchers)
        if (!watcher->afterTick(m_framesRun, m_failure))
            return false;
    return !director->isEnded();
}

// Every watcher is finished even after one has failed, since each may still have a file to write.
// The first reason is the one kept, unless a watcher had already stopped the run: then m_failure
// replaces it.
bool HostSession::finish(std::string& error) {
    bool ok = true;
    for (const std::unique_ptr<FrameWatcher>& watcher : m_watchers) {
        std::string why;
        if (!watcher->finish(m_framesRun, why) && ok) {
            ok = false;
            error = why;
        }
    }
    if (!m_failure.empty()) {
        error = m_failure;
        return false;
    }
    return ok;
}

// The frame count is a parameter because the end callback runs inside a tick that m_framesRun does
// not include yet.
void HostSession::describe(kite::RunReport& report, long long frames) const {
    report.set("frames", frames);
    report.set("scene", sceneClassName(kite::Director::getInstance()->getRunningScene()));
    report.set("seed", m_seed);
    report.set("version", gameVersion());
    m_app.describeRun(report);
    if (m_objectStats)
        m_objectStats->describe(report);
}

bool HostSession::writeReport(std::string& error) const {
    if (m_options.reportPath.empty())
        return true;
    // Once the director has ended, the report taken at that moment is used; otherwise the game
    // still stands and is described now.
    if (m_endReport)
        return m_endReport->writeToFile(m_options.reportPath, &error);
    kite::RunReport report;
    describe(report, m_framesRun);
    return report.writeToFile(m_options.reportPath, &error);
}

// Builds its line from the same fields as the report, and leaves out the score or the outcome when
// its text is empty.
std::string HostSession::summary() const {
    kite::RunReport live;
    if (!m_endReport)
        describe(live, m_framesRun);
    const kite::RunReport& report = m_endReport ? *m_endReport : live;
    std::string text = report.scalarAt("frames") + " frames, ending on " + report.scalarAt("scene");
    const std::string score = report.scalarAt("battle.score");
    if (!score.empty())
        text += ", battle score " + score;
    const std::string outcome = report.scalarAt("outcome");
    if (!outcome.empty())
        text += ", outcome " + outcome;
    return text;
}
