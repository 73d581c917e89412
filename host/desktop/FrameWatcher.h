// Something a host session runs around every tick: a replay's recorder or player, a trace, the
// object statistics of the report. The session calls them in the order it made them.
#pragma once

#include <string>

class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    // The writable path is set; the game has not launched yet. False stops the run.
    virtual bool beforeLaunch(std::string& error) { return true; }
    // Just before tick `frame` (0-based: the ticks run so far).
    virtual void beforeTick(long long frame) {}
    // Just after tick `frame` (1-based: the ticks run now); false stops the run, saying why.
    virtual bool afterTick(long long frame, std::string& error) { return true; }
    // The run is over after `frames` ticks; false when it failed, saying why.
    virtual bool finish(long long frames, std::string& error) { return true; }
};
