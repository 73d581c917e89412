// `--trace FILE`: after every tick, one line naming the frame and the screen, then one line per
// object the game lists and one line of its counters (docs/trace.md has the format).
#pragma once

#include "FrameWatcher.h"

#include <cstdio>
#include <string>

namespace kite {
class Application;
}

class TraceWriter : public FrameWatcher {
public:
    // `header` follows the format line: the version and seed the run started from.
    TraceWriter(std::string path, std::string header, const kite::Application& app);
    ~TraceWriter() override;

    bool beforeLaunch(std::string& error) override;
    bool afterTick(long long frame, std::string& error) override;
    bool finish(long long frames, std::string& error) override;

private:
    std::string m_path;
    std::string m_header;
    const kite::Application& m_app;
    std::FILE* m_file = nullptr;
};
