// The game's application object, as the hosts see it: launch, background and
// foreground, the drawing surface it wants, and what it adds to a run report.
#pragma once

#include <string>

namespace kite {

class RunReport;
class StateSink;

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

class Application {
public:
    virtual ~Application() = default;

    virtual GLContextAttrs initGLContextAttrs() { return {}; }
    // Builds the first scene; false stops the host with an error.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Adds the game's figures to the report written at exit.
    virtual void describeRun(RunReport& report) const { (void)report; }
    // Lists the state this frame's game is made of (replays hash it, traces write it down).
    virtual void describeState(StateSink& sink) const { (void)sink; }

    // The scene a host asks to start at instead of the game's first one (`--scene`),
    // set before launch; empty for the normal start.
    void setStartSceneName(const std::string& name) { m_startSceneName = name; }
    const std::string& getStartSceneName() const { return m_startSceneName; }
    // Whether a host asks for the game's own pilot to fly instead of a player (`--autoplay`),
    // set before launch; the pilot drags through the same touches a finger would.
    void setAutoplay(bool autoplay) { m_autoplay = autoplay; }
    bool isAutoplay() const { return m_autoplay; }

private:
    std::string m_startSceneName;
    bool m_autoplay = false;
};

} // namespace kite
