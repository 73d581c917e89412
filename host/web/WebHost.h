// The web host: the game on a page's canvas (kite's `WebCanvas`), drawn by the GL ES 2
// backend on WebGL, sound through OpenAL, the profile in the page's local storage.
#pragma once

#include "HostOptions.h"

#include <memory>
#include <string>

namespace kite {
class Application;
class WebCanvas;
} // namespace kite

class HostSession;

class WebHost {
public:
    // nullptr with the reason in `error` when the page has no canvas with WebGL.
    static std::unique_ptr<WebHost> open(const HostOptions& options, kite::Application& app,
                                         std::string& error);
    ~WebHost();

    // Launches the game and hands the frame loop to the browser; returns at once. False
    // (logged) when the game cannot start.
    bool start();
    // What the run looks like now: frames, the screen, the battle's score.
    std::string status() const;
    kite::WebCanvas& canvas() { return *m_canvas; }

private:
    WebHost(const HostOptions& options, kite::Application& app, std::unique_ptr<kite::WebCanvas> canvas);
    // One tick of the session, timed.
    bool timedTick();
    // The run is over: writes `--report` and prints it for the page to read.
    void finish();

    const HostOptions& m_options;
    kite::Application& m_app;
    std::unique_ptr<kite::WebCanvas> m_canvas;
    std::unique_ptr<HostSession> m_session;
    // Wall time spent in the ticks, in milliseconds; logged when the run is over.
    struct {
        double total = 0;
        double longest = 0;
    } m_tickMs;
};
