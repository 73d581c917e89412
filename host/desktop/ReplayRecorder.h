// `--record FILE`: keeps what the run starts from, every input the host gives between ticks (not
// the pilot's, which the game makes itself), and the state hash every 60 ticks; writes the
// replay when the run ends. The clock stands at launch for the whole run, so a day that turns
// during it cannot make the playback differ.
#pragma once

#include "FrameWatcher.h"
#include "Replay.h"

namespace kite {
class Application;
}

class ReplayRecorder : public FrameWatcher {
public:
    static constexpr long long kHashInterval = 60;

    // `start` holds what the host set from its flags (seed, size, scene, pilot, sound).
    ReplayRecorder(std::string path, Replay start, const kite::Application& app);
    ~ReplayRecorder() override;

    bool beforeLaunch(std::string& error) override;
    void beforeTick(long long frame) override;
    bool afterTick(long long frame, std::string& error) override;
    bool finish(long long frames, std::string& error) override;

private:
    std::string m_path;
    Replay m_replay;
    const kite::Application& m_app;
    long long m_frame = 0; // Inputs given now are played before this tick.
    bool m_inTick = false; // Inputs during a tick are the game's own.
    bool m_quitRecorded = false;
};
