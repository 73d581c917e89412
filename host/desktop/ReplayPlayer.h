// `--replay FILE`: starts the run from the replay's profile and clock, gives the game the
// recorded inputs before the ticks they came before, and compares the state hash wherever the
// replay has one, stopping at the first that differs. A script (no version) only plays.
#pragma once

#include "FrameWatcher.h"
#include "Replay.h"

namespace kite {
class Application;
}

class ReplayPlayer : public FrameWatcher {
public:
    ReplayPlayer(std::string path, const Replay& replay, const kite::Application& app);

    bool beforeLaunch(std::string& error) override;
    void beforeTick(long long frame) override;
    bool afterTick(long long frame, std::string& error) override;
    bool finish(long long frames, std::string& error) override;

private:
    // Taps the control `name` on the screen in front; false when there is none.
    static bool tapControl(const std::string& name);

    std::string m_path;
    const Replay& m_replay;
    const kite::Application& m_app;
    size_t m_next = 0; // The next input to give.
    long long m_lastMatched = 0;
    std::string m_failure; // A scripted tap that found no control.
};
