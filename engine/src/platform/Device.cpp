// Device services: vibration over SDL's game controllers on the desktop, the page's
// vibration API in the browser.
#include "kite/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include <SDL2/SDL.h>
#endif

namespace kite {

namespace {

struct DeviceState {
    bool soundEnabled = true;
    std::string screenshotDirectory;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

} // namespace

#ifdef __EMSCRIPTEN__
bool Device::vibrate(long long milliseconds) {
    if (milliseconds <= 0)
        return false;
    return emscripten_vibrate(static_cast<int>(milliseconds > 60000 ? 60000 : milliseconds)) ==
           EMSCRIPTEN_RESULT_SUCCESS;
}
#else
bool Device::vibrate(long long milliseconds) {
    // Controllers are opened by the window; without one, SDL is not even running.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || milliseconds <= 0)
        return false;
    Uint32 duration = static_cast<Uint32>(milliseconds > 60000 ? 60000 : milliseconds);
    bool rumbled = false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller && SDL_GameControllerRumble(controller, 0xC000, 0xC000, duration) == 0)
            rumbled = true;
    }
    return rumbled;
}
#endif

void Device::setSoundEnabled(bool enabled) {
    state().soundEnabled = enabled;
}

bool Device::isSoundEnabled() {
    return state().soundEnabled;
}

void Device::setScreenshotDirectory(const std::string& path) {
    state().screenshotDirectory = path;
}

const std::string& Device::getScreenshotDirectory() {
    return state().screenshotDirectory;
}

} // namespace kite
