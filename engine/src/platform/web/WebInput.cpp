// DOM events to touches, keys and the virtual drag. Keys go by their physical `code`, so
// WASD steers on every keyboard layout.
#include "platform/web/WebInput.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/WebCanvas.h"

#include <emscripten/html5.h>

#include <cstring>

namespace kite {

namespace {

using KeyCode = EventKeyboard::KeyCode;

// One bit per direction, so several held keys fit in one unsigned and combine with OR.
enum Direction : unsigned { kNone = 0, kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

struct KeyBinding {
    const char* code;    // KeyboardEvent.code.
    KeyCode key;         // KEY_NONE: not dispatched.
    unsigned directions; // Steered virtual-drag directions.
};

// `key()` walks the whole table and matches on `code`. The arrows both dispatch a key event and
// steer, WASD with KEY_NONE only steers, and the rows with kNone only dispatch.
const KeyBinding kKeyBindings[] = {
    {"Escape", KeyCode::KEY_BACK, kNone},
    {"BrowserBack", KeyCode::KEY_BACK, kNone},
    {"ArrowLeft", KeyCode::KEY_LEFT_ARROW, kLeft},
    {"ArrowRight", KeyCode::KEY_RIGHT_ARROW, kRight},
    {"ArrowUp", KeyCode::KEY_UP_ARROW, kUp},
    {"ArrowDown", KeyCode::KEY_DOWN_ARROW, kDown},
    {"F7", KeyCode::KEY_F7, kNone},
    {"F8", KeyCode::KEY_F8, kNone},
    {"F9", KeyCode::KEY_F9, kNone},
    {"F10", KeyCode::KEY_F10, kNone},
    {"KeyA", KeyCode::KEY_NONE, kLeft},
    {"KeyD", KeyCode::KEY_NONE, kRight},
    {"KeyW", KeyCode::KEY_NONE, kUp},
    {"KeyS", KeyCode::KEY_NONE, kDown},
};

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Opposite directions cancel out and y points up: left, right and up held together (1 + 2 + 4 = 7)
// give (0, 1). A diagonal such as right and up gives (1, 1), not scaled to unit length.
Vec2 directionOf(unsigned bits) {
    auto held = [bits](unsigned direction) { return (bits & direction) ? 1.0f : 0.0f; };
    return {held(kRight) - held(kLeft), held(kUp) - held(kDown)};
}

WebInput* inputOf(void* data) {
    return static_cast<WebInput*>(data);
}

Vec2 targetPoint(long x, long y) {
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    Vec2 point = targetPoint(event->targetX, event->targetY);
    // The type is tested before the button because a DOM move event also carries button 0. Presses
    // and releases of other buttons are dropped, though they too return EM_TRUE and so lose their
    // browser default.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        inputOf(data)->mouseMove(point);
    else if (event->button == 0)
        inputOf(data)->mouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, point);
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    // The numbers are the phases that `finger()` expects; whatever is not start, move or end
    // counts as cancelled.
    int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? 2
                                                     : 3;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that are down but did nothing this time; without this test
        // they would be reported again with the phase of another finger.
        if (touch.isChanged)
            inputOf(data)->finger(touch.identifier, phase, targetPoint(touch.targetX, touch.targetY));
    }
    // Handled here: no scrolling, and no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    // EM_TRUE suppresses the browser's own action, such as scrolling with the arrows; keys outside
    // the table keep theirs.
    return inputOf(data)->key(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat) ? EM_TRUE
                                                                                            : EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    // The handler is optional, and calling an empty std::function is an error.
    if (inputOf(data)->onVisibilityChange)
        inputOf(data)->onVisibilityChange(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* data) {
    // Once the window loses focus, the keyup of a held key goes elsewhere, so the key would
    // otherwise stay held.
    inputOf(data)->releaseAll();
    return EM_FALSE;
}

EM_BOOL onResizeEvent(int, const EmscriptenUiEvent*, void* data) {
    if (inputOf(data)->onResize)
        inputOf(data)->onResize();
    return EM_FALSE;
}

} // namespace

// Each registration hands over `this` as the data that `inputOf()` casts back, so the object has
// to stay alive while the listeners exist. Keys are taken from the window, so they arrive without
// the canvas having focus.
WebInput::WebInput(const WebCanvas& canvas, const std::string& selector)
    : m_canvas(canvas), m_selector(selector) {
    const char* target = m_selector.c_str();
    emscripten_set_mousedown_callback(target, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, onMouse);
    // Leaving the canvas with the button down lets go there, as a finger lifted at the edge.
    emscripten_set_mouseleave_callback(
        target, this, EM_TRUE, [](int, const EmscriptenMouseEvent* event, void* data) {
            // This also runs when the mouse leaves with no button down, so m_touches can get a
            // release without a press before it.
            inputOf(data)->mouseButton(false, targetPoint(event->targetX, event->targetY));
            return EM_TRUE;
        });
    emscripten_set_touchstart_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onResizeEvent);
}

// The listeners hold a plain pointer to this object and must not outlive it. The call drops every
// listener registered through html5.h, not only those of this object.
WebInput::~WebInput() {
    emscripten_html5_remove_all_event_listeners();
}

void WebInput::mouseButton(bool down, const Vec2& cssPoint) {
    m_touches.mouseButton(down, m_canvas.convertCanvasPointToDesign(cssPoint));
}

void WebInput::mouseMove(const Vec2& cssPoint) {
    // Moves with the button up are hovering and produce no touch.
    if (m_touches.isMouseDown())
        m_touches.mouseMove(m_canvas.convertCanvasPointToDesign(cssPoint));
}

// Ended and cancelled both lift the finger; the last argument of `fingerUp` is true only for
// cancelled.
void WebInput::finger(long identifier, int phase, const Vec2& cssPoint) {
    Vec2 location = m_canvas.convertCanvasPointToDesign(cssPoint);
    if (phase == 0)
        m_touches.fingerDown(identifier, location);
    else if (phase == 1)
        m_touches.fingerMove(identifier, location);
    else
        m_touches.fingerUp(identifier, location, phase == 3);
}

// Held directions are kept as bits and the drag direction is rebuilt from them at each event. From
// 0, KeyD down gives 2 and KeyW down gives 6, which steers (1, 1); KeyD up leaves 4, which steers
// (0, 1). The result is true for releases, repeats and keys that only steer as well.
bool WebInput::key(const char* code, bool down, bool repeat) {
    bool known = false;
    for (const KeyBinding& binding : kKeyBindings) {
        if (std::strcmp(binding.code, code) != 0)
            continue;
        known = true;
        m_keyDirections = down ? m_keyDirections | binding.directions : m_keyDirections & ~binding.directions;
        // Auto-repeat sends keydown again and again while a key is held; only the first is
        // dispatched. Setting the direction bit again changes nothing.
        if (binding.key != KeyCode::KEY_NONE && !repeat)
            dispatcher()->dispatchKey(binding.key, down);
    }
    m_drag.setDirection(directionOf(m_keyDirections));
    return known;
}

// Keys only set a direction; the drag itself advances here, within the visible area as it is at
// this call.
void WebInput::stepVirtualDrag() {
    Director* director = Director::getInstance();
    m_drag.step(*director->getEventDispatcher(),
                Rect(director->getVisibleOrigin(), director->getVisibleSize()));
}

void WebInput::releaseAll() {
    m_touches.cancelAll();
    // The bits must be cleared along with the drag's direction: `key()` rebuilds the direction
    // from them, so a leftover bit would steer again at the next key event.
    m_keyDirections = 0;
    m_drag.setDirection(Vec2::ZERO);
    m_drag.cancel(*dispatcher());
}

} // namespace kite
