// The report's "objects": for each kind the game lists (`Application::describeState`), the first
// frame one was seen and how many there were per frame (median, 99th percentile, most) over the
// frames of play: those where the game's counter "in_play", if it lists one, is not 0.
// Also the game's counters as they stood on the last frame of play ("at_end_of_play": a lost
// battle's lose screen no longer shows them). tools/balance reads the boss's first frame, the
// enemy bullets on screen and those counters from it.
#pragma once

#include "FrameWatcher.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kite {
class Application;
class RunReport;
} // namespace kite

class ObjectStats : public FrameWatcher {
public:
    explicit ObjectStats(const kite::Application& app) : m_app(app) {}

    bool afterTick(long long frame, std::string& error) override;
    void describe(kite::RunReport& report) const;

private:
    struct Kind {
        long long firstFrame = 0;
        std::vector<int> perFrame; // One a frame of play; those before the first sighting count 0.
    };

    const kite::Application& m_app;
    std::map<char, Kind> m_kinds;
    std::map<std::string, int64_t> m_lastCounters;
    long long m_framesOfPlay = 0;
};
