// Events handed to listeners: touches, keys and named custom events.
#pragma once

#include "kite/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace kite {

class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    Type getType() const { return m_type; }
    // Stops the event from reaching further listeners.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called, for scene-graph listeners.
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* target) { m_currentTarget = target; }

protected:
    explicit Event(Type type) : m_type(type) {}

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), m_code(code), m_touches(std::move(touches)) {}
    EventCode getEventCode() const { return m_code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    // Hands the list back once the event is delivered, so the dispatcher reuses its storage.
    std::vector<Touch*> takeTouches() { return std::move(m_touches); }

private:
    EventCode m_code;
    std::vector<Touch*> m_touches;
};

class EventKeyboard : public Event {
public:
    // Values follow the editor engine's numbering; the back key and Escape are one key.
    enum class KeyCode {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_BACKSPACE = 3,
        KEY_TAB = 4,
        KEY_RETURN = 5,
        KEY_BACK = 6,
        KEY_ESCAPE = 6,
        KEY_SPACE = 59,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_F7 = 53,
        KEY_F8 = 54,
        KEY_F9 = 55,
        KEY_F10 = 56,
        KEY_F11 = 57,
        KEY_F12 = 58,
    };

    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), m_keyCode(code), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_keyCode;
    bool m_pressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), m_name(std::move(name)) {}
    const std::string& getEventName() const { return m_name; }

private:
    std::string m_name;
};

} // namespace kite
