// The canvas's input through emscripten's html5 callbacks: mouse and touch as touches, keys
// as key events and virtual-drag directions, plus the page's visibility and size.
#pragma once

#include "kite/Vec2.h"
#include "kite/VirtualDrag.h"
#include "platform/TouchPoints.h"

#include <functional>
#include <string>

namespace kite {

class WebCanvas;

class WebInput {
public:
    // Registers the callbacks on `selector` (the canvas) and the window; `canvas` converts points.
    WebInput(const WebCanvas& canvas, const std::string& selector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Lets go of the button, every finger and key: touches in progress are cancelled.
    void releaseAll();
    void stepVirtualDrag();
    VirtualDrag& virtualDrag() { return m_drag; }

    // The page was hidden (true) or shown again.
    std::function<void(bool hidden)> onVisibilityChange;
    std::function<void()> onResize;

    // Called by the html5 callbacks; points in the canvas's CSS pixels.
    void mouseButton(bool down, const Vec2& cssPoint);
    void mouseMove(const Vec2& cssPoint);
    // `phase`: 0 began, 1 moved, 2 ended, 3 cancelled.
    void finger(long identifier, int phase, const Vec2& cssPoint);
    // True when the key is one of the game's (the page then does nothing more with it).
    bool key(const char* code, bool down, bool repeat);

private:
    const WebCanvas& m_canvas;
    std::string m_selector;
    TouchPoints m_touches;
    unsigned m_keyDirections = 0;
    VirtualDrag m_drag;
};

} // namespace kite
