// The canvas, its WebGL context and the animation-frame loop through emscripten's html5 API.
// Input is in platform/web/WebInput.cpp.
#include "kite/WebCanvas.h"

#include "kite/Director.h"
#include "kite/FrameStepper.h"
#include "kite/Letterbox.h"
#include "kite/Log.h"
#include "platform/web/WebInput.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// After a slow frame at most this many ticks run. FrameStepper drops the backlog if a whole tick
// or more is still pending, so the game slows down rather than falling ever further behind.
constexpr int kMaxTicksPerFrame = 4;

} // namespace

struct WebCanvas::Impl {
    std::string selector;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::string description;
    bool inBackground = false;
    // The shape of the frame the game laid itself out for, once the canvas changed size.
    Size keptShape;
    // The drawable is in device pixels and the CSS size in page units; the ratio of the two
    // converts pointer positions.
    Size drawable;
    double cssWidth = 0, cssHeight = 0;
    WebCanvas* owner = nullptr;
    std::unique_ptr<WebInput> input;
    // The loop.
    std::function<bool()> tick;
    std::function<void()> finished;
    FrameStepper stepper;
    // Negative means there is no earlier frame to measure from, as at the start and after a
    // background change.
    double lastMs = -1;

    ~Impl() {
        if (context)
            emscripten_webgl_destroy_context(context);
    }

    // Sizes the canvas's pixels to its CSS box; true when the drawable changed.
    bool fitToBox();
    void applyFrame();
    void onResize();
    void setBackground(bool background);
    bool animationFrame(double nowMs);
};

bool WebCanvas::Impl::fitToBox() {
    // The CSS size is refreshed even when the pixel size turns out unchanged, because the point
    // conversions divide by it.
    emscripten_get_element_css_size(selector.c_str(), &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels and kept to at least 1: a box 300.4 wide at ratio 1.5 gives 450.6,
    // so 451, and a collapsed box gives 1 rather than 0.
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (drawable.width == width && drawable.height == height)
        return false;
    // Setting a canvas's size clears its contents, so this is reached only when the size really
    // differs.
    emscripten_set_canvas_element_size(selector.c_str(), width, height);
    drawable = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

void WebCanvas::Impl::applyFrame() {
    Director* director = Director::getInstance();
    Rect frame = owner->getFrameRect();
    director->setFrameSize(frame.size.width, frame.size.height);
    // Both letterbox functions floor the origin, so the casts to int lose nothing.
    director->setFrameOrigin({static_cast<int>(frame.origin.x), static_cast<int>(frame.origin.y)});
}

void WebCanvas::Impl::onResize() {
    if (!fitToBox())
        return;
    // As on the desktop: the first change of size fixes the launch shape, later frames keep it.
    if (keptShape.width <= 0 || keptShape.height <= 0)
        keptShape = Director::getInstance()->getFrameSize();
    // Comes after keptShape is taken, because it overwrites the director's frame size, which is
    // where that shape is read from.
    applyFrame();
}

void WebCanvas::Impl::setBackground(bool background) {
    // Repeated reports of the same state stop here, so the hooks run once per change.
    if (background == inBackground)
        return;
    inBackground = background;
    // Releases that happen while the page is hidden may never arrive, so held input is let go on
    // the way out.
    if (background)
        input->releaseAll();
    lastMs = -1; // No catching up on time spent away.
    const std::function<void()>& hook = background ? owner->onEnterBackground : owner->onEnterForeground;
    if (hook)
        hook();
}

bool WebCanvas::Impl::animationFrame(double nowMs) {
    // A resize the browser reported between frames, or a box changed by the page's layout.
    onResize();
    Director* director = Director::getInstance();
    // A changed animation interval takes effect from this frame. The new stepper starts empty, so
    // time pending under the old interval is dropped.
    if (director->getAnimationInterval() != stepper.getInterval())
        stepper = FrameStepper(director->getAnimationInterval(), kMaxTicksPerFrame);
    // The first frame runs one tick, so the first picture comes at once.
    int ticks = lastMs < 0 ? 1 : stepper.advance((nowMs - lastMs) / 1000.0);
    // Updated even when the director is paused. The paused time has already gone through the
    // stepper and its ticks are thrown away below, so resuming does not set off a burst of
    // catch-up.
    lastMs = nowMs;
    if (!director->isAnimating())
        ticks = 0;
    for (int i = 0; i < ticks; ++i) {
        // Stepped once per tick, not per frame, so the drag's speed does not depend on the
        // display's refresh rate. It goes first so that the tick sees the new touch position.
        input->stepVirtualDrag();
        // A false result ends the game: the remaining ticks are skipped, the finished callback
        // runs if there is one, and returning false stops the browser's frame loop.
        if (!tick()) {
            if (finished)
                finished();
            return false;
        }
    }
    return true;
}

std::unique_ptr<WebCanvas> WebCanvas::open(const WebCanvasOptions& options, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = options.attrs.alphaBits > 0;
    attributes.depth = options.attrs.depthBits > 0;
    attributes.stencil = options.attrs.stencilBits > 0;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    // The screen capture reads the frame back after drawing it.
    attributes.preserveDrawingBuffer = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(options.selector.c_str(), &attributes);
    // Handles are positive, and zero or a negative value is an error code. Nothing has been
    // allocated yet, so there is nothing to undo.
    if (context <= 0) {
        error = "no WebGL 1 context on '" + options.selector + "' (error " + std::to_string(context) + ")";
        return nullptr;
    }
    // The context has to be current before glGetString below can answer.
    emscripten_webgl_make_context_current(context);
    auto impl = std::make_unique<Impl>();
    impl->selector = options.selector;
    // From here on Impl owns the context, and its destructor destroys it.
    impl->context = context;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    impl->description = std::string("WebGL 1 (") + (version ? version : "unknown version") + ")";
    // The attributes asked for are only requests, so what was granted is read back. A missing
    // stencil buffer is logged and not treated as a failure.
    EmscriptenWebGLContextAttributes granted;
    if (emscripten_webgl_get_context_attributes(context, &granted) == EMSCRIPTEN_RESULT_SUCCESS &&
        attributes.stencil && !granted.stencil)
        log("WebCanvas: the browser gave no stencil buffer; clipped nodes draw unclipped");
    // Calls fitToBox rather than onResize, so this first sizing does not fix keptShape; only a
    // later change of size does.
    impl->fitToBox();
    return std::unique_ptr<WebCanvas>(new WebCanvas(std::move(impl)));
}

WebCanvas::WebCanvas(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {
    // Set before the callbacks are connected, because setBackground and applyFrame reach the
    // canvas through it. The callbacks also capture `this`, so the canvas must stay at one
    // address.
    m_impl->owner = this;
    m_impl->input = std::make_unique<WebInput>(*this, m_impl->selector);
    m_impl->input->onVisibilityChange = [this](bool hidden) { m_impl->setBackground(hidden); };
    m_impl->input->onResize = [this] { m_impl->onResize(); };
}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
WebCanvas::~WebCanvas() = default;

void WebCanvas::runFrameLoop(std::function<bool()> tick, std::function<void()> finished) {
    m_impl->tick = std::move(tick);
    m_impl->finished = std::move(finished);
    m_impl->stepper = FrameStepper(Director::getInstance()->getAnimationInterval(), kMaxTicksPerFrame);
    // Returns at once, and the browser then calls animationFrame for each frame. The loop holds a
    // bare pointer to Impl, so the canvas must outlive it.
    emscripten_request_animation_frame_loop(
        [](double nowMs, void* data) -> EM_BOOL { return static_cast<Impl*>(data)->animationFrame(nowMs); },
        m_impl.get());
}

Size WebCanvas::getDrawableSize() const {
    return m_impl->drawable;
}

Rect WebCanvas::getFrameRect() const {
    // Until the size first changes, the frame is a column fitted to the design. Afterwards the
    // kept shape rules: 600x800 in a drawable of 600x1000 gives a band 800 high with its origin at
    // y = 100.
    if (m_impl->keptShape.width > 0 && m_impl->keptShape.height > 0)
        return keepShapeFrame(getDrawableSize(), m_impl->keptShape);
    return letterboxFrame(getDrawableSize(), Director::getInstance()->getDesignResolutionSize());
}

const std::string& WebCanvas::getContextDescription() const {
    return m_impl->description;
}

// CSS pixels to drawable pixels (origin top-left), then to the frame's, which may sit in a letterbox.
Vec2 WebCanvas::convertCanvasPointToDesign(const Vec2& cssPoint) const {
    Director* director = Director::getInstance();
    // A canvas 400 CSS pixels wide with a drawable of 800 scales by 2. Before a size is known the
    // scale is 1, which avoids dividing by zero.
    float scaleX = m_impl->cssWidth > 0 ? m_impl->drawable.width / static_cast<float>(m_impl->cssWidth) : 1;
    float scaleY =
        m_impl->cssHeight > 0 ? m_impl->drawable.height / static_cast<float>(m_impl->cssHeight) : 1;
    const PixelPoint origin = director->getFrameOrigin();
    const float frameTop =
        m_impl->drawable.height - static_cast<float>(origin.y) - director->getFrameSize().height;
    return director->convertFramePointToDesign(
        Vec2(cssPoint.x * scaleX - static_cast<float>(origin.x), cssPoint.y * scaleY - frameTop));
}

// The inverse of convertCanvasPointToDesign: design units to frame pixels, then the frame's
// offset, then CSS pixels.
Vec2 WebCanvas::convertDesignPointToCanvas(const Vec2& designPoint) const {
    Director* director = Director::getInstance();
    float scale = director->getContentScale();
    Vec2 visibleOrigin = director->getVisibleOrigin();
    const PixelPoint origin = director->getFrameOrigin();
    const float frameTop =
        m_impl->drawable.height - static_cast<float>(origin.y) - director->getFrameSize().height;
    float pixelX = (designPoint.x - visibleOrigin.x) * scale + static_cast<float>(origin.x);
    // Design y grows upwards and canvas y downwards, hence the subtraction. With scale 2, a frame
    // 800 high and its top at 50, a point 100 units above the visible origin lands at 800 - 200 +
    // 50 = 650 pixels, or 325 CSS pixels at a pixel ratio of 2.
    float pixelY = director->getFrameSize().height - (designPoint.y - visibleOrigin.y) * scale + frameTop;
    float cssPerPixelX =
        m_impl->drawable.width > 0 ? static_cast<float>(m_impl->cssWidth) / m_impl->drawable.width : 1;
    float cssPerPixelY =
        m_impl->drawable.height > 0 ? static_cast<float>(m_impl->cssHeight) / m_impl->drawable.height : 1;
    return Vec2(pixelX * cssPerPixelX, pixelY * cssPerPixelY);
}

VirtualDrag& WebCanvas::getVirtualDrag() {
    // The reference points into the input object, so it is valid only as long as the canvas
    // exists.
    return m_impl->input->virtualDrag();
}

} // namespace kite
