// The windowed host: the game in an SDL2 window (kite's `DesktopWindow`), drawn by
// the GL ES 2 backend, with fixed logic ticks paced by vsync.
#pragma once

#include "HostOptions.h"

#include <memory>
#include <string>

namespace kite {
class Application;
class DesktopWindow;
} // namespace kite

class WindowHost {
public:
    // nullptr with the reason in `error` when no window can be opened (no display).
    static std::unique_ptr<WindowHost> open(kite::Application& app, std::string& error);
    ~WindowHost();

    // Runs the game until the window closes, the game ends or `--frames` are spent;
    // returns the process exit code. Sound is on unless `--mute`.
    int run(const HostOptions& options);

private:
    WindowHost(kite::Application& app, std::unique_ptr<kite::DesktopWindow> window);
    // Ticks and displays frames until the session is over.
    void loop(class HostSession& session);

    kite::Application& m_app;
    std::unique_ptr<kite::DesktopWindow> m_window;
    std::string m_screenshotPath; // `--screenshot`: the last frame's picture.
};
