// The test harness of engine and game tests: a fresh director with a given frame
// size, fixed 1/60 s frames, injected touches and keys, a temporary data dir, and a
// capture of log lines. Every test that touches the engine makes one.
#pragma once

#include "kite/Event.h"
#include "kite/Size.h"
#include "kite/Vec2.h"

#include <string>
#include <vector>

namespace kite {
class Scene;
}

namespace kite::testing {

// A directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Ends with a slash.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Collects log lines while it lives; optionally keeps them off stderr.
class LogCapture {
public:
    explicit LogCapture(bool quiet = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    bool m_quiet;
};

struct HarnessOptions {
    Size frameSize{480, 800}; // Pixels.
    Size designSize{480, 800};
    long long seed = 1;
    std::string assetsRoot; // Empty: none set.
};

class Harness {
public:
    explicit Harness(const HarnessOptions& options = HarnessOptions());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Runs `scene` (or replaces the running one); it enters at the next frame.
    void run(Scene* scene);
    // Runs `frames` director ticks of 1/60 s.
    void step(int frames = 1);
    unsigned long frame() const;

    // Touches at design coordinates; each delivers at once, between frames, as the
    // host does.
    void touchDown(const Vec2& location, int id = 0);
    void touchMove(const Vec2& location, int id = 0);
    void touchUp(const Vec2& location, int id = 0);
    // Down and up at one place.
    void tap(const Vec2& location, int id = 0);
    // A drag from `from` to `to` over `frames` frames, moving once per frame.
    void drag(const Vec2& from, const Vec2& to, int frames, int id = 0);
    void pressKey(EventKeyboard::KeyCode code);

    const std::string& dataDir() const { return m_dataDir.path(); }
    LogCapture& logs() { return m_logs; }

private:
    TempDir m_dataDir;
    LogCapture m_logs;
};

} // namespace kite::testing
