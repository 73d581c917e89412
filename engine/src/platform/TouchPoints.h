// The touches a window's pointers hold, as the director's dispatcher receives them: the
// mouse's left button is touch 0, fingers are touches 1 and up (the lowest id free when
// the finger lands). Shared by the desktop window's and the web canvas's input.
#pragma once

#include "kite/Vec2.h"

#include <map>

namespace kite {

class TouchPoints {
public:
    // Locations in design units. A press while pressed (or a release while up) is ignored.
    void mouseButton(bool down, const Vec2& location);
    // Moves touch 0 while the button is down.
    void mouseMove(const Vec2& location);
    bool isMouseDown() const { return m_mouseDown; }
    // `finger` is the platform's identifier; one already down, or one never seen, is ignored.
    void fingerDown(long long finger, const Vec2& location);
    void fingerMove(long long finger, const Vec2& location);
    void fingerUp(long long finger, const Vec2& location, bool cancelled = false);
    // Cancels every touch in progress (the window lost focus).
    void cancelAll();

private:
    int freeFingerId() const;

    bool m_mouseDown = false;
    Vec2 m_mouseLocation;
    struct Finger {
        int id;
        Vec2 location;
    };
    std::map<long long, Finger> m_fingers;
};

} // namespace kite
