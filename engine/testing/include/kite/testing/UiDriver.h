// Drives a screen the way a player does: finds a node of the running scene by name (or
// a path of names) and taps, drags or swipes at its place on the screen through the
// normal touch path, or presses the back key. Nothing here reaches into a screen's code.
#pragma once

#include "kite/Vec2.h"

#include <string>

namespace kite {
class Node;
}

namespace kite::testing {

class Harness;

class UiDriver {
public:
    explicit UiDriver(Harness& harness) : m_harness(harness) {}

    // "Button_story" is the first node of that name in the running scene (depth first, in
    // drawing order); "bg/Button_back" the first `Button_back` below a node named `bg`.
    // nullptr when there is none.
    Node* find(const std::string& path) const;
    // The centre of the node's box on the screen (design units); false when not found.
    bool centreOf(const std::string& path, Vec2& centre) const;
    // Whether it and every ancestor are visible.
    bool isShown(const std::string& path) const;

    // Each is false (and touches nothing) when the node is not found.
    bool tap(const std::string& path);
    // Down at its centre, `delta` in `frames` frames (one move a frame), up.
    bool drag(const std::string& path, const Vec2& delta, int frames);
    // A touch from `from` to `to` over `frames` frames anywhere on the screen.
    void swipe(const Vec2& from, const Vec2& to, int frames);
    void pressBack();

private:
    Harness& m_harness;
};

} // namespace kite::testing
