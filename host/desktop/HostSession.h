// What every host does around the game: engine set-up from the flags (assets,
// data dir, seed, frame size), launch, the frame count, and the run report.
#pragma once

#include "HostOptions.h"

#include <memory>
#include <string>
#include <vector>

class FrameWatcher;
class ObjectStats;

namespace kite {
class Application;
class RunReport;
} // namespace kite

class HostSession {
public:
    HostSession(const HostOptions& options, kite::Application& app);
    ~HostSession();

    // Sets up the engine for a frame of `pixelsWide` x `pixelsHigh` and launches the game.
    bool launch(float pixelsWide, float pixelsHigh, std::string& error);
    // One director frame; false once the run is over (frame budget spent, game ended, or a
    // replay's desync).
    bool tick();
    // Ends the watchers' work (writes `--record` and `--trace`); false when the run failed,
    // as a replay that desynced, with the reason in `error`.
    bool finish(std::string& error);
    long long framesRun() const { return m_framesRun; }
    // Whether the next tick is the last the frame budget allows.
    bool isLastTick() const { return m_frameBudget >= 0 && m_framesRun + 1 == m_frameBudget; }
    long long seed() const { return m_seed; }
    // Writes `--report` when it was asked for.
    bool writeReport(std::string& error) const;
    // One line of what the run did: frames, the screen at the end, the battle's score and outcome.
    std::string summary() const;

private:
    void describe(kite::RunReport& report, long long frames) const;
    // The recorder, player, trace and statistics the flags ask for, in the order they run.
    void makeWatchers();

    const HostOptions& m_options;
    kite::Application& m_app;
    long long m_framesRun = 0;
    long long m_frameBudget = -1;
    long long m_seed = 0;
    // What the run looked like just before its director ended, if it did.
    std::unique_ptr<kite::RunReport> m_endReport;
    std::vector<std::unique_ptr<FrameWatcher>> m_watchers;
    ObjectStats* m_objectStats = nullptr; // One of the watchers, with `--report`.
    std::string m_failure;                // Why a watcher stopped the run.
};
