// The web host. Each animation frame runs the logic ticks that time has made due (every
// one exactly one frame interval); the browser shows what the last one drew.
#include "WebHost.h"

#include "HostSession.h"

#include "kite/Application.h"
#include "kite/AudioEngine.h"
#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/GLES2Backend.h"
#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/WebCanvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// Opens the canvas, starts a session on it and leaves the browser's loop to drive the game. The
// host is built only once the canvas is open; starting it then picks the sound, installs the
// drawing backend, launches the session and hands over two callbacks, one to tick and time the
// game and one to report at the end. Both hold the host's address and use the session, so both
// objects must last as long as the loop.
std::unique_ptr<WebHost> WebHost::open(const HostOptions& options, kite::Application& app,
                                       std::string& error) {
    kite::WebCanvasOptions canvasOptions;
    canvasOptions.attrs = app.initGLContextAttrs();
    std::unique_ptr<kite::WebCanvas> canvas = kite::WebCanvas::open(canvasOptions, error);
    if (!canvas)
        return nullptr;
    return std::unique_ptr<WebHost>(new WebHost(options, app, std::move(canvas)));
}

WebHost::WebHost(const HostOptions& options, kite::Application& app, std::unique_ptr<kite::WebCanvas> canvas)
    : m_options(options), m_app(app), m_canvas(std::move(canvas)) {
    m_canvas->onEnterBackground = [this] { m_app.applicationDidEnterBackground(); };
    m_canvas->onEnterForeground = [this] { m_app.applicationWillEnterForeground(); };
}

WebHost::~WebHost() = default;

bool WebHost::start() {
    // The backend is chosen before the session is made and before the engine is asked for its name
    // below.
    if (m_options.mute)
        kite::AudioEngine::useSilentBackend();
    else
        kite::AudioEngine::useDeviceBackend();
    m_session = std::make_unique<HostSession>(m_options, m_app);
    std::string error;
    std::unique_ptr<kite::RenderBackend> backend = kite::createGLES2Backend(&error);
    if (!backend) {
        kite::log("skyraid: cannot draw on the canvas: %s", error.c_str());
        return false;
    }
    kite::Director::getInstance()->getRenderer()->setBackend(std::move(backend));
    kite::Size pixels = m_canvas->getDrawableSize();
    kite::log("skyraid: canvas %dx%d, %s, sound %s", static_cast<int>(pixels.width),
              static_cast<int>(pixels.height), m_canvas->getContextDescription().c_str(),
              kite::AudioEngine::getInstance()->getBackendName());
    kite::Rect frame = m_canvas->getFrameRect();
    // The origin is passed as whole numbers, so a fraction is cut off: 12.7 becomes 12.
    kite::Director::getInstance()->setFrameOrigin(
        {static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y)});
    // The session is sized by the frame rectangle; the drawable size in pixels is only logged.
    if (!m_session->launch(frame.size.width, frame.size.height, error)) {
        kite::log("skyraid: %s", error.c_str());
        return false;
    }
    m_canvas->runFrameLoop([this] { return timedTick(); }, [this] { finish(); });
    return true;
}

bool WebHost::timedTick() {
    double start = emscripten_get_now();
    bool running = m_session->tick();
    double spent = emscripten_get_now() - start;
    m_tickMs.total += spent;
    m_tickMs.longest = std::max(m_tickMs.longest, spent);
    if (m_session->framesRun() == 1)
        // Page time: milliseconds since the page began to load.
        kite::log("skyraid: first frame drawn at %.0f ms", emscripten_get_now());
    return running;
}

std::string WebHost::status() const {
    // The session is made in `start`, so a status asked for before that gets the fixed text
    // instead of a null dereference.
    return m_session ? m_session->summary() : "not started";
}

void WebHost::finish() {
    // The page stays open on the last frame; it says why nothing moves any more.
    EM_ASM({
        if (Module.setStatus)
            Module.setStatus("Skyraid has ended. Reload the page to play again.");
    });
    std::string error;
    // A failed write ends the method here, so neither the summary nor the timings are logged.
    if (!m_session->writeReport(error)) {
        kite::log("skyraid: %s", error.c_str());
        return;
    }
    kite::log("skyraid: run over: %s", m_session->summary().c_str());
    // At least 1, so a run that ended without a frame does not divide by zero. With 21 ms spent
    // over 3 frames the average is 7.00.
    long long frames = std::max(1LL, m_session->framesRun());
    kite::log("skyraid: logic and drawing took %.2f ms a frame on average, %.2f ms at most",
              m_tickMs.total / static_cast<double>(frames), m_tickMs.longest);
    if (m_options.reportPath.empty())
        return;
    // The page reads the report from the console: one line, after a fixed prefix.
    kite::FileResult<std::string> report = kite::FileUtils::getInstance()->readString(m_options.reportPath);
    std::string line = report.value;
    // Line breaks would split the report over several console lines. Only this copy changes, not
    // the file.
    for (char& c : line)
        if (c == '\n')
            c = ' ';
    kite::log("skyraid-report: %s", line.c_str());
}
