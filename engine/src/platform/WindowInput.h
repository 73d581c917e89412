// The desktop window's input: SDL events in, touches, keys and virtual-drag
// directions out, all handed to the director's event dispatcher.
#pragma once

#include "kite/VirtualDrag.h"
#include "platform/TouchPoints.h"

#include <SDL.h>

#include <functional>
#include <map>

namespace kite {

class EventDispatcher;

class WindowInput {
public:
    explicit WindowInput(SDL_Window* window) : m_window(window) {}
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Handles mouse, touch, keyboard and controller events; ignores the rest.
    void handle(const SDL_Event& event);
    // Lets go of every button, key and finger (the window lost focus): touches in
    // progress are cancelled, so nothing stays pressed while the window is away.
    void releaseAll();
    void stepVirtualDrag();
    Vec2 windowPointToDesign(const Vec2& windowPoint) const;
    VirtualDrag& virtualDrag() { return m_drag; }
    // While off, nothing reaches the game (a replay is playing); F11 and F12 still work.
    void setGameInputEnabled(bool enabled);

    std::function<void()> onToggleFullscreen;
    std::function<void()> onScreenshotKey;

private:
    void handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    void handleMouseMotion(const SDL_MouseMotionEvent& motion);
    void handleFinger(const SDL_TouchFingerEvent& finger);
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    // The window's own keys: F11 and F12.
    void handleWindowKey(const SDL_KeyboardEvent& key, bool down);
    void handleControllerButton(const SDL_ControllerButtonEvent& button, bool down);
    void handleControllerAxis(const SDL_ControllerAxisEvent& axis);
    void addController(int deviceIndex);
    void removeController(SDL_JoystickID id);
    void updateDragDirection();
    Vec2 pixelPointToDesign(float x, float y) const;

    SDL_Window* m_window;
    TouchPoints m_touches;
    // Held directions, one bit each, per source.
    unsigned m_keyDirections = 0;
    unsigned m_padDirections = 0;
    Vec2 m_stick; // Left stick past its dead zone; right and up positive.
    std::map<SDL_JoystickID, SDL_GameController*> m_controllers;
    VirtualDrag m_drag;
    bool m_gameInput = true;
};

} // namespace kite
