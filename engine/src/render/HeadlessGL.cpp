// Headless EGL contexts: Mesa's surfaceless platform with a framebuffer object, or the
// default display with a pbuffer surface when that platform is missing.
#include "kite/HeadlessGL.h"

#include "render/GL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace kite {

namespace {

// Creates an offscreen GL context through EGL and reads its frames back. `create` first tries the
// surfaceless display, with renderbuffers in a framebuffer object as the target, and turns to a
// pbuffer on the default display if a step fails, clearing the half-built state in between. The
// handles live in `State`, which both paths fill and `destroy` empties; 0 or an EGL_NO_ value
// marks what was not made. A successful path leaves its context current, and `finish`, `endFrame`
// and `readPixels` act on whatever context is current on the calling thread.
std::string eglErrorName(EGLint code) {
    static const struct {
        EGLint code;
        const char* name;
    } kNames[] = {
        {EGL_SUCCESS, "EGL_SUCCESS"},
        {EGL_NOT_INITIALIZED, "EGL_NOT_INITIALIZED"},
        {EGL_BAD_ACCESS, "EGL_BAD_ACCESS"},
        {EGL_BAD_ALLOC, "EGL_BAD_ALLOC"},
        {EGL_BAD_ATTRIBUTE, "EGL_BAD_ATTRIBUTE"},
        {EGL_BAD_CONFIG, "EGL_BAD_CONFIG"},
        {EGL_BAD_CONTEXT, "EGL_BAD_CONTEXT"},
        {EGL_BAD_CURRENT_SURFACE, "EGL_BAD_CURRENT_SURFACE"},
        {EGL_BAD_DISPLAY, "EGL_BAD_DISPLAY"},
        {EGL_BAD_MATCH, "EGL_BAD_MATCH"},
        {EGL_BAD_NATIVE_PIXMAP, "EGL_BAD_NATIVE_PIXMAP"},
        {EGL_BAD_NATIVE_WINDOW, "EGL_BAD_NATIVE_WINDOW"},
        {EGL_BAD_PARAMETER, "EGL_BAD_PARAMETER"},
        {EGL_BAD_SURFACE, "EGL_BAD_SURFACE"},
        {EGL_CONTEXT_LOST, "EGL_CONTEXT_LOST"},
    };
    for (const auto& entry : kNames)
        if (entry.code == code)
            return entry.name;
    // A code outside the table is shown in hex with at least four digits: 0x12 becomes "EGL error
    // 0x0012". Even eight digits fit in the 32 bytes.
    char text[32];
    std::snprintf(text, sizeof(text), "EGL error 0x%04x", static_cast<unsigned>(code));
    return text;
}

// Call this straight after the EGL call that failed. eglGetError reports on the thread's latest
// EGL call, so another one in between would replace the code.
std::string failure(const char* what) {
    return std::string(what) + " failed (" + eglErrorName(eglGetError()) + ")";
}

// Finds whole names in a space-separated list; strstr alone would also accept the start of a
// longer name. Looking for `EGL_KHR_image`, the entry `EGL_KHR_image_base` is passed over because
// `_` follows the match. A null list, which a failed query returns, counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length)
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    return false;
}

} // namespace

// The EGL and GL objects of one context. The surfaceless path leaves `surface` unset and fills the
// three GL names; the pbuffer path does the reverse. There is no destructor, so `destroy` has to
// run before a `State` goes away.
struct HeadlessGL::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // Stays 0 on the pbuffer path. Binding 0 selects the surface's own framebuffer, so
    // `makeCurrent` can bind this without asking which path was taken.
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;

    // Takes the first config in EGL's sort order; the sizes are minimums, not exact matches.
    // `surfaceType` is a bit mask: 0 asks for no surface support at all, while EGL_PBUFFER_BIT
    // admits only configs that can back a pbuffer.
    bool chooseConfig(EGLint surfaceType, HeadlessGL::Api api, EGLConfig* config, std::string* error) {
        const EGLint renderable = api == HeadlessGL::Api::GLES2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_BIT;
        const EGLint attributes[] = {
            EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,          EGL_BLUE_SIZE,    8,
            EGL_ALPHA_SIZE,   8,           EGL_DEPTH_SIZE,      24,         EGL_STENCIL_SIZE, 8,
            EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, renderable, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, config, 1, &count)) {
            *error = failure("eglChooseConfig");
            return false;
        }
        // eglChooseConfig also succeeds when nothing matches, so only the count tells whether
        // `config` was written.
        if (count == 0) {
            *error = "no EGL config with 8-bit RGBA, 24-bit depth and 8-bit stencil";
            return false;
        }
        return true;
    }

    bool createContext(EGLConfig config, HeadlessGL::Api api, std::string* error) {
        bool es = api == HeadlessGL::Api::GLES2;
        // The bound API is per-thread state that decides which kind of context eglCreateContext
        // makes, so it has to be set first.
        if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
            *error = failure("eglBindAPI");
            return false;
        }
        const EGLint esAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        const EGLint glAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : glAttributes);
        if (context == EGL_NO_CONTEXT) {
            *error = failure("eglCreateContext");
            return false;
        }
        return true;
    }

    // A framebuffer object stands in for the window: colour, depth and stencil.
    bool createFramebuffer(int width, int height, HeadlessGL::Api api, std::string* error) {
        // The extension string can only be read with a context current, which is why
        // `trySurfaceless` calls this as its last step.
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        bool desktop = api == HeadlessGL::Api::DESKTOP_GL;
        // Core ES 2.0 promises only renderbuffer colour formats of 16 bits, so 8 bits per channel
        // depend on this extension.
        if (!desktop && !hasExtension(extensions, "GL_OES_rgb8_rgba8")) {
            *error = "GL_OES_rgb8_rgba8 is missing: no 8-bit RGBA framebuffer";
            return false;
        }
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        // A failure from here on leaves the names made so far in the fields, where the caller's
        // `destroy` finds and deletes them.
        if (!desktop && !hasExtension(extensions, "GL_OES_packed_depth_stencil")) {
            *error = "GL_OES_packed_depth_stencil is missing: no 24-bit depth with 8-bit stencil";
            return false;
        }
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        // The same renderbuffer holds depth and stencil and is attached twice, because ES 2.0 has
        // no combined attachment point.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            char text[80];
            std::snprintf(text, sizeof(text), "the framebuffer object is incomplete (0x%04x)",
                          static_cast<unsigned>(status));
            *error = text;
            return false;
        }
        // A context takes its initial viewport from the first surface it is made current with.
        // Here there was none, so without this call the viewport would be empty.
        glViewport(0, 0, width, height);
        return true;
    }

    // Each step needs the one before it: client extension, display, display extension, context,
    // framebuffer. A failure returns at once and leaves what was made in the fields, so the caller
    // has to run `destroy` before trying another path.
    bool trySurfaceless(int width, int height, HeadlessGL::Api api, std::string* error) {
        // Asking without a display gives the client extensions, which are known before any display
        // exists. An EGL that cannot answer returns null, which `hasExtension` reads as not
        // offered.
        const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(client, "EGL_MESA_platform_surfaceless")) {
            *error = "EGL_MESA_platform_surfaceless is not offered";
            return false;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            *error = "eglGetPlatformDisplayEXT is missing";
            return false;
        }
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            *error = failure("the surfaceless display");
            // Cleared so that `destroy` returns early and makes no calls on a display that did not
            // initialise.
            display = EGL_NO_DISPLAY;
            return false;
        }
        // Without this extension eglMakeCurrent refuses a context that comes with no surfaces.
        if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
            *error = "EGL_KHR_surfaceless_context is not offered";
            return false;
        }
        EGLConfig config = nullptr;
        if (!chooseConfig(0, api, &config, error) || !createContext(config, api, error))
            return false;
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            *error = failure("eglMakeCurrent without a surface");
            return false;
        }
        return createFramebuffer(width, height, api, error);
    }

    // Draws into the pbuffer's own framebuffer, so no GL names are made here. Failures leave
    // partial state for `destroy`, as in `trySurfaceless`.
    bool tryPbuffer(int width, int height, HeadlessGL::Api api, std::string* error) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            *error = failure("the default display");
            display = EGL_NO_DISPLAY;
            return false;
        }
        EGLConfig config = nullptr;
        // The config has to carry the pbuffer bit, or eglCreatePbufferSurface rejects it.
        if (!chooseConfig(EGL_PBUFFER_BIT, api, &config, error) || !createContext(config, api, error))
            return false;
        const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, attributes);
        if (surface == EGL_NO_SURFACE) {
            *error = failure("eglCreatePbufferSurface");
            return false;
        }
        if (!eglMakeCurrent(display, surface, surface, context)) {
            *error = failure("eglMakeCurrent");
            return false;
        }
        glViewport(0, 0, width, height);
        return true;
    }

    // Displays stay initialised: EGL hands every caller the same display, and
    // terminating it would pull it from under another context of this process.
    void destroy() {
        // The display is reset at the end of this method, so a second call, such as the
        // destructor's after a failed path was cleared, stops here.
        if (display == EGL_NO_DISPLAY)
            return;
        // GL names can only be deleted with their context current. If that fails they are just
        // forgotten: the context shares with no other, so they go when it is destroyed.
        if (context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context)) {
            if (framebuffer)
                glDeleteFramebuffers(1, &framebuffer);
            // Deleting the name 0 does nothing, so a half-built framebuffer needs no further
            // checks.
            GLuint renderbuffers[2] = {colour, depthStencil};
            glDeleteRenderbuffers(2, renderbuffers);
        }
        framebuffer = colour = depthStencil = 0;
        // EGL puts off destroying a context or surface while it is current, so both are unbound
        // first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        context = EGL_NO_CONTEXT;
        surface = EGL_NO_SURFACE;
        display = EGL_NO_DISPLAY;
    }
};

HeadlessGL::HeadlessGL() : m_state(std::make_unique<State>()) {}

// Besides destroying its own objects, this resets the EGL state of the calling thread. Another
// context in use on that thread has to be made current again afterwards.
HeadlessGL::~HeadlessGL() {
    m_state->destroy();
    eglReleaseThread();
}

// Returns null on failure, with the reasons of both paths in `error` unless that is null. On
// success the new context is current on the calling thread.
std::unique_ptr<HeadlessGL> HeadlessGL::create(int pixelsWide, int pixelsHigh, std::string* error, Api api) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        if (error)
            *error = "HeadlessGL: a frame of " + std::to_string(pixelsWide) + "x" +
                     std::to_string(pixelsHigh) + " pixels cannot be made";
        return nullptr;
    }
    std::unique_ptr<HeadlessGL> gl(new HeadlessGL());
    gl->m_pixelsWide = pixelsWide;
    gl->m_pixelsHigh = pixelsHigh;
    std::string surfaceless, pbuffer;
    if (gl->m_state->trySurfaceless(pixelsWide, pixelsHigh, api, &surfaceless)) {
        gl->m_kind = "surfaceless";
    } else {
        // `tryPbuffer` overwrites the display and context fields, so anything left from the first
        // path would leak if it were not destroyed here.
        gl->m_state->destroy();
        if (!gl->m_state->tryPbuffer(pixelsWide, pixelsHigh, api, &pbuffer)) {
            gl->m_state->destroy();
            if (error)
                *error = "HeadlessGL: no EGL context (surfaceless: " + surfaceless + "; pbuffer: " + pbuffer +
                         "); run with EGL_LOG_LEVEL=debug for the driver's view";
            return nullptr;
        }
        gl->m_kind = "pbuffer";
    }
    if (const GLubyte* renderer = glGetString(GL_RENDERER))
        gl->m_renderer = reinterpret_cast<const char*>(renderer);
    return gl;
}

bool HeadlessGL::makeCurrent() {
    State& s = *m_state;
    if (s.display == EGL_NO_DISPLAY || !eglMakeCurrent(s.display, s.surface, s.surface, s.context))
        return false;
    // The caller may have left another framebuffer bound in this context; this turns drawing back
    // to the frame.
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    return true;
}

// Only unbinds: the objects live on, and `makeCurrent` brings them back. It clears whatever
// context is current on this thread, not just this one.
void HeadlessGL::release() {
    State& s = *m_state;
    if (s.display != EGL_NO_DISPLAY)
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void HeadlessGL::finish() {
    glFinish();
}

// Waits for the frame, as a swap throttles to the display. A flush alone still lets the driver run
// frames ahead, and on llvmpipe that was both slower and larger.
void HeadlessGL::endFrame() {
    glFinish();
}

// Returns rows bottom first, as GL orders them: in a 2x2 frame, bytes 0 to 3 are the bottom left
// pixel. The sizes are widened before multiplying, since 30000 x 30000 x 4 bytes is more than an
// int holds.
std::vector<uint8_t> HeadlessGL::readPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(m_pixelsWide) * static_cast<size_t>(m_pixelsHigh) * 4);
    // A larger alignment left by other code could pad the rows: at 8, a row of 3 pixels takes 16
    // bytes instead of 12, and the read would run past the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_pixelsWide, m_pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace kite
