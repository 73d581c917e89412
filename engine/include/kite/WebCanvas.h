// The browser's window: a page's canvas with a WebGL 1 context (OpenGL ES 2.0) current on it,
// its input handed to the director, and the frame loop on the browser's animation frames.
// The caller draws with the GL ES 2 renderer backend; this file exposes no emscripten types.
#pragma once

#include "kite/Application.h"
#include "kite/Rect.h"
#include "kite/Size.h"
#include "kite/VirtualDrag.h"

#include <functional>
#include <memory>
#include <string>

namespace kite {

struct WebCanvasOptions {
    std::string selector = "#canvas"; // The canvas element, as a CSS selector.
    GLContextAttrs attrs; // Stencil and alpha are asked for; depth is not needed by the 2D renderer.
};

// Input, as DesktopWindow gives it: the left mouse button is touch 0, touch-screen fingers
// are touches 1 and up (design units, through the director's frame); Escape and the
// browser's back key are `KEY_BACK`, the arrows are dispatched as their key codes and, with
// WASD, steer the `VirtualDrag`; F7 to F10 are dispatched too. The page going hidden lets
// go of everything and calls `onEnterBackground`; showing again calls `onEnterForeground`.
// The canvas fills its CSS box at the device's pixel ratio; the game's frame in it follows
// the same fixed-width rule as the desktop window (`letterboxFrame`, then `keepShapeFrame`).
class WebCanvas {
public:
    // nullptr with the reason in `error` when the element is missing or has no WebGL.
    static std::unique_ptr<WebCanvas> open(const WebCanvasOptions& options, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Runs `tick` on every animation frame for each fixed step that time has made due (at
    // most four a frame, the virtual drag stepped before each), until it returns false;
    // then calls `finished` once. Returns at once: the browser drives the loop from here on.
    void runFrameLoop(std::function<bool()> tick, std::function<void()> finished);

    Size getDrawableSize() const;
    // The part of the drawable the game's frame takes; see the class comment.
    Rect getFrameRect() const;
    // "WebGL 1 (<the browser's GL version string>)".
    const std::string& getContextDescription() const;
    // A point in the canvas's CSS pixels (origin top-left) in design units.
    Vec2 convertCanvasPointToDesign(const Vec2& cssPoint) const;
    // The reverse, for a page that wants to point at a node.
    Vec2 convertDesignPointToCanvas(const Vec2& designPoint) const;
    VirtualDrag& getVirtualDrag();

    std::function<void()> onEnterBackground;
    std::function<void()> onEnterForeground;

    struct Impl;

private:
    explicit WebCanvas(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

} // namespace kite
