// The headless host: a portrait phone-sized frame (480 x 800 unless `--size`), stepped until the budget is
// spent. Frames are drawn through EGL only when a screenshot is asked for; otherwise the null backend keeps
// runs free of any graphics.
#include "HeadlessHost.h"

#include "HostSession.h"

#include "kite/Director.h"
#include "kite/GLES2Backend.h"
#include "kite/HeadlessGL.h"
#include "kite/Image.h"
#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/TextureCache.h"

#include <future>
#include <memory>

namespace {

// The offscreen context and a GLES2 backend drawing into it, the context left current on no thread.
struct Drawing {
    std::unique_ptr<kite::HeadlessGL> gl;
    std::unique_ptr<kite::RenderBackend> backend;
};

// Made on a thread of its own: the driver's start (loading and relocating its libraries, making its
// screen and context, compiling the backend's programs) takes about as long as loading the first
// screen, and neither needs the other until the first frame is drawn.
std::future<Drawing> prepareDrawingAside(const HostOptions& options, std::string& error) {
    return std::async(std::launch::async, [&options, &error] {
        Drawing drawing;
        drawing.gl = kite::HeadlessGL::create(options.frameWidth, options.frameHeight, &error);
        if (!drawing.gl)
            return drawing;
        drawing.backend = kite::createGLES2Backend(&error);
        drawing.gl->release();
        if (!drawing.backend)
            drawing.gl.reset();
        return drawing;
    });
}

// Makes the context current here and gives the director its backend.
std::unique_ptr<kite::HeadlessGL> startDrawing(Drawing drawing, std::string& error) {
    if (!drawing.gl)
        return nullptr;
    if (!drawing.gl->makeCurrent()) {
        error = "the offscreen context cannot be made current";
        return nullptr;
    }
    kite::Director::getInstance()->getRenderer()->setBackend(std::move(drawing.backend));
    return std::move(drawing.gl);
}

int fail(const std::string& error) {
    kite::log("skyraid: %s", error.c_str());
    return 1;
}

} // namespace

int runHeadless(const HostOptions& options, kite::Application& app) {
    std::string error;
    // Declared before the session: the director (and its GL backend) ends first.
    std::unique_ptr<kite::HeadlessGL> gl;
    std::string glError;
    std::future<Drawing> makingGL;
    if (!options.screenshotPath.empty())
        makingGL = prepareDrawingAside(options, glError);
    // Nothing is drawn without the screenshot: pictures need only their sizes.
    kite::TextureCache::getInstance()->setDecodePixels(makingGL.valid());

    HostSession session(options, app);
    if (!session.launch(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight),
                        error))
        return fail(error);
    if (makingGL.valid() && !(gl = startDrawing(makingGL.get(), glError)))
        return fail("cannot draw headless for the screenshot: " + glError);
    for (bool running = true; running;) {
        running = session.tick();
        if (gl)
            gl->endFrame();
    }
    const bool finished = session.finish(error);
    if (!finished)
        kite::log("skyraid: %s", error.c_str());
    if (gl && !kite::writePNG(options.screenshotPath,
                              kite::Director::getInstance()->getRenderer()->readFrame(), &error))
        return fail(error);
    if (!session.writeReport(error))
        return fail(error);
    kite::log("skyraid: headless run: %s", session.summary().c_str());
    if (!finished)
        return kReplayFailedStatus;
    if (options.screenshotPath.empty())
        kite::log("skyraid: --screenshot FILE writes its last frame; a display (or xvfb-run) opens a window");
    return 0;
}
