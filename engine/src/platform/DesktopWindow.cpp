// The SDL2 window and its GL context. OpenGL ES 2.0 comes first (through EGL, the
// only way Mesa offers it on X servers such as Xvfb); desktop OpenGL 2.1 is the
// fallback, since its shading language runs the same ES 2 shaders.
#include "kite/DesktopWindow.h"

#include "kite/Director.h"
#include "kite/Letterbox.h"
#include "kite/Log.h"
#include "platform/WindowInput.h"

#include <SDL.h>

#include <algorithm>

namespace kite {

namespace {

// Opens a window with a GL context, passes its events on and works out the frame the game draws
// in. open tries the context kinds in order and wraps the first that works; after that the owner
// polls or waits for events and swaps buffers. Quit and window events are handled in Impl, which
// tells the Director about closing and new sizes, while other events go to WindowInput. Impl owns
// the SDL handles and one share of the SDL subsystems, and gives them back when destroyed.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
constexpr unsigned kGLVersion = 0x1F02; // GL_VERSION, for glGetString.

struct ContextKind {
    const char* name;
    int profile;
    int major, minor;
    const char* esDriverHint;
};

// In order of preference. Impl keeps a pointer to the entry it used, so the table has to outlive
// every window. Profile 0 asks for no particular profile, as OpenGL 2.1 is older than profiles.
const ContextKind kContextKinds[] = {
    {"OpenGL ES 2.0", SDL_GL_CONTEXT_PROFILE_ES, 2, 0, "1"},
    {"OpenGL 2.1", 0, 2, 1, "0"},
};

void setContextAttributes(const ContextKind& kind, const GLContextAttrs& attrs) {
    // SDL keeps attributes between attempts, so without the reset a failed first kind could affect
    // the second. All of this must come before SDL_CreateWindow, which uses the attributes to
    // choose the window's format.
    SDL_GL_ResetAttributes();
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, kind.esDriverHint);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The window's size in points: as asked, shrunk (keeping its shape) to fit the display.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    // One factor for both sides keeps the shape, and the 1.0 stops a small window from growing.
    // Asking for 1600x1200 where 1200x600 is usable gives min(1, 0.75, 0.5) = 0.5, so 800x600.
    double scale =
        std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

// SDL falls back to drivers that show nothing when there is no display; a window
// there is no window, unless someone asked for that driver by name.
bool isInvisibleDriver(const char* driver) {
    std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy" && name != "evdev")
        return false;
    // Only an exact match counts as asking: with SDL_VIDEODRIVER set to "offscreen" that driver is
    // accepted, but not when SDL chose it alone.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || name != asked;
}

// SDL is shared with the audio engine: it shuts down once neither uses it.
void quitSubsystems() {
    // SDL counts the starts of each subsystem, so this gives back one share and leaves other users
    // running.
    SDL_QuitSubSystem(kSubsystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

// Needs a current context, so create calls it only after SDL_GL_CreateContext, which makes the new
// one current.
std::string driverVersion() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = getString ? getString(kGLVersion) : nullptr;
    return version ? reinterpret_cast<const char*>(version) : "unknown version";
}

} // namespace

// Exists before its window does. The DesktopWindow constructor fills in owner and input, so both
// are still null while create runs.
struct DesktopWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    const ContextKind* kind = nullptr;
    std::string description;
    bool closeRequested = false;
    // Lets setBackground drop repeats: a window minimized and then hidden runs the background hook
    // once.
    bool inBackground = false;
    // The shape of the frame the game laid itself out for, once the window changed size.
    Size keptShape;
    std::unique_ptr<WindowInput> input;
    DesktopWindow* owner = nullptr;

    // The order matters: input was built on the window, and the context is deleted before the
    // window it was made for. The subsystems go last, which balances the start in open even if no
    // context could be made.
    ~Impl() {
        input.reset();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        quitSubsystems();
    }

    bool create(const DesktopWindowOptions& options, const ContextKind& contextKind, std::string& error);
    void handle(const SDL_Event& event);
    void handleWindowEvent(const SDL_WindowEvent& event);
    void setBackground(bool background);
    void requestClose();
};

// Can run again on the same Impl after a failure, since it then leaves window and context null.
// error gathers one reason per failed kind, joined by "; ".
bool DesktopWindow::Impl::create(const DesktopWindowOptions& options, const ContextKind& contextKind,
                                 std::string& error) {
    setContextAttributes(contextKind, options.attrs);
    int width = options.width, height = options.height;
    fitToDisplay(width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
    if (window)
        context = SDL_GL_CreateContext(window);
    if (!context) {
        // The reason is read before SDL_DestroyWindow, which could replace SDL's last error.
        error += std::string(error.empty() ? "" : "; ") + contextKind.name + ": " + SDL_GetError();
        if (window)
            SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    kind = &contextKind;
    description = std::string(contextKind.name) + " (" + driverVersion() + ")";
    return true;
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const DesktopWindowOptions& options, std::string& error) {
    error.clear();
    // Before the video subsystem starts: a click that focuses the window is also a
    // touch, and a fullscreen window stays up when another window takes the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        // A failed start undoes itself; quitting here would drop another user's share.
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = std::string("no display (SDL offers only its '") + SDL_GetCurrentVideoDriver() + "' driver)";
        quitSubsystems();
        return nullptr;
    }
    // From here on Impl's destructor gives the subsystems back, so the failure return below needs
    // no quitSubsystems.
    auto impl = std::make_unique<Impl>();
    bool created = false;
    for (const ContextKind& kind : kContextKinds)
        if (!created && (options.allowGLES || kind.profile != SDL_GL_CONTEXT_PROFILE_ES))
            created = impl->create(options, kind, error);
    if (!created)
        return nullptr;
    // An earlier kind may have failed before a later one worked; success leaves no error text.
    error.clear();
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        log("DesktopWindow: no vsync (%s); the clock alone paces frames", SDL_GetError());
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(std::move(impl)));
}

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    m_impl->owner = this;
    m_impl->input = std::make_unique<WindowInput>(m_impl->window);
    m_impl->input->onToggleFullscreen = [this] { setFullscreen(!isFullscreen()); };
    // The hook is looked up when the key is pressed, so it can be set or changed after open
    // returns.
    m_impl->input->onScreenshotKey = [this] {
        if (onScreenshotKey)
            onScreenshotKey();
    };
}

DesktopWindow::~DesktopWindow() = default;

void DesktopWindow::Impl::requestClose() {
    closeRequested = true;
    Director::getInstance()->end();
}

void DesktopWindow::Impl::setBackground(bool background) {
    // Only a real change runs a hook.
    if (background == inBackground)
        return;
    inBackground = background;
    const std::function<void()>& hook = background ? owner->onEnterBackground : owner->onEnterForeground;
    if (hook)
        hook();
}

void DesktopWindow::Impl::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The game laid out its screens for the frame it launched with: the first change of
        // size fixes that shape, and every later frame keeps it.
        Director* director = Director::getInstance();
        // Must read the Director's frame size before setFrameSize below replaces it. getFrameRect
        // switches to keptShape as soon as it is set.
        if (keptShape.width <= 0 || keptShape.height <= 0)
            keptShape = director->getFrameSize();
        Rect frame = owner->getFrameRect();
        director->setFrameSize(frame.size.width, frame.size.height);
        director->setFrameOrigin({static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y)});
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // Held input is let go before the background hook runs, since its release events may not
        // reach a hidden window.
        input->releaseAll();
        setBackground(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        setBackground(false);
        break;
    // Losing focus lets go of held input but does not count as background, because the window may
    // still be visible.
    case SDL_WINDOWEVENT_FOCUS_LOST:
        input->releaseAll();
        break;
    // SDL can also send SDL_QUIT when the last window closes, so requestClose may run twice for
    // one click.
    case SDL_WINDOWEVENT_CLOSE:
        requestClose();
        break;
    default:
        break;
    }
}

void DesktopWindow::Impl::handle(const SDL_Event& event) {
    if (event.type == SDL_QUIT)
        requestClose();
    else if (event.type == SDL_WINDOWEVENT)
        handleWindowEvent(event.window);
    else
        input->handle(event);
}

void DesktopWindow::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        m_impl->handle(event);
}

// Sleeps until an event comes or the time is up, then drains whatever else is queued. The wait is
// cut to whole milliseconds but is at least one: 0.25 s waits 250, and 0.0004 s waits 1 instead of
// 0.
void DesktopWindow::waitEvents(double seconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(seconds * 1000))))
        m_impl->handle(event);
    pollEvents();
}

void DesktopWindow::stepVirtualDrag() {
    m_impl->input->stepVirtualDrag();
}

void DesktopWindow::swapBuffers() {
    SDL_GL_SwapWindow(m_impl->window);
}

// In pixels, which can outnumber the window's points on a high-density display.
Size DesktopWindow::getDrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

// Until the first change of size the frame follows the design resolution; afterwards it follows
// keptShape.
Rect DesktopWindow::getFrameRect() const {
    if (m_impl->keptShape.width > 0 && m_impl->keptShape.height > 0)
        return keepShapeFrame(getDrawableSize(), m_impl->keptShape);
    return letterboxFrame(getDrawableSize(), Director::getInstance()->getDesignResolutionSize());
}

bool DesktopWindow::isFullscreen() const {
    // The desktop flag includes the plain fullscreen bit, so either mode counts.
    return (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Does not touch the Director: a new size arrives later as a window event and is handled there.
void DesktopWindow::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen())
        return;
    if (SDL_SetWindowFullscreen(m_impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log("DesktopWindow: cannot change fullscreen: %s", SDL_GetError());
}

bool DesktopWindow::isGLES() const {
    // kind is set by then, since open builds a DesktopWindow only after create succeeded.
    return m_impl->kind->profile == SDL_GL_CONTEXT_PROFILE_ES;
}

const std::string& DesktopWindow::getContextDescription() const {
    return m_impl->description;
}

bool DesktopWindow::isCloseRequested() const {
    return m_impl->closeRequested;
}

// The counter starts at an arbitrary point, so only the difference between two readings means
// anything.
double DesktopWindow::getSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

Vec2 DesktopWindow::convertWindowPointToDesign(const Vec2& windowPoint) const {
    return m_impl->input->windowPointToDesign(windowPoint);
}

VirtualDrag& DesktopWindow::getVirtualDrag() {
    return m_impl->input->virtualDrag();
}

void DesktopWindow::setGameInputEnabled(bool enabled) {
    m_impl->input->setGameInputEnabled(enabled);
}

} // namespace kite
