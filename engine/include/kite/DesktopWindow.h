// The desktop window: an SDL2 window with a GL context current on it, and the bridge
// from its input to the director (touches, keys, virtual drag, resize, quit). The
// caller draws with any GL ES 2 renderer backend; this file exposes no SDL or GL types.
#pragma once

#include "kite/Application.h"
#include "kite/Rect.h"
#include "kite/Size.h"
#include "kite/Vec2.h"
#include "kite/VirtualDrag.h"

#include <functional>
#include <memory>
#include <string>

namespace kite {

struct DesktopWindowOptions {
    std::string title = "Skyraid";
    // In screen points; shrunk, keeping its shape, to fit the display.
    int width = 480;
    int height = 800;
    GLContextAttrs attrs;
    bool vsync = true;
    // False skips OpenGL ES and goes straight to desktop OpenGL 2.1.
    bool allowGLES = true;
};

// Input, as the director's event dispatcher receives it:
// - the left mouse button is touch 0, touch-screen fingers are touches 1 and up, all
//   in design units through `Director::convertFramePointToDesign`;
// - Escape (and a controller's Back or B button) is the back key, `KEY_BACK`; the
//   arrow keys are also dispatched as their key codes;
// - arrows, WASD, a controller's d-pad and left stick steer the `VirtualDrag`;
// - F11 toggles fullscreen; F12 calls `onScreenshotKey`;
// - closing the window calls `Director::end()`.
// The frame is the part of the drawable `getFrameRect` gives; touches are mapped through
// the director's frame origin, so the bars around it take none.
class DesktopWindow {
public:
    // Opens the window with an OpenGL ES 2.0 context, else desktop OpenGL 2.1 (which
    // runs the same shaders). nullptr with the reason in `error` when neither can be
    // had, as with no display.
    static std::unique_ptr<DesktopWindow> open(const DesktopWindowOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles every pending event; input reaches the director's dispatcher at once.
    void pollEvents();
    // Sleeps until an event arrives or `seconds` pass, then handles what came.
    void waitEvents(double seconds);
    // The virtual drag's tick: call once before each logic tick.
    void stepVirtualDrag();
    void swapBuffers();

    // Pixels of the GL drawable (more than the window's points on a high-density screen).
    Size getDrawableSize() const;
    // The part of the drawable the game's frame takes: until the window first changes size,
    // `letterboxFrame` for the director's design size (what the game launches with). The
    // first change keeps the shape the director's frame then has, and from then on the frame
    // is `keepShapeFrame` of it, so a game laid out at launch keeps its visible area. The
    // window keeps the director's frame and origin on this rect as it changes size.
    Rect getFrameRect() const;
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    bool isGLES() const;
    // "OpenGL ES 2.0" or "OpenGL 2.1", with the driver's version string.
    const std::string& getContextDescription() const;
    // True once the window was asked to close.
    bool isCloseRequested() const;
    // A monotonic clock in seconds for pacing the loop; never seen by game logic.
    double getSeconds() const;
    // A point in window coordinates (screen points, origin top-left) in design units.
    Vec2 convertWindowPointToDesign(const Vec2& windowPoint) const;
    VirtualDrag& getVirtualDrag();
    // While off, the mouse, fingers, keys and controllers reach nothing (a replay is playing);
    // what they held is let go. F11, F12 and closing still work.
    void setGameInputEnabled(bool enabled);

    // Called when the window is minimised or hidden, and when it shows again.
    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;
    // F12; reserved for the screen capture.
    std::function<void()> onScreenshotKey;

private:
    struct Impl;
    explicit DesktopWindow(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

} // namespace kite
