// The game's application object, as the hosts see it: launch, background and
// foreground, the drawing surface it wants, and what it adds to a run report.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace kite {

class RunReport;
class Scene;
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

    // Scenes a host brings of its own (the engine's showcase), started by name like the
    // game's; set before launch. The game asks for one before its own names.
    void addHostScene(const std::string& name, std::function<Scene*()> create) {
        m_hostScenes[name] = create;
    }
    // The host's scene called `name`, made now; nullptr when the host has none so called.
    Scene* createHostScene(const std::string& name) const {
        auto found = m_hostScenes.find(name);
        return found == m_hostScenes.end() ? nullptr : found->second();
    }
    bool hasHostScene(const std::string& name) const { return m_hostScenes.count(name) != 0; }
    // The host's scene names, comma-separated in name order ("" when it has none).
    std::string describeHostScenes() const {
        std::string text;
        for (const auto& [name, create] : m_hostScenes)
            text += (text.empty() ? "" : ", ") + name;
        return text;
    }

private:
    std::string m_startSceneName;
    std::map<std::string, std::function<Scene*()>> m_hostScenes;
    bool m_autoplay = false;
};

} // namespace kite
