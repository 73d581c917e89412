// One input event as a host hands it to the event dispatcher: a touch phase with its id and
// location (design units), or a key going down or up. Recorders keep these to play them back.
#pragma once

#include "kite/Event.h"
#include "kite/Vec2.h"

namespace kite {

struct InputRecord {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Key };

    Kind kind = Kind::TouchBegan;
    int id = 0;           // The touch id, or the key code (`EventKeyboard::KeyCode`).
    Vec2 location;        // Touches only.
    bool pressed = false; // Keys only.

    static InputRecord touch(Kind kind, int id, const Vec2& location) { return {kind, id, location, false}; }
    static InputRecord key(EventKeyboard::KeyCode code, bool pressed) {
        return {Kind::Key, static_cast<int>(code), Vec2(), pressed};
    }
    bool operator==(const InputRecord& other) const {
        return kind == other.kind && id == other.id && location == other.location && pressed == other.pressed;
    }
};

} // namespace kite
