// The windowed host. Each displayed frame handles input, runs the logic ticks that
// wall time has made due (at most four, every one exactly one frame interval), and
// swaps; vsync, or a short wait when no tick is due, paces the loop.
#include "WindowHost.h"

#include "HeadlessHost.h"
#include "HostSession.h"
#include "Screenshot.h"

#include "kite/Application.h"
#include "kite/AudioEngine.h"
#include "kite/DesktopWindow.h"
#include "kite/Director.h"
#include "kite/FrameStepper.h"
#include "kite/GLES2Backend.h"
#include "kite/Log.h"
#include "kite/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxTicksPerFrame = 4;
// How long to sleep between checks while the window is minimised.
constexpr double kBackgroundWaitSeconds = 0.1;

// The replay's frame, centred in the drawable (cut where the drawable is smaller).
kite::Rect replayFrame(const kite::Size& drawable, const HostOptions& options) {
    const float w = static_cast<float>(options.frameWidth), h = static_cast<float>(options.frameHeight);
    return kite::Rect(std::max(0.0f, std::floor((drawable.width - w) / 2)),
                      std::max(0.0f, std::floor((drawable.height - h) / 2)), w, h);
}

} // namespace

std::unique_ptr<WindowHost> WindowHost::open(kite::Application& app, std::string& error) {
    kite::DesktopWindowOptions options;
    options.attrs = app.initGLContextAttrs();
    std::unique_ptr<kite::DesktopWindow> window = kite::DesktopWindow::open(options, error);
    if (!window)
        return nullptr;
    return std::unique_ptr<WindowHost>(new WindowHost(app, std::move(window)));
}

WindowHost::WindowHost(kite::Application& app, std::unique_ptr<kite::DesktopWindow> window)
    : m_app(app), m_window(std::move(window)) {
    m_window->onEnterBackground = [this] { m_app.applicationDidEnterBackground(); };
    m_window->onEnterForeground = [this] { m_app.applicationWillEnterForeground(); };
    m_window->onScreenshotKey = [] { requestScreenshot(nextScreenshotPath()); };
}

WindowHost::~WindowHost() = default;

int WindowHost::run(const HostOptions& options) {
    m_screenshotPath = options.screenshotPath;
    if (options.mute)
        kite::AudioEngine::useSilentBackend();
    else
        kite::AudioEngine::useDeviceBackend();

    // The session ends the director, and with it the GL backend, before the window
    // (a member) takes the context away.
    HostSession session(options, m_app);
    std::string error;
    std::unique_ptr<kite::RenderBackend> backend = kite::createGLES2Backend(&error);
    if (!backend) {
        kite::log("skyraid: cannot draw in the window: %s", error.c_str());
        return 1;
    }
    kite::Director::getInstance()->getRenderer()->setBackend(std::move(backend));

    kite::Size pixels = m_window->getDrawableSize();
    kite::log("skyraid: window %dx%d, %s, sound %s", static_cast<int>(pixels.width),
              static_cast<int>(pixels.height), m_window->getContextDescription().c_str(),
              kite::AudioEngine::getInstance()->getBackendName());
    // A window wider than the design's shape shows the game in a column between bars.
    kite::Rect frame = m_window->getFrameRect();
    // A replay plays in the frame it was recorded in: the game's visible area follows it.
    if (options.replay) {
        m_window->setGameInputEnabled(false);
        frame = replayFrame(m_window->getDrawableSize(), options);
    }
    kite::Director::getInstance()->setFrameOrigin(
        {static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y)});
    if (!session.launch(frame.size.width, frame.size.height, error)) {
        kite::log("skyraid: %s", error.c_str());
        return 1;
    }
    loop(session);
    if (!session.finish(error)) {
        kite::log("skyraid: %s", error.c_str());
        session.writeReport(error);
        return kReplayFailedStatus;
    }
    if (!session.writeReport(error)) {
        kite::log("skyraid: %s", error.c_str());
        return 1;
    }
    return 0;
}

void WindowHost::loop(HostSession& session) {
    kite::Director* director = kite::Director::getInstance();
    kite::FrameStepper stepper(director->getAnimationInterval(), kMaxTicksPerFrame);
    double last = m_window->getSeconds();
    for (bool running = true; running;) {
        m_window->pollEvents();
        // A closing window still needs the tick in which the director ends.
        bool closing = m_window->isCloseRequested();
        if (!director->isAnimating() && !closing) {
            m_window->waitEvents(kBackgroundWaitSeconds);
            last = m_window->getSeconds(); // No catching up on time spent away.
            continue;
        }
        if (director->getAnimationInterval() != stepper.getInterval())
            stepper = kite::FrameStepper(director->getAnimationInterval(), kMaxTicksPerFrame);
        double now = m_window->getSeconds();
        int ticks = stepper.advance(now - last);
        last = now;
        if (closing)
            ticks = std::max(ticks, 1);
        if (ticks == 0) {
            m_window->waitEvents(stepper.timeToNextTick());
            continue;
        }
        for (int i = 0; i < ticks && running; ++i) {
            m_window->stepVirtualDrag();
            if (session.isLastTick() && !m_screenshotPath.empty())
                requestScreenshot(m_screenshotPath);
            running = session.tick();
        }
        m_window->swapBuffers();
    }
}
