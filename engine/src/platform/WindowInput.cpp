// SDL input to touches, keys and the virtual drag.
#include "platform/WindowInput.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"

#include <cmath>

namespace kite {

namespace {

using KeyCode = EventKeyboard::KeyCode;

// One bit per direction, so that several held at once fit in one unsigned value.
enum Direction : unsigned { kNone = 0, kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

struct KeyBinding {
    SDL_Keycode sym;
    KeyCode code;        // KEY_NONE: not dispatched.
    unsigned directions; // Steered virtual-drag directions.
};

// Arrow keys both reach the game as keys and steer the drag, while the letter keys only steer. F11
// and F12 are absent because handleWindowKey deals with them.
const KeyBinding kKeyBindings[] = {
    {SDLK_ESCAPE, KeyCode::KEY_BACK, kNone},
    {SDLK_AC_BACK, KeyCode::KEY_BACK, kNone},
    {SDLK_LEFT, KeyCode::KEY_LEFT_ARROW, kLeft},
    {SDLK_RIGHT, KeyCode::KEY_RIGHT_ARROW, kRight},
    {SDLK_UP, KeyCode::KEY_UP_ARROW, kUp},
    {SDLK_DOWN, KeyCode::KEY_DOWN_ARROW, kDown},
    {SDLK_F7, KeyCode::KEY_F7, kNone},
    {SDLK_F8, KeyCode::KEY_F8, kNone},
    {SDLK_F9, KeyCode::KEY_F9, kNone},
    {SDLK_F10, KeyCode::KEY_F10, kNone},
    {SDLK_a, KeyCode::KEY_NONE, kLeft},
    {SDLK_d, KeyCode::KEY_NONE, kRight},
    {SDLK_w, KeyCode::KEY_NONE, kUp},
    {SDLK_s, KeyCode::KEY_NONE, kDown},
};

// The controller counterpart of KeyBinding, with the same meaning for KEY_NONE and for the
// direction bits.
struct PadBinding {
    Uint8 button;
    KeyCode code;
    unsigned directions;
};

const PadBinding kPadBindings[] = {
    {SDL_CONTROLLER_BUTTON_BACK, KeyCode::KEY_BACK, kNone},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::KEY_BACK, kNone},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::KEY_NONE, kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::KEY_NONE, kRight},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::KEY_NONE, kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::KEY_NONE, kDown},
};

// Stick travel below this fraction is noise from a stick at rest.
constexpr float kStickDeadZone = 0.25f;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Opposite directions cancel out: left and right together give x = 0. Right and up, bits 2 | 4 =
// 6, give (1, 1), which VirtualDrag later shortens to length 1.
Vec2 directionOf(unsigned bits) {
    auto held = [bits](unsigned direction) { return (bits & direction) ? 1.0f : 0.0f; };
    return {held(kRight) - held(kLeft), held(kUp) - held(kDown)};
}

// The stick's travel in [-1, 1], with the dead zone cut out and the rest stretched to full range.
float stickAxis(Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so the low end is clamped.
    float value = std::fmax(-1.0f, raw / 32767.0f);
    float magnitude = std::fabs(value);
    if (magnitude < kStickDeadZone)
        return 0;
    // Subtracting the dead zone makes the result grow from 0 at its edge instead of jumping to
    // 0.25. A raw value of 16384 is about 0.5, which gives (0.5 - 0.25) / 0.75, or about 0.33. The
    // sign is put back last.
    return std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), value);
}

} // namespace

// Closes the controllers still connected; those unplugged earlier were closed and taken out of the
// map by removeController.
WindowInput::~WindowInput() {
    for (auto& entry : m_controllers)
        SDL_GameControllerClose(entry.second);
}

void WindowInput::setGameInputEnabled(bool enabled) {
    // Once input is off, the release events of whatever is held no longer reach the handlers
    // below, so everything is let go now. Otherwise a held key would go on steering the drag.
    if (!enabled)
        releaseAll();
    m_gameInput = enabled;
}

void WindowInput::handle(const SDL_Event& event) {
    // With game input off, key events go to handleWindowKey alone, which touches neither the
    // dispatcher nor the held directions.
    if (!m_gameInput) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            handleWindowKey(event.key, event.type == SDL_KEYDOWN);
        return;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(event.motion);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, event.type == SDL_KEYDOWN);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        handleControllerButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
        handleControllerAxis(event.caxis);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, `which` is a device index; for a removed one it is the instance id.
        // That is why addController and removeController take different types.
        addController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        removeController(event.cdevice.which);
        break;
    default:
        break;
    }
}

// Drawable pixels (origin top-left) to the frame's, which may sit in a letterbox.
Vec2 WindowInput::pixelPointToDesign(float x, float y) const {
    Director* director = Director::getInstance();
    int pixelsW = 0, pixelsH = 0;
    SDL_GL_GetDrawableSize(m_window, &pixelsW, &pixelsH);
    const PixelPoint origin = director->getFrameOrigin();
    // The frame's origin is measured from the bottom of the drawable, while y here runs down from
    // the top. In a drawable 1000 pixels high, a frame 800 high with origin.y = 50 has its top at
    // 1000 - 50 - 800 = 150.
    const float frameTop = static_cast<float>(pixelsH - origin.y) - director->getFrameSize().height;
    return director->convertFramePointToDesign(Vec2(x - static_cast<float>(origin.x), y - frameTop));
}

Vec2 WindowInput::windowPointToDesign(const Vec2& windowPoint) const {
    int windowW = 0, windowH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(m_window, &pixelsW, &pixelsH);
    // On high-density displays the drawable has more pixels than the window has units: a window
    // 800 wide with 1600 pixels scales x by 2. A zero window size falls back to 1 and avoids
    // dividing by zero.
    float scaleX = windowW > 0 ? static_cast<float>(pixelsW) / windowW : 1;
    float scaleY = windowH > 0 ? static_cast<float>(pixelsH) / windowH : 1;
    return pixelPointToDesign(windowPoint.x * scaleX, windowPoint.y * scaleY);
}

void WindowInput::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // Touch screens also send mouse events; their fingers arrive as finger events.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return;
    m_touches.mouseButton(
        down, windowPointToDesign(Vec2(static_cast<float>(button.x), static_cast<float>(button.y))));
}

void WindowInput::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    // TouchPoints would ignore a move without the button anyway; testing here also spares the size
    // queries and the conversion.
    if (motion.which == SDL_TOUCH_MOUSEID || !m_touches.isMouseDown())
        return;
    m_touches.mouseMove(
        windowPointToDesign(Vec2(static_cast<float>(motion.x), static_cast<float>(motion.y))));
}

void WindowInput::handleFinger(const SDL_TouchFingerEvent& finger) {
    // SDL can synthesize finger events from the mouse. The mouse already drives touch 0, so taking
    // these too would report one press as two touches.
    if (finger.touchId == SDL_MOUSE_TOUCHID)
        return;
    // Finger positions are fractions of the window.
    int pixelsW = 0, pixelsH = 0;
    // Finger positions scale straight to pixels, so unlike the mouse path no window size is
    // needed: x = 0.25 on a drawable 1600 wide is pixel 400.
    SDL_GL_GetDrawableSize(m_window, &pixelsW, &pixelsH);
    Vec2 location = pixelPointToDesign(finger.x * pixelsW, finger.y * pixelsH);
    if (finger.type == SDL_FINGERDOWN)
        m_touches.fingerDown(finger.fingerId, location);
    else if (finger.type == SDL_FINGERMOTION)
        m_touches.fingerMove(finger.fingerId, location);
    else if (finger.type == SDL_FINGERUP)
        m_touches.fingerUp(finger.fingerId, location);
}

void WindowInput::handleWindowKey(const SDL_KeyboardEvent& key, bool down) {
    // Only the first press counts. Without the repeat test, holding F11 would keep switching
    // fullscreen back and forth.
    if (!down || key.repeat != 0)
        return;
    // Both callbacks are optional, and calling an empty std::function would throw.
    if (key.keysym.sym == SDLK_F11 && onToggleFullscreen)
        onToggleFullscreen();
    if (key.keysym.sym == SDLK_F12 && onScreenshotKey)
        onScreenshotKey();
}

void WindowInput::handleKey(const SDL_KeyboardEvent& key, bool down) {
    // Runs first and independently of the table, so the window's keys work the same whether game
    // input is on or off.
    handleWindowKey(key, down);
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.sym != key.keysym.sym)
            continue;
        m_keyDirections = down ? m_keyDirections | binding.directions : m_keyDirections & ~binding.directions;
        // Auto-repeat is filtered here, so the game gets a single key-down however long the key is
        // held. The direction bits above need no such filter, because setting a bit twice changes
        // nothing.
        if (binding.code != KeyCode::KEY_NONE && key.repeat == 0)
            dispatcher()->dispatchKey(binding.code, down);
    }
    updateDragDirection();
}

void WindowInput::handleControllerButton(const SDL_ControllerButtonEvent& button, bool down) {
    for (const PadBinding& binding : kPadBindings) {
        if (binding.button != button.button)
            continue;
        // Kept apart from the keyboard's bits, so letting go of a D-pad button does not clear a
        // direction held on the keyboard.
        m_padDirections = down ? m_padDirections | binding.directions : m_padDirections & ~binding.directions;
        if (binding.code != KeyCode::KEY_NONE)
            dispatcher()->dispatchKey(binding.code, down);
    }
    updateDragDirection();
}

void WindowInput::handleControllerAxis(const SDL_ControllerAxisEvent& axis) {
    // SDL's stick y grows downwards; the design's grows upwards.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        m_stick.x = stickAxis(axis.value);
    else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        m_stick.y = -stickAxis(axis.value);
    // Also runs for axes other than the left stick's, where it merely sets the same direction
    // again.
    updateDragDirection();
}

void WindowInput::addController(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    // The map is keyed by instance id because that is what the removal event and later lookups
    // carry; device indices shift as controllers come and go.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a controller that is already open returns the same one with its reference count
    // raised. Closing it here drops that extra reference and leaves the stored one valid.
    if (m_controllers.count(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    m_controllers[id] = controller;
}

void WindowInput::removeController(SDL_JoystickID id) {
    // An id that is not in the map, such as that of a device that could not be opened, is ignored.
    auto found = m_controllers.find(id);
    if (found == m_controllers.end())
        return;
    SDL_GameControllerClose(found->second);
    m_controllers.erase(found);
    // What the controller held goes with it.
    m_padDirections = 0;
    m_stick = Vec2::ZERO;
    updateDragDirection();
}

void WindowInput::updateDragDirection() {
    // The bits are OR-ed, so right on both keyboard and D-pad counts once. The stick is added on
    // top: the right key with the stick fully right gives x = 2, which setDirection cuts to 1,
    // while opposing inputs weaken or cancel each other.
    m_drag.setDirection(directionOf(m_keyDirections | m_padDirections) + m_stick);
}

void WindowInput::stepVirtualDrag() {
    Director* director = Director::getInstance();
    // Each call moves the drag by one step, so its speed depends on how often this is called. The
    // visible area is read afresh each time and so follows a resize.
    m_drag.step(*director->getEventDispatcher(),
                Rect(director->getVisibleOrigin(), director->getVisibleSize()));
}

void WindowInput::releaseAll() {
    m_touches.cancelAll();
    m_keyDirections = m_padDirections = 0;
    m_stick = Vec2::ZERO;
    updateDragDirection();
    // A zero direction alone would end the drag only at the next step. Cancelling here ends its
    // touch at once, even if no step follows for a while.
    m_drag.cancel(*dispatcher());
}

} // namespace kite
